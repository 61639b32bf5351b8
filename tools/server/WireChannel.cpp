#include "tools/server/WireChannel.h"

#include "net/PvkFrame.h"
#include "net/PvkMessage.h"
#include "net/PvkRequest.h"

#include <cstring>

namespace {

// The key pointer given to the constructor must therefore lead to at least 16 bytes.
constexpr uint32_t kKeyBits = 128;
// Unrelated to message size: one chunk may hold part of a message or several of them.
constexpr int kReceiveChunk = 4096;
// The longest SendUntil waits before it looks at abandon again.
constexpr int kSendSliceMs = 100;

}  // namespace

PvkCodecSettings WireCodec(const uint8_t* key)
{
    PvkCodecSettings codec;
    codec.key = key;
    codec.keyBits = kKeyBits;
    codec.cipherMethod = PVK_CIPHER_AES;
    codec.compressMethod = PVK_COMPRESS_NONE;
    return codec;
}

EncodedMessage EncodeWireMessage(const PvkCodecSettings& codec, uint32_t id, const void* data, uint32_t length)
{
    RequestRecord record = {};
    record.head.id = id;
    record.length = static_cast<int32_t>(length);
    record.data = static_cast<uint8_t*>(const_cast<void*>(data));
    auto pieces = std::make_shared<CPvkByteBuffer>();
    if (!PvkEncodeMessage(record, codec, PVK_MAX_PIECE, *pieces)) return nullptr;
    return pieces;
}

CWireChannel::CWireChannel(SOCKET socket, const uint8_t* key)
    : m_socket(socket), m_codec(WireCodec(key)), m_receiver(this, PVK_MAX_PIECE)
{
    m_receiver.SetIdentity(static_cast<uint32_t>(socket), 1);
}

CWireChannel::~CWireChannel()
{
    if (m_socket != INVALID_SOCKET) closesocket(m_socket);
}

// Leaves the handle open until the destructor, so a reader in another thread wakes up on a socket
// that is still this one.
void CWireChannel::Shutdown()
{
    shutdown(m_socket, SD_BOTH);
}

// Loops because send may take only part of the bytes. Its callers hold m_sendLock. On a
// non-blocking socket a full send buffer counts as failure here; SendUntil is the one that waits.
bool CWireChannel::SendAll(const void* bytes, uint32_t size)
{
    const char* p = static_cast<const char*>(bytes);
    while (size > 0) {
        const int sent = send(m_socket, p, static_cast<int>(size), 0);
        if (sent <= 0) return false;
        p += sent;
        size -= static_cast<uint32_t>(sent);
    }
    return true;
}

bool CWireChannel::SendRaw(const void* bytes, uint32_t size)
{
    CPvkAutoLock lock(&m_sendLock);
    return SendAll(bytes, size);
}

bool CWireChannel::SendGreeting(const void* bytes, uint32_t size)
{
    // One lock covers both parts, so no other locked send can get between the length and its
    // bytes. The length goes in the machine's byte order: 5 is sent as 05 00 00 00.
    CPvkAutoLock lock(&m_sendLock);
    return SendAll(&size, sizeof size) && SendAll(bytes, size);
}

bool CWireChannel::SetNonBlocking()
{
    u_long nonBlocking = 1;
    return ioctlsocket(m_socket, FIONBIO, &nonBlocking) == 0;
}

bool CWireChannel::SetNoDelay(bool on)
{
    const BOOL value = on ? TRUE : FALSE;
    return setsockopt(m_socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&value), sizeof value) == 0;
}

// Takes no lock, so the caller must keep other senders away. After false, part of the data may
// already be out, which leaves the stream in the middle of a frame.
bool CWireChannel::SendUntil(const void* bytes, uint32_t size, const volatile long& abandon)
{
    const char* p = static_cast<const char*>(bytes);
    while (size > 0) {
        if (abandon) return false;
        const int sent = send(m_socket, p, static_cast<int>(size), 0);
        if (sent > 0) {
            p += sent;
            size -= static_cast<uint32_t>(sent);
            continue;
        }
        // Only a full send buffer is worth waiting for; other errors end the send.
        if (sent == 0 || WSAGetLastError() != WSAEWOULDBLOCK) return false;
        // Built anew each round because select overwrites the set. A wait that runs out just leads
        // back to the test of abandon.
        fd_set writable;
        FD_ZERO(&writable);
        FD_SET(m_socket, &writable);
        timeval wait = {0, kSendSliceMs * 1000};
        if (select(0, nullptr, &writable, nullptr, &wait) < 0) return false;
    }
    return true;
}

bool CWireChannel::WaitReadable(int timeoutMs)
{
    // Waits even without a limit, so a non-blocking socket reads only what is there.
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(m_socket, &readable);
    // Splits the limit into seconds and microseconds: 2500 ms becomes 2 and 500000.
    timeval wait = {timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    return select(0, &readable, nullptr, nullptr, timeoutMs < 0 ? nullptr : &wait) == 1;
}

// The limit starts afresh for each piece, so it bounds the silence between pieces and not the
// whole read.
bool CWireChannel::ReceiveExact(void* bytes, uint32_t size, int timeoutMs)
{
    char* p = static_cast<char*>(bytes);
    while (size > 0) {
        if (!WaitReadable(timeoutMs)) return false;
        const int got = recv(m_socket, p, static_cast<int>(size), 0);
        if (got <= 0) return false;
        p += got;
        size -= static_cast<uint32_t>(got);
    }
    return true;
}

bool CWireChannel::ReadGreeting(std::vector<uint8_t>& bytes, uint32_t maxSize, int timeoutMs)
{
    uint32_t size = 0;
    // The length is checked before the buffer grows, so a huge claim allocates nothing. Taking
    // exact sizes leaves the first frame's bytes in the socket for Read.
    if (!ReceiveExact(&size, sizeof size, timeoutMs) || size > maxSize) return false;
    bytes.resize(size);
    return ReceiveExact(bytes.data(), size, timeoutMs);
}

bool CWireChannel::Send(uint32_t kind, uint32_t sequence, bool responseExpected, uint32_t id, const void* data,
                        uint32_t length)
{
    const EncodedMessage pieces = Encode(id, data, length);
    std::vector<uint8_t> frames;
    CPvkAutoLock lock(&m_sendLock);
    return pieces && Frame(*pieces, kind, sequence, responseExpected, frames) &&
           SendAll(frames.data(), static_cast<uint32_t>(frames.size()));
}

bool CWireChannel::Frame(const CPvkByteBuffer& pieces, uint32_t kind, uint32_t sequence, bool responseExpected,
                         std::vector<uint8_t>& out)
{
    FrameHead head = {};
    head.kind = kind;
    head.sequence = sequence;
    head.responseExpected = responseExpected ? 1 : 0;
    return PvkFramePieces(pieces, head, &m_serial, true, PVK_MAX_PIECE, [&out](const uint8_t* frame, uint32_t size) {
        out.insert(out.end(), frame, frame + size);
        return true;
    });
}

void CWireChannel::Decode(CPvkByteBuffer& buffer, uint32_t kind)
{
    MessageContext context = {};
    RequestRecord record = {};
    if (PvkDecodeMessage(buffer.GetData(), buffer.GetSize(), &context, &record, m_codec, PVK_MAX_PIECE)) {
        WireMessage message;
        message.kind = kind;
        message.sequence = context.sequence;
        message.responseExpected = context.responseExpected;
        message.id = record.head.id;
        // Copied, because the record's data is released below.
        if (record.length > 0) message.data.assign(record.data, record.data + record.length);
        m_ready.push_back(std::move(message));
    }
    PvkFreeRequestData(&record);
}

void CWireChannel::OnMessageComplete(CPvkByteBuffer& message)
{
    Decode(message, FRAME_KIND_MESSAGE);
}

void CWireChannel::OnResponseComplete(CPvkByteBuffer& response, uint32_t sequence)
{
    Decode(response, FRAME_KIND_RESPONSE);
    // Each ExpectResponse admits one response; a second one to the same sequence is refused again.
    m_receiver.ClearExpectedResponse(sequence);
}

bool CWireChannel::Discard(int timeoutMs)
{
    if (!WaitReadable(timeoutMs)) return true;
    char chunk[kReceiveChunk * 16];
    return recv(m_socket, chunk, sizeof chunk, 0) > 0;
}

WireReadResult CWireChannel::Read(WireMessage& message, int timeoutMs)
{
    const DWORD start = GetTickCount();
    while (m_ready.empty()) {
        if (m_broken) return WireReadResult::kBroken;
        int left = -1;
        if (timeoutMs >= 0) {
            // The limit covers the whole call: with 500 ms given and 200 gone, 300 are left. The
            // unsigned difference stays right when the tick count wraps, and a limit of 0 still
            // polls the socket once.
            left = timeoutMs - static_cast<int>(GetTickCount() - start);
            if (left < 0) left = 0;
        }
        if (!WaitReadable(left)) return WireReadResult::kTimeout;
        char chunk[kReceiveChunk];
        const int got = recv(m_socket, chunk, sizeof chunk, 0);
        if (got <= 0) return WireReadResult::kClosed;
        if (m_receiver.Receive(reinterpret_cast<const uint8_t*>(chunk), static_cast<uint32_t>(got)) !=
            PvkReceiveResult::kOk) {
            // Only noted here, so messages completed before the bad frame are still handed out;
            // kBroken follows once the queue is empty.
            m_broken = true;
        }
    }
    message = std::move(m_ready.front());
    m_ready.pop_front();
    return WireReadResult::kMessage;
}
