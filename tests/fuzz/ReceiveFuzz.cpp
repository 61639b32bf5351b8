// Feeds mutated inputs to everything that reads bytes from the server: the frame receiver, the
// message decoder, the application's notice readers and the connection's reply readers. The
// inputs come from fixed seeds and from valid messages made by our own encoder; a fixed random
// seed makes every run repeatable.
//   receive_fuzz [--seconds S] [--seed N]
// Prints the inputs run per target and what was found. A crash ends the program (and fails
// the CTest entry); the seed printed first repeats the run.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "framework/GameNotifyHandler.h"
#include "framework/RecordFields.h"
#include "game/ZelkConnection.h"
#include "net/PvkCipher.h"
#include "net/PvkFrame.h"
#include "net/PvkFrameReceiver.h"
#include "net/PvkMessage.h"
#include "rules/protocol/GameNotifications.h"
#include "rules/protocol/GameRequests.h"
#include "tests/game/TestZelkApp.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Random = std::mt19937;

// Encoder, framer, receiver and decoder are all given this same value. Change it in one place
// only, or the valid streams may no longer reassemble.
constexpr uint32_t kSmallPiece = 64;  // most messages span several frames
// Any key serves: the fuzzer encodes and decodes with the same one.
const uint8_t kFuzzKey[16] = {0x51, 0x0e, 0x77, 0x3a, 0x90, 0x12, 0xc4, 0x6b, 0x2f, 0xd8, 0x05, 0xe1, 0x9c, 0x48, 0xb3, 0x7d};
// Only the encoding side uses this codec. Every decode passes kZlibCodec, whichever codec the
// stream was made with; the key is common to both.
const PvkCodecSettings kPlainCodec{kFuzzKey, 128, PVK_CIPHER_AES, PVK_COMPRESS_NONE};
const PvkCodecSettings kZlibCodec{kFuzzKey, 128, PVK_CIPHER_AES, PVK_COMPRESS_ZLIB};

// Seconds on the performance counter. The value has no meaning by itself; callers subtract two of
// them.
double Now()
{
    // The counter's frequency is fixed while the system runs, so one query on the first call is
    // enough.
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // The cast comes before the division: dividing integers would leave whole seconds, and slices
    // of 0.02 s could not be measured.
    return static_cast<double>(now.QuadPart) / frequency.QuadPart;
}

// Values that length and count fields go wrong with.
const int32_t kInteresting[] = {0, 1, -1, 2, 3, 4, 7, 8, 9, 36, 64, 255, 256, 4000, 4001, 0x7FFF, 0xFFFF,
                                0x10000, 0x7FFFFFFF, INT32_MIN, INT32_MIN + 1, 0x7FFFFFFE};

// One to four mutations of a copy of the seed.
Bytes Mutate(const Bytes& seed, Random& random)
{
    Bytes bytes = seed;
    const int count = 1 + static_cast<int>(random() % 4);
    for (int m = 0; m < count; ++m) {
        // Read again each round, because the previous mutation may have changed the length, even
        // to zero.
        const size_t size = bytes.size();
        // For an empty input this is 0, which is still a valid place to insert at; the cases that
        // touch an existing byte test size first.
        const size_t at = size ? random() % size : 0;
        // Cases 6 and 7 both land in the default, so overwriting a word comes up twice as often as
        // each other mutation.
        switch (random() % 8) {
        case 0:
            if (size) bytes[at] = static_cast<uint8_t>(random());
            break;
        case 1:
            if (size) bytes[at] ^= static_cast<uint8_t>(1u << (random() % 8));
            break;
        case 2:
            // The remainder is below size, so this cuts at least one byte and may leave nothing.
            bytes.resize(size ? random() % size : 0);
            break;
        case 3:
            // Everything behind the new byte moves by one, so later fields are read from shifted
            // positions.
            bytes.insert(bytes.begin() + static_cast<long>(at), static_cast<uint8_t>(random()));
            break;
        case 4:
            if (size) bytes.erase(bytes.begin() + static_cast<long>(at));
            break;
        case 5: {  // a run of bytes repeated elsewhere
            if (!size) break;
            const size_t from = random() % size;
            // Limited to what is left behind from: with 10 bytes and from = 7 the run has at most
            // 3. Since from is below size, it has at least one.
            const size_t length = std::min<size_t>(1 + random() % 256, size - from);
            // Copied out first, because a vector must not be given a range of its own elements to
            // insert.
            const Bytes run(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(from + length));
            bytes.insert(bytes.begin() + static_cast<long>(at), run.begin(), run.end());
            break;
        }
        default:  // an aligned word set to a value that lengths and counts go wrong with
            if (size >= 4) {
                // Counts whole words only: 10 bytes hold two, at offsets 0 and 4, and the last 2
                // bytes are never chosen.
                const size_t word = (random() % (size / 4)) * 4;
                const int32_t value = kInteresting[random() % (sizeof kInteresting / sizeof kInteresting[0])];
                std::memcpy(bytes.data() + word, &value, 4);
            }
            break;
        }
    }
    return bytes;
}

// The record borrows the body's storage, so the vector must outlive it and must not be resized
// while the record is in use.
RequestRecord Record(uint32_t id, Bytes& body)
{
    RequestRecord record{};
    record.head.id = id;
    record.length = static_cast<int32_t>(body.size());
    record.data = body.data();
    return record;
}

// The frames of one message, as our encoder and framer make them.
Bytes EncodeFrames(uint32_t id, Bytes body, const PvkCodecSettings& codec, uint32_t kind, uint32_t sequence,
                   volatile long* serial)
{
    // The body is taken by value so that Record can point into a writable copy that lives until
    // encoding is done. A failed encoding returns an empty stream, which main notices when it
    // counts the reassembled messages.
    CPvkByteBuffer pieces;
    Bytes wire;
    if (!PvkEncodeMessage(Record(id, body), codec, kSmallPiece, pieces)) return wire;
    FrameHead head{};
    head.kind = kind;
    head.sequence = sequence;
    head.responseExpected = 0;
    // The frames are appended back to back with nothing between them, as a receiver would see them
    // on a stream.
    PvkFramePieces(pieces, head, serial, TRUE, kSmallPiece, [&](const uint8_t* frame, uint32_t n) {
        wire.insert(wire.end(), frame, frame + n);
        return true;
    });
    return wire;
}

// The step of 7 is odd, so the bytes run through all 256 values before they repeat. From start 3
// they go 3, 10, 17, and after 255 wrap to 6.
Bytes Pattern(size_t size, uint8_t start)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(start + i * 7);
    return bytes;
}

// Decodes every completed message and response; keeps the joined buffers as decoder seeds.
class DecodingSink : public IPvkFrameSink {
public:
    void OnMessageComplete(CPvkByteBuffer& message) override { Decode(message); }
    void OnResponseComplete(CPvkByteBuffer& response, uint32_t) override { Decode(response); }

    // Borrowed, and null in the fuzz targets, which then store nothing. Only main's collecting
    // pass sets it.
    std::vector<Bytes>* keep = nullptr;
    long decoded = 0;

private:
    void Decode(const CPvkByteBuffer& buffer)
    {
        // Stored before decoding, so the number of kept buffers tells how many messages were
        // reassembled, whether or not they decode.
        if (keep) keep->emplace_back(buffer.GetData(), buffer.GetData() + buffer.GetSize());
        MessageContext context;
        RequestRecord record;
        // The record's data is released only after a successful decode; after a failed one the
        // record is not touched.
        if (PvkDecodeMessage(buffer.GetData(), buffer.GetSize(), &context, &record, kZlibCodec, kSmallPiece)) {
            ++decoded;
            PvkFreeRequestData(&record);
        }
    }
};

// Plays the network: feeds the input in pieces of 1 to 300 bytes, so a piece can end inside a
// frame or carry several. The receiver is new for each call, so no half-read frame passes from one
// input to the next.
void Receive(const uint8_t* wire, size_t size, Random& random, DecodingSink& sink, uint32_t expected)
{
    CPvkFrameReceiver receiver(&sink, kSmallPiece);
    // Must come before the first bytes, so that the receiver already awaits the response when it
    // arrives. Zero means none is awaited.
    if (expected) receiver.ExpectResponse(expected);
    // Once the receiver reports itself broken, the rest of the input is dropped.
    for (size_t offset = 0; offset < size && !receiver.IsBroken();) {
        const size_t n = std::min<size_t>(1 + random() % 300, size - offset);
        receiver.Receive(wire + offset, static_cast<uint32_t>(n));
        offset += n;
    }
}

// An application that never asks anything of the user.
class CFuzzApp : public CTestZelkApp {
public:
    CFuzzApp() : CTestZelkApp(1) {}
    bool AskStartHall() override { return false; }
};

// A connection whose every request is answered with the next fuzzed reply.
class CFuzzConnection : public CZelkConnection {
public:
    // The application is borrowed and must outlive the connection; main declares it first for that
    // reason.
    explicit CFuzzConnection(CGameApp* app) : m_app(app) {}
    CGameApp* GetApp() override { return m_app; }

    // Takes the place of the network: the request itself is ignored, and the answer comes from
    // code and reply, which the target sets beforehand. A method that sends several requests gets
    // the same answer to each.
    BOOL SendRequest(CString&, uint32_t, int& dataLength, const void*, uint32_t& replyCode, uint8_t*& replyData,
                     int expectReply) override
    {
        // The outputs are cleared first, so a request without a reply, or with an empty one,
        // leaves a null pointer and length 0.
        replyData = nullptr;
        replyCode = 0;
        dataLength = 0;
        if (!expectReply) return TRUE;
        replyCode = code;
        if (!reply.empty()) {
            // A new array for each call, exactly as long as the reported length. Nothing here
            // deletes it; that falls to the caller.
            replyData = new uint8_t[reply.size()];
            std::memcpy(replyData, reply.data(), reply.size());
            dataLength = static_cast<int>(reply.size());
        }
        return TRUE;
    }

    uint32_t code = RC_OK;
    Bytes reply;

private:
    CGameApp* m_app;
};

// Copies the value's raw bytes, so T must be trivially copyable. The vector grows when needed and
// zero-fills gaps: an int32_t put at offset 4 of an empty vector makes 8 bytes. An offset equal to
// the size appends.
template <typename T>
void Put(Bytes& bytes, size_t offset, const T& value)
{
    if (bytes.size() < offset + sizeof value) bytes.resize(offset + sizeof value);
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// Every record is placed at the test application's own table; the fields not set here stay zero.
WireUserRecord Wire(int32_t userId, int32_t chair)
{
    WireUserRecord wire{};
    wire.userId = userId;
    wire.chairNo = chair;
    wire.tableNo = CTestZelkApp::kTableNo;
    std::strcpy(wire.name, "seat");
    return wire;
}

// A list body: header bytes with a count at countOffset, then the records.
Bytes WireList(int headerSize, int countOffset, int32_t count)
{
    Bytes bytes(headerSize, 0);
    Put(bytes, countOffset, count);
    // A count of 3 gives users 7000 to 7002 on chairs 0 to 2. The single-user notices in main use
    // 7000 too, so they name a user from these lists.
    for (int32_t i = 0; i < count; ++i) Put(bytes, bytes.size(), Wire(7000 + i, i));
    return bytes;
}

// Holds each input so that it ends where an inaccessible page begins: a read past its end
// faults at once instead of reading what happens to lie behind it.
class CGuardedInput {
public:
    ~CGuardedInput() { Release(); }

    // The returned pointer holds only until the next call, which reuses or releases the memory.
    const uint8_t* Place(const Bytes& input)
    {
        const size_t page = 4096;
        // Rounds up to whole pages: 1 byte needs 4096, 4097 bytes need 8192, and an empty input
        // needs 0.
        const size_t needed = (input.size() + page - 1) / page * page;
        // The test of m_base makes the first call allocate even for an empty input, which needs no
        // pages. Later the block is replaced only when an input doesn't fit.
        if (needed > m_usable || !m_base) {
            Release();
            m_usable = std::max<size_t>(needed, 16 * page);
            m_base = static_cast<uint8_t*>(VirtualAlloc(nullptr, m_usable + page, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
            DWORD old = 0;
            // Without the inaccessible page overreads could go unseen, so the run stops here
            // instead of going on.
            if (!m_base || !VirtualProtect(m_base + m_usable, page, PAGE_NOACCESS, &old)) std::abort();
        }
        // With 65536 usable bytes, a 10-byte input starts at 65526. The start is thus aligned only
        // as far as the input's size is, and an empty input points straight at the inaccessible
        // page.
        uint8_t* at = m_base + m_usable - input.size();
        if (!input.empty()) std::memcpy(at, input.data(), input.size());
        return at;
    }

private:
    void Release()
    {
        // MEM_RELEASE requires size 0 and frees the whole reservation, the inaccessible page
        // included.
        if (m_base) VirtualFree(m_base, 0, MEM_RELEASE);
        m_base = nullptr;
    }

    uint8_t* m_base = nullptr;
    size_t m_usable = 0;
};

// One reader under test. There must be at least one seed, since the main loop takes a random
// number modulo their count. The generator passed to run lets a target make choices of its own,
// such as piece sizes or which method to call.
struct Target {
    const char* name;
    std::vector<Bytes> seeds;
    std::function<void(const uint8_t*, size_t, Random&)> run;
    long inputs = 0;
    double seconds = 0;
};

}  // namespace

// Builds valid streams, reassembles them into decoder seeds, registers the targets, then mutates
// and runs until the time is up. The targets' functions hold references to main's locals, so the
// application, connection, handler and tables must stay in scope until the loop ends.
int main(int argc, char** argv)
{
    double budget = 3;
    uint32_t seed = 20261219;
    // Arguments are read in pairs: an unknown option is skipped along with its value, and a last
    // option without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seconds") == 0) budget = std::atof(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seed") == 0) seed = static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
    }
    std::printf("receive_fuzz: seed %u, %.1f s\n", seed, budget);
    // Flushed now, because a crash would lose buffered output and with it the seed.
    std::fflush(stdout);
    Random random(seed);

    // Valid frame streams of our own encoder: plain and compressed, one and many pieces.
    std::vector<Bytes> streams;
    volatile long serial = 0;
    uint32_t sequence = 1;
    // Five sizes with two codecs give ten streams. The id follows the size, for example 211200 for
    // 200 bytes.
    for (size_t size : {size_t{0}, size_t{10}, size_t{200}, size_t{3973}, size_t{9000}}) {
        for (const PvkCodecSettings* codec : {&kPlainCodec, &kZlibCodec}) {
            Bytes stream = EncodeFrames(211000 + static_cast<uint32_t>(size), Pattern(size, 3), *codec,
                                        FRAME_KIND_MESSAGE, sequence++, &serial);
            // A second message in every stream makes the receiver start afresh after a completed
            // one.
            const Bytes second = EncodeFrames(230001, Pattern(156, 1), *codec, FRAME_KIND_MESSAGE, sequence++, &serial);
            stream.insert(stream.end(), second.begin(), second.end());
            streams.push_back(stream);
        }
    }
    // The sequence 77 must match the number the response target tells its receiver to expect.
    const Bytes response = EncodeFrames(201001, Pattern(28, 5), kZlibCodec, FRAME_KIND_RESPONSE, 77, &serial);

    // The joined buffers of those messages seed the decoder.
    std::vector<Bytes> joined;
    DecodingSink collect;
    collect.keep = &joined;
    // This pass draws from the same generator as the mutations, so adding or changing a stream
    // also changes the inputs a given seed leads to.
    for (const Bytes& stream : streams) Receive(stream.data(), stream.size(), random, collect, 0);
    // Ten streams of two messages must give 20 buffers. Fewer means that encoding or reassembly
    // fails on valid data, and the fuzzing would start from poor seeds.
    if (joined.size() != 2 * streams.size()) {
        std::printf("the valid streams did not all reassemble (%zu of %zu)\n", joined.size(), 2 * streams.size());
        return 1;
    }

    // One application serves all notice readers and the connection, so what one input changes in
    // it is still there for the next.
    CFuzzApp app;
    CFuzzConnection connection(&app);
    CFuzzApp& a = app;

    std::vector<Target> targets;
    targets.push_back({"frame receiver", streams, [&](const uint8_t* input, size_t size, Random& r) {
                           DecodingSink sink;
                           Receive(input, size, r, sink, 0);
                       }});
    targets.push_back({"frame receiver (response)", {response}, [&](const uint8_t* input, size_t size, Random& r) {
                           DecodingSink sink;
                           Receive(input, size, r, sink, 77);
                       }});
    // Goes past the framing, so that mutations reach the decoder directly.
    targets.push_back({"message decoder", joined, [&](const uint8_t* input, size_t size, Random&) {
                           MessageContext context;
                           RequestRecord record;
                           if (PvkDecodeMessage(input, static_cast<uint32_t>(size), &context, &record, kZlibCodec,
                                                kSmallPiece))
                               PvkFreeRequestData(&record);
                       }});

    // The application's notice readers, each from a valid body of its own.
    Bytes startData;
    {
        // Room, table, two user records matching playerCount, then a zeroed block of level names.
        // Each Put at the current size appends, so the order of these statements is the layout.
        RoomInfo room{};
        TableInfo table{};
        table.playerCount = 2;
        Put(startData, 0, room);
        Put(startData, startData.size(), table);
        UserRecord me{};
        me.userId = CTestZelkApp::kUserId;
        me.chairNo = 1;
        Put(startData, startData.size(), me);
        UserRecord other{};
        other.userId = 600;
        Put(startData, startData.size(), other);
        startData.resize(startData.size() + LEVEL_NAME_BLOCK_SIZE);
    }
    Bytes userList = WireList(USER_LIST_RECORDS_OFFSET, USER_LIST_COUNT_OFFSET, 3);
    userList.resize(userList.size() + 40, 1);  // table state after the records
    Bytes seating = WireList(SEAT_LIST_RECORDS_OFFSET, SEAT_LIST_COUNT_OFFSET, 3);
    // Puts the application's own user second in the list of ids; the entries around it stay zero.
    Put(seating, SEAT_LIST_IDS_OFFSET + 4, int32_t{CTestZelkApp::kUserId});
    Bytes tableMove = WireList(TABLE_MOVE_RECORDS_OFFSET, TABLE_MOVE_COUNT_OFFSET, 3);
    Put(tableMove, TABLE_MOVE_CHAIR_OFFSET, int32_t{1});
    // Filled with a letter instead of zeros, so the name text has no terminator and a reader must
    // stop at the field's end.
    Bytes seatNames(MAX_SEATS * sizeof(SeatNameEntry), 'n');
    Put(seatNames, 0, int32_t{7000});
    Bytes money(200, 0);
    Put(money, MONEY_USER_OFFSET, int32_t{7000});
    Put(money, MONEY_KIND_OFFSET, int32_t{2});
    Put(money, MONEY_GAME_OFFSET, int32_t{5});
    Bytes score(sizeof(SeatScoreChange), 0);
    Put(score, 0, int32_t{7000});
    Bytes valueChange(sizeof(UserValueChange), 0);
    Put(valueChange, 0, int32_t{7000});
    // The callback is captured by value because the parameter is gone when reader returns, long
    // before the target runs.
    auto reader = [&](const char* name, Bytes body, std::function<void(const void*, int)> read) {
        targets.push_back({name, {body}, [read](const uint8_t* input, size_t size, Random&) {
                               read(input, static_cast<int>(size));
                           }});
    };
    reader("start data", startData, [&](const void* d, int n) { a.ApplyStartData(d, n); });
    reader("user list", userList, [&](const void* d, int n) { a.ApplyUserList(d, n); });
    reader("random seating", seating, [&](const void* d, int n) { a.ApplyRandomSeating(d, n); });
    reader("table change", tableMove, [&](const void* d, int n) { a.ApplyTableChange(d, n); });
    reader("seat names", seatNames, [&](const void* d, int n) { a.ApplySeatNames(d, n); });
    reader("recharge", money, [&](const void* d, int n) { a.ApplyRecharge(d, n); });
    reader("money update", money, [&](const void* d, int n) { a.ApplyMoneyUpdate(d, n); });
    reader("seat score", score, [&](const void* d, int n) { a.AddSeatScore(d, n); });
    reader("clothing", valueChange, [&](const void* d, int n) { a.ApplyClothingChange(d, n); });
    reader("membership", valueChange, [&](const void* d, int n) { a.ApplyMembershipChange(d, n); });

    // The framework's notification dispatcher and its handlers: the first word of an input picks
    // the id, the rest is the body.
    const uint32_t ids[] = {NTF_SYSTEM_MESSAGE, NTF_GAME_ABORTED, NTF_PLAYER_LEFT, NTF_PLAYER_ENTERED, NTF_LOOKER_LEFT,
                            NTF_RELAY_TO_HALL, NTF_RANDOM_SEATING, NTF_USER_STATS, NTF_END_SILVER_SHORT,
                            NTF_END_SCORE_SHORT, NTF_END_SCORE_OVER, NTF_END_USER_BOUTS, NTF_END_TABLE_BOUTS,
                            NTF_END_CLOSED_HOURS, NTF_END_MESSAGE, NTF_TABLE_CHAT, NTF_SHOW_RESULT, NTF_SILVER_MOVED,
                            NTF_CLOTHING_CHANGED, NTF_MEMBERSHIP_CHANGED, NTF_TABLE_MOVED, NTF_MEMBER_AMULET,
                            NTF_SEAT_NAMES, NTF_SHOW_QRCODE, NTF_LOTTERY_STATE, NTF_LOTTERY_STATE_EX,
                            NTF_LOTTERY_DRAW, NTF_LOTTERY_BROADCAST, NTF_RECHARGE, NTF_MONEY_UPDATE, NTF_GAME_RESULT,
                            REQ_CALL_PLAYER, REQ_CHAT};
    // Taken from the array, so a new id joins both the seeds and the dispatch below without
    // further change.
    constexpr uint32_t kIdCount = sizeof ids / sizeof ids[0];
    std::vector<Bytes> notices;
    for (uint32_t index = 0; index < kIdCount; ++index) {
        for (size_t size : {size_t{16}, size_t{120}, size_t{600}}) {
            Bytes notice = Pattern(size + 4, static_cast<uint8_t>(index));
            Put(notice, 0, index);
            // Offset 4 is the first word of the body, behind the index. It cycles through users
            // 7000 to 7002, the ones in the list seeds.
            Put(notice, 4, int32_t{7000 + static_cast<int32_t>(index % 3)});
            notices.push_back(notice);
        }
    }
    CGameNotifyHandler handler;
    targets.push_back({"notification dispatcher", notices, [&](const uint8_t* input, size_t size, Random&) {
                           // Starts at zero so that an input under 4 bytes still gives a defined
                           // index: 2 bytes fill its low half and leave an empty body.
                           uint32_t index = 0;
                           const size_t head = std::min<size_t>(4, size);
                           std::memcpy(&index, input, head);
                           // The remainder maps every mutated index to a listed id: of the 33 ids,
                           // 35 picks the third.
                           handler.Dispatch(ids[index % kIdCount], input + head, static_cast<int>(size - head));
                       }});

    // The connection's reply readers: the first word of an input is the reply code, the rest its
    // data.
    const uint32_t codes[] = {RC_OK, RC_NOT_FOUND, RC_ENTERED_PLAYER, RC_ENTERED_USER_LIST, RC_THROW_CORRECTED,
                              RC_NOT_ENOUGH_SILVER};
    std::vector<Bytes> replies;
    for (uint32_t code : codes) {
        for (size_t size : {size_t{0}, size_t{8}, size_t{64}, sizeof(GameInfoRecord), sizeof(ThrowCorrection)}) {
            Bytes reply = Pattern(size + 4, static_cast<uint8_t>(code));
            Put(reply, 0, code);
            replies.push_back(reply);
        }
    }
    targets.push_back({"connection replies", replies, [&](const uint8_t* input, size_t size, Random& r) {
                           uint32_t code = 0;
                           const size_t head = std::min<size_t>(4, size);
                           std::memcpy(&code, input, head);
                           // Unlike the notification index, the code is passed on as it is, so the
                           // readers also meet codes that are not in the list.
                           connection.code = code;
                           connection.reply.assign(input + head, input + size);
                           CString text;
                           int major = 0, minor = 0, value = 0, nextChair = 0, newRound = 0;
                           uint32_t resultCode = 0;
                           uint8_t block[128] = {};
                           CardId cards[HAND_SLOTS];
                           CardId correction[HAND_SLOTS];
                           // A hand of one card: every slot is marked empty before the first is
                           // filled.
                           std::fill(std::begin(cards), std::end(cards), NO_CARD);
                           cards[0] = 4;
                           ThrowReply thrown{};
                           // The method is drawn from the generator, not from the input, so any
                           // reply can reach any reader, including one it was not shaped for.
                           switch (r() % 14) {
                           case 0: connection.CheckVersion(text, major, minor); break;
                           case 1: connection.EnterGame(text); break;
                           case 2: connection.GetTableState(); break;
                           case 3: connection.GetGameInfo(); break;
                           case 4: connection.SendThrow(cards, correction, thrown, 0); break;
                           case 5: connection.SendPass(nextChair, newRound); break;
                           case 6: connection.ClaimSilverReward(text, 10); break;
                           case 7: connection.StartGame(text); break;
                           case 8: connection.OpenSafeBox(text, block); break;
                           case 9: value = 10; connection.SafeBoxDeposit(text, value, resultCode); break;
                           case 10: connection.QuerySafeBox(text, block, resultCode); break;
                           case 11: connection.GetSubsidyConfig(text, 1, block); break;
                           case 12: connection.ClaimSubsidy(text, 1, 0, value); break;
                           default: connection.ClaimSubsidyEx(text, 1, 0, value); break;
                           }
                       }});

    // Round robin over the targets until the time is up, each for an equal slice of time (the
    // readers differ a thousandfold in speed), in batches of 16 inputs.
    const double start = Now();
    // With 15 targets a round takes about 0.3 s. The budget is checked only between rounds, so a
    // run can exceed it by about that much.
    const double slice = 0.02;
    CGuardedInput guarded;
    while (Now() - start < budget) {
        for (Target& target : targets) {
            const double begin = Now();
            // Tested at the end, so a target gets at least one batch in each round, however slow
            // it is.
            do {
                // Reading the clock once per 16 inputs keeps its cost small beside the fastest
                // readers.
                for (int i = 0; i < 16; ++i) {
                    const Bytes& seed = target.seeds[random() % target.seeds.size()];
                    const Bytes input = Mutate(seed, random);
                    // The reader gets the guarded copy along with the exact size; the vector
                    // itself is never handed over.
                    target.run(guarded.Place(input), input.size(), random);
                }
                target.inputs += 16;
            } while (Now() - begin < slice);
            // Measured, not assumed to be one slice, because a slow batch can run well past it and
            // the printed rate divides by this.
            target.seconds += Now() - begin;
        }
    }
    long total = 0;
    for (const Target& target : targets) {
        std::printf("%-28s %10ld inputs %12.0f inputs/s\n", target.name, target.inputs, target.inputs / target.seconds);
        total += target.inputs;
    }
    // Reached only if no input ended the program. This rate is over the whole elapsed time, unlike
    // the rates per target.
    std::printf("%-28s %10ld inputs %12.0f inputs/s; no crash or hang\n", "all", total,
                total / (Now() - start));
    return 0;
}
