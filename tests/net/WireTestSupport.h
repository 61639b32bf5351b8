#pragma once
// Helpers of the frame and codec tests: hex bytes, a frame builder for scenarios and a sink
// that records what a receiver completes.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "net/PvkByteBuffer.h"
#include "net/PvkFrame.h"
#include "net/PvkFrameReceiver.h"
#include "net/PvkMessage.h"
#include "net/PvkPieces.h"

using Bytes = std::vector<uint8_t>;

// The example key of FIPS-197 appendix A.1: a test value only.
inline const uint8_t kTestKey[16] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6,
                                     0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};

inline PvkCodecSettings AesCodec(uint32_t compress = 0)
{
    return PvkCodecSettings{kTestKey, 128, PVK_CIPHER_AES, compress};
}

inline Bytes FromHex(const std::string& hex)
{
    Bytes bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

inline Bytes ToBytes(const CPvkByteBuffer& buffer)
{
    return Bytes(buffer.GetData(), buffer.GetData() + buffer.GetSize());
}

inline Bytes Pattern(size_t n, uint8_t seed = 1)
{
    Bytes bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 31 + (i >> 8));
    return bytes;
}

inline void Append(Bytes& to, const Bytes& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

// One frame of a scenario.
inline Bytes Frame(uint32_t kind, uint32_t sequence, uint32_t index, bool last, const Bytes& piece, bool withCrc = true)
{
    FrameHead head{};
    head.kind = kind;
    head.serial = index;
    head.sequence = sequence;
    head.pieceIndex = index;
    head.lastPiece = last ? 1 : 0;
    CPvkByteBuffer frame;
    PvkBuildFrame(head, piece.data(), static_cast<uint32_t>(piece.size()), withCrc, frame);
    return ToBytes(frame);
}

// A request record whose data points into body (the test keeps body alive).
inline RequestRecord Record(uint32_t id, Bytes& body)
{
    RequestRecord record{};
    record.head.id = id;
    record.length = static_cast<int32_t>(body.size());
    record.data = body.empty() ? nullptr : body.data();
    return record;
}

// Every frame of an encoded record, as the sender puts them on the wire.
inline Bytes EncodeFrames(const RequestRecord& record, const PvkCodecSettings& codec, uint32_t maxPiece,
                          uint32_t kind, uint32_t sequence, volatile long* serial)
{
    CPvkByteBuffer pieces;
    if (!PvkEncodeMessage(record, codec, maxPiece, pieces)) return {};
    FrameHead head{};
    head.kind = kind;
    head.sequence = sequence;
    Bytes wire;
    PvkFramePieces(pieces, head, serial, true, maxPiece, [&](const uint8_t* frame, uint32_t size) {
        wire.insert(wire.end(), frame, frame + size);
        return true;
    });
    return wire;
}

// What a receiver completed: the context and the joined piece bytes of each message.
struct Completed {
    MessageContext context;
    Bytes joined;
    Bytes raw;  // the whole reassembly buffer
};

class RecordingSink : public IPvkFrameSink {
public:
    void OnMessageComplete(CPvkByteBuffer& message) override { messages.push_back(Take(message)); }
    void OnResponseComplete(CPvkByteBuffer& response, uint32_t sequence) override
    {
        responses.push_back(Take(response));
        responseSequences.push_back(sequence);
    }

    std::vector<Completed> messages;
    std::vector<Completed> responses;
    std::vector<uint32_t> responseSequences;

private:
    static Completed Take(const CPvkByteBuffer& buffer)
    {
        Completed done{};
        std::memcpy(&done.context, buffer.GetData(), sizeof(done.context));
        CPvkByteBuffer joined;
        PvkJoinPieces(buffer.GetData(sizeof(MessageContext)), buffer.GetSize() - sizeof(MessageContext), joined,
                      PVK_MAX_PIECE);
        done.joined = ToBytes(joined);
        done.raw = ToBytes(buffer);
        return done;
    }
};
