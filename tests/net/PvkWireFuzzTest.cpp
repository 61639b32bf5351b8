#include <gtest/gtest.h>

#include <random>

#include "WireTestSupport.h"

namespace {

constexpr uint32_t kPiece = 64;  // small pieces: every message spans several frames

// Decodes what a receiver completes; counts the messages that come out whole.
class DecodingSink : public IPvkFrameSink {
public:
    explicit DecodingSink(const std::vector<Bytes>& originals) : m_originals(originals) {}

    void OnMessageComplete(CPvkByteBuffer& message) override { Decode(message); }
    void OnResponseComplete(CPvkByteBuffer& response, uint32_t) override { Decode(response); }

    int decoded = 0;
    int failed = 0;
    int wrong = 0;  // decoded into something that was never sent

private:
    void Decode(const CPvkByteBuffer& buffer)
    {
        MessageContext context;
        RequestRecord record;
        if (!PvkDecodeMessage(buffer.GetData(), buffer.GetSize(), &context, &record, AesCodec(), kPiece)) {
            EXPECT_EQ(record.data, nullptr);
            ++failed;
            return;
        }
        const Bytes body(record.data, record.data + record.length);
        bool known = false;
        for (const Bytes& original : m_originals) known = known || (record.head.id == 1000 + original.size() && body == original);
        ++(known ? decoded : wrong);
        PvkFreeRequestData(&record);
    }

    const std::vector<Bytes>& m_originals;
};

}  // namespace

// Mutated, cut, shifted and reordered frame streams: every message that comes out is one that
// was sent, everything else fails cleanly.
TEST(PvkWireFuzz, DamagedStreamsGiveCorrectMessagesOrCleanFailures)
{
    std::mt19937 random(20261218);
    std::vector<Bytes> bodies;
    Bytes wire;
    volatile long serial = 0;
    for (uint32_t i = 0; i < 4; ++i) {
        bodies.push_back(Pattern(10 + i * 70, static_cast<uint8_t>(i)));
    }
    for (uint32_t i = 0; i < 4; ++i) {
        const RequestRecord record = Record(1000 + static_cast<uint32_t>(bodies[i].size()), bodies[i]);
        Append(wire, EncodeFrames(record, AesCodec(), kPiece, FRAME_KIND_MESSAGE, i + 1, &serial));
    }
    int cleanRuns = 0;
    for (int round = 0; round < 3000; ++round) {
        Bytes damaged = wire;
        const size_t at = random() % damaged.size();
        switch (random() % 6) {
        case 0: damaged[at] = static_cast<uint8_t>(random()); break;
        case 1: damaged[at] ^= static_cast<uint8_t>(1u << (random() % 8)); break;
        case 2: damaged.resize(at); break;
        case 3: damaged.insert(damaged.begin() + at, static_cast<uint8_t>(random())); break;
        case 4: damaged.erase(damaged.begin() + at); break;
        default: {  // a run of bytes repeated somewhere else
            const size_t length = 1 + random() % 200;
            const size_t from = random() % damaged.size();
            const Bytes run(damaged.begin() + from, damaged.begin() + std::min(damaged.size(), from + length));
            damaged.insert(damaged.begin() + at, run.begin(), run.end());
        }
        }
        DecodingSink sink(bodies);
        CPvkFrameReceiver receiver(&sink, kPiece);
        for (size_t offset = 0; offset < damaged.size();) {
            const uint32_t n = static_cast<uint32_t>(std::min<size_t>(1 + random() % 300, damaged.size() - offset));
            if (receiver.Receive(damaged.data() + offset, n) != PvkReceiveResult::kOk) break;
            offset += n;
        }
        ASSERT_EQ(sink.wrong, 0) << "round " << round;
        cleanRuns += sink.decoded == 4 ? 1 : 0;
    }
    // Some damage (a repeated frame, a cut after the last frame) leaves every message whole.
    EXPECT_GT(cleanRuns, 0);
}

// Reassembled messages whose codec heads and piece lengths were changed: the decoder either
// gives the record that was sent or fails, and never reads outside the bytes it was given.
TEST(PvkWireFuzz, DamagedCodecHeadsAndPieceLengthsDecodeCorrectlyOrFail)
{
    std::mt19937 random(1103);
    Bytes body = Pattern(150, 3);
    const RequestRecord record = Record(1000 + 150, body);
    const std::vector<Bytes> originals{body};
    for (uint32_t compress : {0u, PVK_COMPRESS_ZLIB}) {
        CPvkByteBuffer pieces;
        ASSERT_TRUE(PvkEncodeMessage(record, AesCodec(compress), kPiece, pieces));
        Bytes reassembled(sizeof(MessageContext), 0);
        Append(reassembled, ToBytes(pieces));
        // The words a peer controls outside the cipher: the cipher head and every piece length.
        std::vector<size_t> words;
        for (size_t w = 0; w < 5; ++w) words.push_back(sizeof(MessageContext) + 4 + 4 * w);
        for (size_t offset = sizeof(MessageContext); offset + 4 <= reassembled.size();) {
            words.push_back(offset);
            uint32_t n;
            std::memcpy(&n, reassembled.data() + offset, 4);
            offset += 4 + n;
        }
        int good = 0;
        for (int round = 0; round < 2000; ++round) {
            Bytes damaged = reassembled;
            const size_t at = words[random() % words.size()];
            uint32_t word;
            std::memcpy(&word, damaged.data() + at, 4);
            const uint32_t choices[] = {static_cast<uint32_t>(random()), word + 1, word - 1, word + 16, word - 16, 0, 0xffffffffu};
            word = choices[random() % 7];
            std::memcpy(damaged.data() + at, &word, 4);
            if (random() % 4 == 0) damaged.resize(sizeof(MessageContext) + random() % (damaged.size() - sizeof(MessageContext)));
            // An exact-size copy, so that any read past the end lands outside the block.
            std::vector<uint8_t> exact(damaged);
            exact.shrink_to_fit();
            DecodingSink sink(originals);
            CPvkByteBuffer message;
            message.Append(exact.data(), static_cast<uint32_t>(exact.size()));
            sink.OnMessageComplete(message);
            ASSERT_EQ(sink.wrong, 0) << "round " << round;
            good += sink.decoded;
        }
        EXPECT_GT(good, 0);  // changes the decoder does not depend on (n within the completion)
    }
}
