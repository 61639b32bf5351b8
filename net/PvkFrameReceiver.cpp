#include "net/PvkFrameReceiver.h"

#include <cstring>

namespace {

// Frame words that must be above 0 are read as signed numbers.
bool IsPositive(uint32_t word)
{
    return static_cast<int32_t>(word) > 0;
}

// Grows geometrically so that a long message is not copied once per piece.
bool ReserveFor(CPvkByteBuffer& buffer, uint32_t more)
{
    // The sum is made in 64 bits so that passing the 32-bit limit is seen instead of wrapping to a
    // small size.
    const uint64_t needed = static_cast<uint64_t>(buffer.GetSize()) + more;
    if (needed > UINT32_MAX) return false;
    if (needed <= buffer.GetCapacity()) return true;
    const uint64_t doubled = static_cast<uint64_t>(buffer.GetCapacity()) * 2;
    // With a capacity of 1000, a need of 1200 reserves 2000 and a need of 3000 reserves 3000. Once
    // doubling would pass 32 bits, just the need is reserved.
    return buffer.Reserve(static_cast<uint32_t>(needed > doubled || doubled > UINT32_MAX ? needed : doubled));
}

}  // namespace

bool IPvkFrameSink::CheckFrame(CPvkFrameReceiver& receiver, const uint8_t* frame)
{
    return receiver.CheckFrame(frame);
}

bool IPvkFrameSink::ProcessFrame(CPvkFrameReceiver& receiver, const uint8_t* frame)
{
    return receiver.ProcessFrame(frame);
}

bool IPvkFrameSink::AppendPiece(CPvkFrameReceiver& receiver, CPvkByteBuffer& buffer, const FramePrefix& prefix,
                                const uint8_t* piece)
{
    return receiver.WritePiece(buffer, prefix, piece);
}

void CPvkFrameReceiver::Reassembly::Close()
{
    sequence = 0;
    lastPiece = 0;
    size = 0;
    complete = false;
    buffer.Reset();
}

CPvkFrameReceiver::CPvkFrameReceiver(IPvkFrameSink* sink, uint32_t maxPiece)
    : m_sink(sink), m_maxPiece(maxPiece < PVK_MAX_PIECE ? maxPiece : PVK_MAX_PIECE)
{
}

void CPvkFrameReceiver::SetIdentity(uint32_t socket, uint32_t objectId)
{
    m_socket = socket;
    m_objectId = objectId;
}

PvkReceiveResult CPvkFrameReceiver::Receive(const uint8_t* bytes, uint32_t count)
{
    if (m_broken) return PvkReceiveResult::kBroken;
    bool ok = count == 0 || m_pending.Append(bytes, count) == count;
    const uint32_t size = m_pending.GetSize();
    uint32_t offset = 0;
    while (ok && size - offset >= 4) {
        const uint8_t* frame = m_pending.GetData(offset);
        int32_t length;
        std::memcpy(&length, frame, sizeof(length));
        // The length is judged as soon as its word is here, not when the frame is complete.
        ok = PvkIsFrameLengthAccepted(length, m_maxPiece);
        if (!ok || size - offset - 4 < static_cast<uint32_t>(length)) break;
        ok = m_sink->CheckFrame(*this, frame) && m_sink->ProcessFrame(*this, frame);
        offset += static_cast<uint32_t>(length) + 4;
    }
    if (!ok) {
        m_broken = true;
        m_pending.Reset();
        m_message.Close();
        return PvkReceiveResult::kRejected;
    }
    m_pending.Discard(offset);
    return PvkReceiveResult::kOk;
}

bool CPvkFrameReceiver::CheckFrame(const uint8_t* frame) const
{
    return PvkCheckFrame(frame, m_maxPiece);
}

bool CPvkFrameReceiver::ProcessFrame(const uint8_t* frame)
{
    uint32_t length;
    std::memcpy(&length, frame, sizeof(length));
    // A short frame has no sequence or piece words to reassemble: it is passed over whole.
    if (length == PVK_FRAME_SHORT_LENGTH) return true;
    FramePrefix prefix;
    std::memcpy(&prefix, frame, sizeof(prefix));
    // Sequence 0 marks an idle Reassembly and pieces count from 1, so a zero in either word would
    // upset the tests that follow.
    if (!IsPositive(prefix.head.sequence) || !IsPositive(prefix.head.pieceIndex)) return false;
    const uint8_t* piece = frame + sizeof(prefix);
    switch (prefix.head.kind) {
    case FRAME_KIND_MESSAGE:
        return ProcessMessageFrame(prefix, piece);
    case FRAME_KIND_RESPONSE:
        return ProcessResponseFrame(prefix, piece);
    default:
        return false;
    }
}

bool CPvkFrameReceiver::ProcessMessageFrame(const FramePrefix& prefix, const uint8_t* piece)
{
    const FrameHead& head = prefix.head;
    Reassembly& message = m_message;
    // With sequence 7 open at piece 2, just 7/3 continues it. 8/1 drops the partial message and
    // opens 8; 7/4 drops it too and is then skipped, without breaking the stream.
    if (message.sequence != 0 && (head.sequence != message.sequence || head.pieceIndex != message.lastPiece + 1)) {
        // Out of step: the partial message is lost. A first piece starts the next one.
        message.Close();
    }
    if (message.sequence == 0) {
        if (head.pieceIndex != 1) return true;
        message.sequence = head.sequence;
    }
    if (!AppendPiece(message, prefix, piece)) {
        message.Close();
        return false;
    }
    // In the frame head lastPiece is a flag, 1 on the final piece; in Reassembly the same name
    // holds a piece index.
    if (head.lastPiece == 1) {
        m_sink->OnMessageComplete(message.buffer);
        message.Close();
    }
    return true;
}

bool CPvkFrameReceiver::ProcessResponseFrame(const FramePrefix& prefix, const uint8_t* piece)
{
    const FrameHead& head = prefix.head;
    // The finished buffer is swapped out under the lock and delivered after it is released, so the
    // sink does not run with m_responseLock held by this call.
    CPvkByteBuffer completed;
    {
        CPvkAutoLock lock(&m_responseLock);
        Reassembly& response = m_response;
        if (response.sequence == 0) return false;
        if (head.sequence < response.sequence) return true;  // a late answer to an older request
        if (head.sequence > response.sequence) {
            response.Close();
            return false;
        }
        // With lastPiece at 2, piece 2 is ignored, 3 is appended and 4 is rejected. A gap here
        // fails the stream, whereas in a pushed message it loses that message.
        if (response.complete || head.pieceIndex <= response.lastPiece) return true;  // repeated
        if (head.pieceIndex > response.lastPiece + 1 || !AppendPiece(response, prefix, piece)) {
            response.Close();
            return false;
        }
        if (head.lastPiece != 1) return true;
        // The sequence stays set beside this flag, so repeated frames of the answered request are
        // ignored rather than rejected as unexpected.
        response.complete = true;
        completed.Swap(response.buffer);
    }
    m_sink->OnResponseComplete(completed, head.sequence);
    return true;
}

bool CPvkFrameReceiver::AppendPiece(Reassembly& reassembly, const FramePrefix& prefix, const uint8_t* piece)
{
    const FrameHead& head = prefix.head;
    const uint32_t n = prefix.pieceLength;
    uint32_t more = 4 + n;
    if (head.pieceIndex == 1) {
        reassembly.buffer.Reset();
        reassembly.size = 0;
        more += sizeof(MessageContext);
    }
    if (n > PVK_MAX_MESSAGE_SIZE - reassembly.size || !ReserveFor(reassembly.buffer, more) ||
        !m_sink->AppendPiece(*this, reassembly.buffer, prefix, piece)) {
        return false;
    }
    reassembly.size += n;
    reassembly.lastPiece = head.pieceIndex;
    return true;
}

bool CPvkFrameReceiver::WritePiece(CPvkByteBuffer& buffer, const FramePrefix& prefix, const uint8_t* piece) const
{
    const FrameHead& head = prefix.head;
    const uint32_t n = prefix.pieceLength;
    if (head.pieceIndex == 1) {
        buffer.Reset();
        const MessageContext context{m_socket, head.sequence, head.responseExpected, m_objectId, {0, 0}};
        if (buffer.Append(&context, sizeof(context)) != sizeof(context)) return false;
    }
    return buffer.Append(&n, sizeof(n)) == sizeof(n) && buffer.Append(piece, n) == n;
}

void CPvkFrameReceiver::ExpectResponse(uint32_t sequence)
{
    CPvkAutoLock lock(&m_responseLock);
    // Clearing and renaming under one lock keeps the worker from adding to old pieces under the
    // new sequence.
    m_response.Close();
    m_response.sequence = sequence;
}

void CPvkFrameReceiver::GetExpectedResponse(uint32_t* sequence, uint32_t* lastPiece)
{
    CPvkAutoLock lock(&m_responseLock);
    *sequence = m_response.sequence;
    *lastPiece = m_response.lastPiece;
}

bool CPvkFrameReceiver::ClearExpectedResponse(uint32_t sequence)
{
    CPvkAutoLock lock(&m_responseLock);
    // Sequence 0 would match an idle state, so it is refused. Comparing and clearing under one
    // lock protects an expectation set meanwhile for a newer request.
    if (sequence == 0 || m_response.sequence != sequence) return false;
    m_response.Close();
    return true;
}
