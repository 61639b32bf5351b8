#include "net/PvkFrame.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <climits>

#include "WireTestSupport.h"

namespace {

uint32_t Word(const Bytes& bytes, size_t offset)
{
    uint32_t word;
    std::memcpy(&word, bytes.data() + offset, sizeof(word));
    return word;
}

void SetWord(Bytes& bytes, size_t offset, uint32_t word)
{
    std::memcpy(bytes.data() + offset, &word, sizeof(word));
}

}  // namespace

TEST(PvkFrame, AcceptedLengths)
{
    const struct {
        int32_t length;
        bool accepted;
    } cases[] = {{23, false}, {24, true},    {25, false},    {56, false},   {57, true},  {4056, true},
                 {4057, false}, {0, false},  {-1, false},    {-56, false},  {INT_MIN, false}};
    for (const auto& c : cases) EXPECT_EQ(PvkIsFrameLengthAccepted(c.length, 4000), c.accepted) << c.length;
    // A socket with smaller pieces takes only frames up to its own maximum.
    EXPECT_TRUE(PvkIsFrameLengthAccepted(56 + 100, 100));
    EXPECT_FALSE(PvkIsFrameLengthAccepted(56 + 101, 100));
}

TEST(PvkFrame, CheckTestsCrcOnlyWhenFlaggedAndThePieceLengthAlways)
{
    const Bytes piece = Pattern(100);
    Bytes withCrc = Frame(FRAME_KIND_MESSAGE, 1, 1, true, piece);
    EXPECT_EQ(Word(withCrc, 0), 156u);
    EXPECT_EQ(Word(withCrc, 12), 1u);
    EXPECT_TRUE(PvkCheckFrame(withCrc.data(), 4000));

    Bytes changed = withCrc;
    changed[100] ^= 0x01;
    EXPECT_FALSE(PvkCheckFrame(changed.data(), 4000));

    Bytes noCrc = Frame(FRAME_KIND_MESSAGE, 1, 1, true, piece, false);
    EXPECT_EQ(Word(noCrc, 12), 0u);
    noCrc[100] ^= 0x01;
    EXPECT_TRUE(PvkCheckFrame(noCrc.data(), 4000));

    // n must be L - 56, whatever the CRC says.
    Bytes wrongLength = Frame(FRAME_KIND_MESSAGE, 1, 1, true, piece, false);
    SetWord(wrongLength, 56, 99);
    EXPECT_FALSE(PvkCheckFrame(wrongLength.data(), 4000));

    // A short frame of 28 bytes is tested on exactly its own bytes (CRC by zlib with words 2
    // and 3 at 0).
    Bytes shortFrame(28, 0);
    SetWord(shortFrame, 0, 24);
    SetWord(shortFrame, 4, FRAME_KIND_MESSAGE);
    const uint32_t crc = static_cast<uint32_t>(crc32(0, shortFrame.data(), 28));
    SetWord(shortFrame, 12, 1);
    SetWord(shortFrame, 16, crc);
    EXPECT_TRUE(PvkCheckFrame(shortFrame.data(), 4000));
    shortFrame[27] ^= 0x80;
    EXPECT_FALSE(PvkCheckFrame(shortFrame.data(), 4000));
}

TEST(PvkPieces, SplitSizesAndJoinBack)
{
    const struct {
        uint32_t size;
        std::vector<uint32_t> pieces;
    } cases[] = {{0, {}},           {1, {1}},          {4000, {4000}},
                 {4001, {4000, 1}}, {8000, {4000, 4000}}, {8001, {4000, 4000, 1}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const Bytes data = Pattern(c.size);
        CPvkByteBuffer message, pieces, joined;
        message.Append(data.data(), c.size);
        EXPECT_EQ(PvkSplitPieces(message, pieces, 4000), c.pieces.size());
        EXPECT_EQ(message.GetSize(), 0u);
        std::vector<uint32_t> lengths;
        for (uint32_t offset = 0; offset + 4 <= pieces.GetSize();) {
            uint32_t n;
            std::memcpy(&n, pieces.GetData(offset), 4);
            lengths.push_back(n);
            offset += 4 + n;
        }
        EXPECT_EQ(lengths, c.pieces);
        EXPECT_EQ(PvkJoinPieces(pieces.GetData(), pieces.GetSize(), joined, 4000), c.pieces.size());
        EXPECT_EQ(ToBytes(joined), data);
    }
}

TEST(PvkPieces, JoinFailsOnBadLengthsAndIgnoresAShortTail)
{
    auto piece = [](int32_t n, size_t actual) {
        Bytes bytes(4);
        std::memcpy(bytes.data(), &n, 4);
        Append(bytes, Pattern(actual));
        return bytes;
    };
    Bytes good = piece(3, 3);
    Append(good, piece(2, 2));
    auto then = [&](Bytes head, const Bytes& tail) {
        Append(head, tail);
        return head;
    };
    // Each buffer holds more than the size passed, and the bytes past that size complete a valid
    // piece: a join that read past the size would succeed.
    const uint32_t goodSize = static_cast<uint32_t>(good.size());
    const struct {
        const char* name;
        Bytes pieces;
        uint32_t size;
        uint32_t joined;
    } cases[] = {
        {"two pieces", then(good, piece(1, 1)), goodSize, 2},
        {"tail of 4 bytes", then(good, piece(9, 9)), goodSize + 4, 2},
        {"longer than the maximum", piece(11, 11), 15, 0},
        {"longer than the bytes left", piece(9, 9), 12, 0},
        {"second piece cut", then(good, piece(5, 5)), goodSize + 5, 0},
        {"negative length", piece(-1, 0), 4, 0},
        {"nothing", piece(1, 1), 0, 0},
    };
    for (const auto& c : cases) {
        CPvkByteBuffer joined;
        EXPECT_EQ(PvkJoinPieces(c.pieces.data(), c.size, joined, 10), c.joined) << c.name;
    }
}

TEST(PvkFrame, FramePiecesNumbersFramesAndMarksTheLast)
{
    const Bytes data = Pattern(9001);
    CPvkByteBuffer message, pieces;
    message.Append(data.data(), 9001);
    ASSERT_EQ(PvkSplitPieces(message, pieces, 4000), 3u);
    FrameHead head{};
    head.kind = FRAME_KIND_MESSAGE;
    head.sequence = 7;
    head.responseExpected = 1;
    volatile long serial = 41;
    std::vector<Bytes> frames;
    ASSERT_TRUE(PvkFramePieces(pieces, head, &serial, true, 4000, [&](const uint8_t* frame, uint32_t size) {
        frames.emplace_back(frame, frame + size);
        return true;
    }));
    ASSERT_EQ(frames.size(), 3u);
    const uint32_t lengths[] = {4000, 4000, 1001};
    for (uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Bytes& f = frames[i];
        EXPECT_EQ(f.size(), lengths[i] + 60);
        EXPECT_TRUE(PvkCheckFrame(f.data(), 4000));
        EXPECT_EQ(Word(f, 4), FRAME_KIND_MESSAGE);
        EXPECT_EQ(Word(f, 8), 42 + i);     // serial
        EXPECT_EQ(Word(f, 28), 7u);        // sequence
        EXPECT_EQ(Word(f, 32), i + 1);     // piece index
        EXPECT_EQ(Word(f, 36), i == 2 ? 1u : 0u);
        EXPECT_EQ(Word(f, 44), 1u);        // response expected
    }
    EXPECT_EQ(serial, 44);

    // The sender stops at the first frame that does not go out.
    int sent = 0;
    EXPECT_FALSE(PvkFramePieces(pieces, head, &serial, true, 4000, [&](const uint8_t*, uint32_t) { return ++sent < 2; }));
    EXPECT_EQ(sent, 2);
    // A piece longer than the frames may carry is refused before anything is sent.
    sent = 0;
    EXPECT_FALSE(PvkFramePieces(pieces, head, &serial, true, 1000, [&](const uint8_t*, uint32_t) { return ++sent > 0; }));
    EXPECT_EQ(sent, 0);
}

// The worked example: a request with a 16-byte body serialises to 44 bytes, the compression
// layer (method 0) makes 64, the cipher layer 20 + 80 = 100, and that is one frame with L = 156.
// Golden frame made with python3 and openssl, independently of this code:
//   msg  = struct.pack('<6Ii', 0, 201001, 0, 0, 0, 0, 16) + bytes(range(0x10, 0x20))
//   comp = struct.pack('<5I', 0, 44, 0, 0, 44) + msg
//   enc  = openssl enc -aes-128-ecb -nopad -K 2b7e151628aed2a6abf7158809cf4f3c  of  comp + bytes(16)
//   cip  = struct.pack('<5I', 0x100, 64, 0, 0, 80) + enc
//   frame = struct.pack('<I13II', 156, 1, 1, 0, 0, 0, 0, 1, 1, 1, 0, 1, 0, 0, 100) + cip
//   words 2 and 3 of the head := 1, zlib.crc32(frame)
const char kWorkedFrame[] =
    "9c000000010000000100000001000000ad0f2319000000000000000001000000010000000100000000000000"
    "010000000000000000000000640000000001000040000000000000000000000050000000b2c8f2551dcaf91d"
    "308d7a8ed811cbc906187366a08914aae7d4ae6402dac1af3d0c0723dcd0c6c200fa04fff8e34b3ec84af0b6"
    "13435d5d9182801a9bd9320b7df76b0c1ab899b33e42f047b91b546f";

TEST(PvkFrame, WorkedExampleMatchesTheGoldenFrameBothWays)
{
    Bytes body(16);
    for (int i = 0; i < 16; ++i) body[i] = static_cast<uint8_t>(0x10 + i);
    const RequestRecord request = Record(201001, body);
    volatile long serial = 0;
    CPvkByteBuffer pieces;
    ASSERT_TRUE(PvkEncodeMessage(request, AesCodec(), PVK_MAX_PIECE, pieces));
    EXPECT_EQ(pieces.GetSize(), 4u + 100u);

    FrameHead head{};
    head.kind = FRAME_KIND_MESSAGE;
    head.sequence = 1;
    head.responseExpected = 1;
    Bytes wire;
    ASSERT_TRUE(PvkFramePieces(pieces, head, &serial, true, PVK_MAX_PIECE, [&](const uint8_t* f, uint32_t n) {
        wire.insert(wire.end(), f, f + n);
        return true;
    }));
    EXPECT_EQ(wire, FromHex(kWorkedFrame));

    const Bytes golden = FromHex(kWorkedFrame);
    RecordingSink sink;
    CPvkFrameReceiver receiver(&sink, PVK_MAX_PIECE);
    receiver.SetIdentity(0x1234, 9);
    ASSERT_EQ(receiver.Receive(golden.data(), static_cast<uint32_t>(golden.size())), PvkReceiveResult::kOk);
    ASSERT_EQ(sink.messages.size(), 1u);
    MessageContext context;
    RequestRecord record;
    ASSERT_TRUE(PvkDecodeMessage(sink.messages[0].raw.data(), static_cast<uint32_t>(sink.messages[0].raw.size()),
                                 &context, &record, AesCodec(), PVK_MAX_PIECE));
    EXPECT_EQ(context.socket, 0x1234u);
    EXPECT_EQ(context.sequence, 1u);
    EXPECT_EQ(context.responseExpected, 1u);
    EXPECT_EQ(context.objectId, 9u);
    EXPECT_EQ(record.head.id, 201001u);
    ASSERT_EQ(record.length, 16);
    EXPECT_EQ(Bytes(record.data, record.data + 16), body);
    PvkFreeRequestData(&record);
}
