/*
 * Feeds hand-made frames to CPvkFrameReceiver and checks what reaches its sink, what Receive
 * returns and which response is still expected. Bytes are gathered until a frame is whole, its
 * length and CRC are checked, and its piece then joins either the open message or the expected
 * response; the last piece hands the result to the sink. Messages and responses are put together
 * separately, so their frames may alternate. A response needs ExpectResponse first, and that
 * expectation stays until it is cleared or a bad response frame ends it.
 */
#include "net/PvkFrameReceiver.h"
#include "net/PvkCrc32.h"

#include <gtest/gtest.h>

#include <string>

#include "WireTestSupport.h"

namespace {

constexpr uint32_t M = FRAME_KIND_MESSAGE;
constexpr uint32_t R = FRAME_KIND_RESPONSE;

// One frame in short form. index counts the pieces of a message from 1, and last marks the piece
// that completes it.
struct Step {
    uint32_t kind;
    uint32_t sequence;
    uint32_t index;
    bool last;
    std::string piece;
};

// Joins the frames without gaps, so that a single Receive call has to find the frame limits by
// itself.
Bytes Wire(const std::vector<Step>& steps)
{
    Bytes wire;
    for (const Step& s : steps) Append(wire, Frame(s.kind, s.sequence, s.index, s.last, Bytes(s.piece.begin(), s.piece.end())));
    return wire;
}

// Gives each result as sequence and joined text, such as "2:abcd" for message 2 sent as "ab", "c"
// and "d".
std::vector<std::string> Texts(const std::vector<Completed>& done)
{
    std::vector<std::string> texts;
    for (const Completed& c : done) texts.push_back(std::to_string(c.context.sequence) + ":" + std::string(c.joined.begin(), c.joined.end()));
    return texts;
}

struct Scenario {
    const char* name;
    uint32_t expect;  // expected response sequence set before the frames, 0 = none
    std::vector<Step> steps;
    std::vector<std::string> messages;
    std::vector<std::string> responses;
    // The result of the one Receive call that gets all the frames; good frames before a bad one
    // still reach the sink.
    PvkReceiveResult result;
    uint32_t expectedAfter;  // the expectation after the frames
};

}  // namespace

TEST(PvkFrameReceiver, Reassembly)
{
    const PvkReceiveResult ok = PvkReceiveResult::kOk, rejected = PvkReceiveResult::kRejected;
    // Messages and responses treat disorder differently. A message piece out of order drops the
    // open message and the result stays ok, as with pieces 1 and 3 of message 5, after which
    // message 7 arrives whole. A response gap, or a sequence above the expected one, is rejected
    // and sets the expectation to 0. Lower sequences and repeated response pieces are ignored. A
    // head with an unknown kind, a sequence of 0 or below, or index 0 is rejected.
    const Scenario scenarios[] = {
        {"one piece", 0, {{M, 1, 1, true, "a"}}, {"1:a"}, {}, ok, 0},
        {"three pieces", 0, {{M, 2, 1, false, "ab"}, {M, 2, 2, false, "c"}, {M, 2, 3, true, "d"}}, {"2:abcd"}, {}, ok, 0},
        {"messages in a row", 0, {{M, 1, 1, true, "a"}, {M, 2, 1, true, "b"}}, {"1:a", "2:b"}, {}, ok, 0},
        {"piece 2 with nothing open is ignored", 0, {{M, 3, 2, true, "x"}, {M, 4, 1, true, "y"}}, {"4:y"}, {}, ok, 0},
        // A first piece while another message is open drops the stale part and starts anew.
        {"piece 1 restarts", 0, {{M, 5, 1, false, "old"}, {M, 6, 1, false, "ne"}, {M, 6, 2, true, "w"}}, {"6:new"}, {}, ok, 0},
        {"repeated piece 1 restarts", 0, {{M, 5, 1, false, "a"}, {M, 5, 1, false, "b"}, {M, 5, 2, true, "c"}}, {"5:bc"}, {}, ok, 0},
        {"other sequence drops both", 0, {{M, 5, 1, false, "a"}, {M, 6, 2, false, "b"}, {M, 6, 3, true, "c"}}, {}, {}, ok, 0},
        {"gap drops the message", 0, {{M, 5, 1, false, "a"}, {M, 5, 3, true, "c"}, {M, 7, 1, true, "z"}}, {"7:z"}, {}, ok, 0},
        {"unknown kind", 0, {{3, 1, 1, true, "a"}}, {}, {}, rejected, 0},
        {"sequence 0", 0, {{M, 0, 1, true, "a"}}, {}, {}, rejected, 0},
        {"negative sequence", 0, {{M, 0x80000000u, 1, true, "a"}}, {}, {}, rejected, 0},
        {"piece index 0", 0, {{M, 1, 0, true, "a"}}, {}, {}, rejected, 0},
        {"messages before a bad frame arrive", 0, {{M, 1, 1, true, "a"}, {M, 2, 0, true, "b"}}, {"1:a"}, {}, rejected, 0},

        {"response while none is expected", 0, {{R, 1, 1, true, "r"}}, {}, {}, rejected, 0},
        {"response", 5, {{R, 5, 1, true, "r"}}, {}, {"5:r"}, ok, 5},
        {"late response ignored", 5, {{R, 4, 1, true, "old"}, {R, 5, 1, true, "mine"}}, {}, {"5:mine"}, ok, 5},
        {"higher response clears", 5, {{R, 6, 1, true, "r"}}, {}, {}, rejected, 0},
        {"repeated piece ignored", 5, {{R, 5, 1, false, "a"}, {R, 5, 1, false, "x"}, {R, 5, 2, true, "b"}}, {}, {"5:ab"}, ok, 5},
        {"piece gap clears", 5, {{R, 5, 1, false, "a"}, {R, 5, 3, true, "c"}}, {}, {}, rejected, 0},
        {"frames of a handed-over response are ignored", 5, {{R, 5, 1, true, "a"}, {R, 5, 2, true, "b"}, {R, 5, 1, true, "c"}}, {}, {"5:a"}, ok, 5},
        {"messages and a response interleaved", 5,
         {{M, 1, 1, false, "m"}, {R, 5, 1, false, "r"}, {M, 1, 2, true, "n"}, {R, 5, 2, true, "s"}}, {"1:mn"}, {"5:rs"}, ok, 5},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        RecordingSink sink;
        CPvkFrameReceiver receiver(&sink, PVK_MAX_PIECE);
        // Has to come before the frames, since a response that nobody expects is rejected. 0
        // leaves the receiver expecting none.
        receiver.ExpectResponse(s.expect);
        const Bytes wire = Wire(s.steps);
        EXPECT_EQ(receiver.Receive(wire.data(), static_cast<uint32_t>(wire.size())), s.result);
        EXPECT_EQ(Texts(sink.messages), s.messages);
        EXPECT_EQ(Texts(sink.responses), s.responses);
        // Start values that no scenario expects, so the check below proves that the receiver
        // filled them in.
        uint32_t expected = 99, last = 99;
        receiver.GetExpectedResponse(&expected, &last);
        EXPECT_EQ(expected, s.expectedAfter);
    }
}

TEST(PvkFrameReceiver, ContextCarriesIdentitySequenceAndResponseFlag)
{
    RecordingSink sink;
    CPvkFrameReceiver receiver(&sink, PVK_MAX_PIECE);
    // These two values do not travel in the frame. The receiver adds them to the context of what
    // it delivers, as socket and objectId.
    receiver.SetIdentity(0x2c0, 17);
    FrameHead head{};
    head.kind = FRAME_KIND_MESSAGE;
    head.sequence = 3;
    head.pieceIndex = 1;
    head.lastPiece = 1;
    // Taken from the frame head into the context, which is how the sink learns that the sender
    // waits for an answer.
    head.responseExpected = 1;
    const uint8_t piece[] = {1, 2, 3};
    CPvkByteBuffer frame;
    ASSERT_TRUE(PvkBuildFrame(head, piece, 3, true, frame));
    ASSERT_EQ(receiver.Receive(frame.GetData(), frame.GetSize()), PvkReceiveResult::kOk);
    ASSERT_EQ(sink.messages.size(), 1u);
    const MessageContext& c = sink.messages[0].context;
    EXPECT_EQ(c.socket, 0x2c0u);
    EXPECT_EQ(c.sequence, 3u);
    EXPECT_EQ(c.responseExpected, 1u);
    EXPECT_EQ(c.objectId, 17u);
    EXPECT_EQ(c.reserved[0], 0u);
    EXPECT_EQ(c.reserved[1], 0u);
}

TEST(PvkFrameReceiver, BytesMayArriveInAnyChunks)
{
    const Bytes wire = Wire({{M, 1, 1, false, std::string(3000, 'a')}, {M, 1, 2, true, "b"}, {M, 2, 1, true, "c"}});
    // The length word has 4 bytes, so chunks of 1 and 3 split it and 4 delivers it alone. Larger
    // chunks cut through a piece or carry the end of one frame with the start of the next.
    for (uint32_t chunk : {1u, 3u, 4u, 59u, 1000u, 4096u}) {
        SCOPED_TRACE(chunk);
        RecordingSink sink;
        CPvkFrameReceiver receiver(&sink, PVK_MAX_PIECE);
        for (size_t offset = 0; offset < wire.size(); offset += chunk) {
            // The last chunk is cut to what is left, or the call would read past the end of wire.
            const uint32_t n = static_cast<uint32_t>(std::min<size_t>(chunk, wire.size() - offset));
            ASSERT_EQ(receiver.Receive(wire.data() + offset, n), PvkReceiveResult::kOk);
        }
        EXPECT_EQ(Texts(sink.messages), (std::vector<std::string>{"1:" + std::string(3000, 'a') + "b", "2:c"}));
        // After the last whole frame no byte may remain held, whatever the chunk size was.
        EXPECT_EQ(receiver.GetPendingSize(), 0u);
    }
}

TEST(PvkFrameReceiver, BadLengthIsRejectedOnItsWordAndTheStreamStaysBroken)
{
    // 23 is one below 24, the length of the short frame that another test shows to be accepted. -1
    // must not pass as a huge unsigned length.
    for (int32_t length : {23, 56, 4057, -1}) {
        SCOPED_TRACE(length);
        RecordingSink sink;
        CPvkFrameReceiver receiver(&sink, PVK_MAX_PIECE);
        uint8_t word[4];
        std::memcpy(word, &length, 4);
        // Three bytes say nothing yet; the fourth completes a length that no frame can have.
        EXPECT_EQ(receiver.Receive(word, 3), PvkReceiveResult::kOk);
        // The refusal comes on the fourth byte, without waiting for the body that the length
        // announces. This call returns kRejected; later ones return kBroken.
        EXPECT_EQ(receiver.Receive(word + 3, 1), PvkReceiveResult::kRejected);
        EXPECT_TRUE(receiver.IsBroken());
        // Out of step for good: later bytes, even a whole good frame, only report the broken state.
        const Bytes good = Frame(M, 1, 1, true, Bytes{'a'});
        EXPECT_EQ(receiver.Receive(good.data(), static_cast<uint32_t>(good.size())), PvkReceiveResult::kBroken);
        EXPECT_TRUE(sink.messages.empty());
    }
}

TEST(PvkFrameReceiver, CrcFailureRejects)
{
    Bytes wire = Wire({{M, 1, 1, true, "abc"}});
    // Flips one bit of the last byte. The length word is untouched, so the frame is taken in whole
    // and then refused by its CRC.
    wire.back() ^= 0x10;
    RecordingSink sink;
    CPvkFrameReceiver receiver(&sink, PVK_MAX_PIECE);
    EXPECT_EQ(receiver.Receive(wire.data(), static_cast<uint32_t>(wire.size())), PvkReceiveResult::kRejected);
    EXPECT_TRUE(sink.messages.empty());
}

TEST(PvkFrameReceiver, ShortFrameIsCheckedAndPassedOverWithoutReassembly)
{
    // L = 24: only six head words. It must not open or close anything, nor be read beyond.
    auto shortFrame = [](bool goodCrc) {
        // 28 bytes are the length word and the 24 bytes it counts, since the length does not
        // include itself.
        Bytes frame(28, 0);
        const uint32_t words[] = {24, FRAME_KIND_MESSAGE, 1};
        std::memcpy(frame.data(), words, sizeof(words));
        // Computed while the flag at offset 12 and the CRC at offset 16 are still zero, so both
        // must be written afterwards. The receiver has to count them as zero too when it checks.
        // For a bad frame one bit of the sum is turned.
        const uint32_t crc = CPvkCrc32::Compute(frame.data(), 28) ^ (goodCrc ? 0u : 1u);
        const uint32_t flag = 1;
        std::memcpy(frame.data() + 12, &flag, 4);
        std::memcpy(frame.data() + 16, &crc, 4);
        return frame;
    };
    Bytes wire = Wire({{M, 1, 1, false, "a"}});
    // Placed between pieces 1 and 2 of message 1 and carrying the same sequence, where a frame
    // taken for a piece would spoil the message. The result "1:ab" shows that it did not.
    Append(wire, shortFrame(true));
    Append(wire, Wire({{M, 1, 2, true, "b"}}));
    RecordingSink sink;
    CPvkFrameReceiver receiver(&sink, PVK_MAX_PIECE);
    EXPECT_EQ(receiver.Receive(wire.data(), static_cast<uint32_t>(wire.size())), PvkReceiveResult::kOk);
    EXPECT_EQ(Texts(sink.messages), std::vector<std::string>{"1:ab"});

    // The short frame as the very last bytes held: nothing after it is read.
    CPvkFrameReceiver alone(&sink, PVK_MAX_PIECE);
    const Bytes one = shortFrame(true);
    EXPECT_EQ(alone.Receive(one.data(), 28), PvkReceiveResult::kOk);
    // The frame is used up completely and not held back as the start of something longer.
    EXPECT_EQ(alone.GetPendingSize(), 0u);

    const Bytes bad = shortFrame(false);
    CPvkFrameReceiver badCrc(&sink, PVK_MAX_PIECE);
    // Passing over a short frame does not spare it the checksum: one wrong bit is enough to reject
    // it.
    EXPECT_EQ(badCrc.Receive(bad.data(), 28), PvkReceiveResult::kRejected);
}

TEST(PvkFrameReceiver, MessageAboveTheCeilingIsDroppedAsAnError)
{
    // Enough full pieces to pass the ceiling by one piece; the message never reaches the sink.
    const uint32_t pieces = PVK_MAX_MESSAGE_SIZE / PVK_MAX_PIECE + 1;
    const Bytes piece = Pattern(PVK_MAX_PIECE);
    RecordingSink sink;
    CPvkFrameReceiver receiver(&sink, PVK_MAX_PIECE);
    PvkReceiveResult result = PvkReceiveResult::kOk;
    uint32_t index = 1;
    for (; index <= pieces && result == PvkReceiveResult::kOk; ++index) {
        const Bytes frame = Frame(M, 1, index, index == pieces, piece);
        result = receiver.Receive(frame.data(), static_cast<uint32_t>(frame.size()));
    }
    EXPECT_EQ(result, PvkReceiveResult::kRejected);
    // index has already moved on when the loop ends, so index - 1 is the number of frames sent. If
    // it equals pieces, the last frame was the one refused and none before it.
    EXPECT_EQ(index - 1, pieces);  // the pieces up to the ceiling were taken
    EXPECT_TRUE(sink.messages.empty());

    // Just at the ceiling a message is still whole.
    RecordingSink atSink;
    CPvkFrameReceiver atCeiling(&atSink, PVK_MAX_PIECE);
    const uint32_t full = PVK_MAX_MESSAGE_SIZE / PVK_MAX_PIECE;
    // Full pieces and this rest add up to the ceiling exactly; with 10 and 4 that would be 4 + 4 +
    // 2. The rest must not be 0, or the closing frame would carry no bytes.
    const uint32_t rest = PVK_MAX_MESSAGE_SIZE % PVK_MAX_PIECE;
    for (uint32_t i = 1; i <= full + 1; ++i) {
        const Bytes frame = Frame(M, 1, i, i == full + 1, i <= full ? piece : Pattern(rest));
        ASSERT_EQ(atCeiling.Receive(frame.data(), static_cast<uint32_t>(frame.size())), PvkReceiveResult::kOk);
    }
    ASSERT_EQ(atSink.messages.size(), 1u);
    // The ceiling itself is allowed; a message is dropped when it would go above it.
    EXPECT_EQ(atSink.messages[0].joined.size(), PVK_MAX_MESSAGE_SIZE);
}

TEST(PvkFrameReceiver, ExpectationIsClearedOnlyByItsOwnSequence)
{
    RecordingSink sink;
    CPvkFrameReceiver receiver(&sink, PVK_MAX_PIECE);
    receiver.ExpectResponse(5);
    const Bytes first = Wire({{R, 5, 1, false, "a"}});
    ASSERT_EQ(receiver.Receive(first.data(), static_cast<uint32_t>(first.size())), PvkReceiveResult::kOk);
    uint32_t sequence = 0, last = 0;
    receiver.GetExpectedResponse(&sequence, &last);
    EXPECT_EQ(sequence, 5u);
    // The second value is the index of the last piece taken from the response, here piece 1.
    EXPECT_EQ(last, 1u);

    // A completion of an older request must not clear a newer expectation.
    EXPECT_FALSE(receiver.ClearExpectedResponse(4));
    EXPECT_FALSE(receiver.ClearExpectedResponse(0));
    receiver.GetExpectedResponse(&sequence, &last);
    EXPECT_EQ(sequence, 5u);
    // The matching sequence returns true and resets both values, the piece count included, so
    // nothing of request 5 carries over to the next one.
    EXPECT_TRUE(receiver.ClearExpectedResponse(5));
    receiver.GetExpectedResponse(&sequence, &last);
    EXPECT_EQ(sequence, 0u);
    EXPECT_EQ(last, 0u);

    // A new expectation throws away a partial response: piece 2 of it is then a gap.
    receiver.ExpectResponse(6);
    const Bytes partial = Wire({{R, 6, 1, false, "x"}});
    ASSERT_EQ(receiver.Receive(partial.data(), static_cast<uint32_t>(partial.size())), PvkReceiveResult::kOk);
    // The sequence is the same as before, yet the call still starts afresh: piece 1 with "x" is
    // forgotten, and the receiver waits for piece 1 again.
    receiver.ExpectResponse(6);
    const Bytes second = Wire({{R, 6, 2, true, "y"}});
    EXPECT_EQ(receiver.Receive(second.data(), static_cast<uint32_t>(second.size())), PvkReceiveResult::kRejected);
    EXPECT_TRUE(sink.responses.empty());
}
