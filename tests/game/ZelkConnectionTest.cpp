// The game's request wrappers through a connection that records what it would send and answers
// with a scripted reply.
#include "game/ZelkConnection.h"
#include "tests/game/RecordingConnection.h"
#include "tests/game/TestZelkApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = CRecordingConnection::Bytes;
template <typename T>
Bytes ToBytes(const T& value)
{
    return CRecordingConnection::ToBytes(value);
}

// The chooser's answer set by the test.
class CChosenConnection : public CRecordingConnection {
public:
    using CRecordingConnection::CRecordingConnection;
    // SendThrow copies this answer into ChosenType: with TRUE the request carries 1, with FALSE it
    // carries 0.
    BOOL IsTypeChosen() override { return m_chosen; }
    BOOL m_chosen = FALSE;
};

// GoogleTest builds a new fixture for each test, so a scripted reply or code never leaks into the
// next test. Inside one test the connection keeps m_ok, m_code and m_reply until they are set
// again, so a second send gets the same answer as the first.
class ZelkConnectionTest : public ::testing::Test {
protected:
    // Chairs 0 and 2 are then the other players, with user ids 7000 and 7002.
    static constexpr int kChair = 1;
    // Declared before m_connection, which is built with its address; swapping the two would hand
    // over a pointer to an object not yet constructed.
    CTestZelkApp m_app{kChair};
    CChosenConnection m_connection{&m_app};

    // The sender fields name who really sends, so they stay at the own user and chair even in a
    // request made for another chair. Head.UserId and Head.Chair name whom the request is for, and
    // the tests check those themselves.
    void ExpectOwnSender(const ActionHead& head)
    {
        EXPECT_EQ(head.RoomId, uint32_t(CTestZelkApp::kRoomId));
        EXPECT_EQ(head.TableNumber, uint32_t(CTestZelkApp::kTableNo));
        EXPECT_EQ(head.SenderTable, uint32_t(CTestZelkApp::kTableNo));
        EXPECT_EQ(head.SenderChair, kChair);
        EXPECT_EQ(head.SenderUserId, uint32_t(CTestZelkApp::kUserId));
        EXPECT_GT(std::strlen(head.MachineId), 0u);
        // Holds only if the terminating zero lies inside the array, so an id that fills the field
        // to its last byte fails here.
        EXPECT_LT(std::strlen(head.MachineId), sizeof head.MachineId);
    }
};

// Builds the list in the form SendThrow takes: one entry per hand slot, NO_CARD where nothing is
// selected. A slot must lie in 0 to HAND_SLOTS - 1, as it is not checked; if a slot is named
// twice, the later entry wins.
std::vector<CardId> HandList(std::initializer_list<std::pair<int, CardId>> entries)
{
    std::vector<CardId> list(HAND_SLOTS, NO_CARD);
    for (const auto& [slot, id] : entries) list[slot] = id;
    return list;
}

}  // namespace

TEST_F(ZelkConnectionTest, OwnThrowSendsTheSelectedCardsInListOrder)
{
    // The slots have gaps and reach the last one, 35, so the whole list must be scanned and not
    // just its front. Card id 0 is a real card and must not be taken for an empty slot.
    const auto cards = HandList({{3, 40}, {4, 12}, {20, 105}, {35, 0}});
    // 77 marks entries nobody has written; a throw that is accepted must leave the whole list as
    // it was.
    std::vector<CardId> correction(HAND_SLOTS, 77);
    m_connection.m_chosen = TRUE;
    ThrowReply sent = {2, 1, 3, {9, 9, 9}};
    m_connection.m_reply = ToBytes(sent);
    ThrowReply reply = {};
    EXPECT_TRUE(m_connection.SendThrow(cards.data(), correction.data(), reply, CT_PAIR | CT_BOMB));

    EXPECT_EQ(m_connection.m_id, REQ_THROW_CARDS);
    EXPECT_EQ(m_connection.m_expect, 1);
    // 104 bytes come before the card ids and each id takes 4, so four cards give 120 bytes. Slots
    // without a card add nothing.
    ASSERT_EQ(m_connection.m_body.size(), 104u + 4 * 4);
    const auto request = m_connection.Body<ThrowRequest>();
    EXPECT_EQ(request.Head.UserId, uint32_t(CTestZelkApp::kUserId));
    EXPECT_EQ(request.Head.Chair, kChair);
    EXPECT_EQ(request.Head.OnBehalf, 0u);
    ExpectOwnSender(request.Head);
    EXPECT_EQ(request.Type, CT_PAIR | CT_BOMB);
    EXPECT_EQ(request.ChosenType, 1u);
    EXPECT_EQ(request.CardCount, 4u);
    // Slot order, not id order: slots 3, 4, 20 and 35 give 40, 12, 105 and 0.
    EXPECT_EQ(std::vector<int32_t>(request.Cards, request.Cards + 4), (std::vector<int32_t>{40, 12, 105, 0}));
    // Every byte no field names is zero.
    EXPECT_EQ(std::vector<uint8_t>(m_connection.m_body.begin() + 0x40, m_connection.m_body.begin() + 0x50),
              std::vector<uint8_t>(16, 0));
    EXPECT_EQ(request.Zero2, 0u);
    EXPECT_EQ(reply.NextChair, 2);
    EXPECT_EQ(reply.NewRound, 1u);
    EXPECT_EQ(reply.Rewards, 3);
    EXPECT_EQ(correction, std::vector<CardId>(HAND_SLOTS, 77));

    // The scripted reply from above is still in place, so this second throw succeeds too. With no
    // card selected the body shrinks to its fixed 104 bytes.
    m_connection.m_chosen = FALSE;
    const auto none = HandList({});
    EXPECT_TRUE(m_connection.SendThrow(none.data(), correction.data(), reply, 0));
    EXPECT_EQ(m_connection.m_body.size(), 104u);
    EXPECT_EQ(m_connection.Body<ThrowRequest>().ChosenType, 0u);
}

// SendThrow succeeds when the call went through, the code is RC_OK and the data reach as far as
// the reward count. In the refused cases the caller's reply keeps its old value, so it must not be
// read without looking at the result.
TEST_F(ZelkConnectionTest, ThrowRepliesOtherThanAFullOkAreRefusals)
{
    const auto cards = HandList({{0, 5}});
    struct Case {
        const char* name;
        BOOL ok;
        uint32_t code;
        Bytes data;
        bool result;
        int nextChair;  // what the caller finds in reply.NextChair (it set 55)
    } cases[] = {
        {"the three words read", TRUE, RC_OK, Bytes{0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}, true, 0},
        {"shorter than the reward count", TRUE, RC_OK, Bytes(8, 0), false, 55},
        {"no data", TRUE, RC_OK, Bytes{}, false, 55},
        {"refused by code", TRUE, RC_REQUEST_FAILED, ToBytes(ThrowReply{2, 0, 0, {}}), false, 55},
        {"server text", FALSE, RC_SERVER_TEXT, Bytes{}, false, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three parts of the scripted answer are set each time, since the cases share one
        // connection and would otherwise inherit from the case before.
        m_connection.m_ok = c.ok;
        m_connection.m_code = c.code;
        m_connection.m_reply = c.data;
        // 55 is no chair of this table, so finding it afterwards shows that the reply was not
        // written.
        ThrowReply reply = {55, 0, 0, {}};
        std::vector<CardId> correction(HAND_SLOTS, 77);
        EXPECT_EQ(m_connection.SendThrow(cards.data(), correction.data(), reply, CT_SINGLE) != 0, c.result);
        EXPECT_EQ(reply.NextChair, c.nextChair);
        EXPECT_EQ(correction, std::vector<CardId>(HAND_SLOTS, 77));
    }
}

// The number of ids copied is the smallest of the record's count, the 36 slots of a hand and the
// whole ids present in the data. A count of 5 with 3 ids present copies 3; a count of 37 with 37
// present copies 36. Data shorter than the head or longer than the full record are ignored
// altogether.
TEST_F(ZelkConnectionTest, CorrectionIsReadNoFurtherThanItsCountAHandAndItsData)
{
    const auto cards = HandList({{0, 5}});
    // count is what the record claims, ids is how many it really carries, and extra adds stray
    // bytes after them. Keeping them apart lets a case claim more than it holds: (5, 3, 2) claims
    // five ids, carries 10, 11 and 12, and ends halfway through the fourth.
    auto correctionOf = [](uint32_t count, int ids, size_t extra = 0) {
        ThrowCorrection record = {};
        record.CardCount = count;
        for (int i = 0; i < THROW_REQUEST_CARDS; ++i) record.Cards[i] = 10 + i;
        Bytes bytes(CORRECTION_HEAD_SIZE + 4 * ids + extra, 0xAB);
        // The smaller size cuts the record when few ids are wanted and stops at its end when the
        // data are longer; bytes past the record keep the 0xAB filling.
        std::memcpy(bytes.data(), &record, std::min(bytes.size(), sizeof record));
        return bytes;
    };
    std::vector<CardId> three(HAND_SLOTS, 77);
    three[0] = 10, three[1] = 11, three[2] = 12;
    std::vector<CardId> full(HAND_SLOTS);
    // The ids run upwards from 10, so the 36 of a whole hand are 10 to 45 and an id copied to the
    // wrong slot shows up.
    for (int i = 0; i < HAND_SLOTS; ++i) full[i] = 10 + i;
    const std::vector<CardId> untouched(HAND_SLOTS, 77);
    struct Case {
        const char* name;
        Bytes data;
        std::vector<CardId> expected;
    } cases[] = {
        {"three cards", correctionOf(3, 3), three},
        {"three cards in a full record", correctionOf(3, 64), three},
        {"a whole hand", correctionOf(36, 36), full},
        {"no cards", correctionOf(0, 0), untouched},
        {"more cards than a hand", correctionOf(37, 37), full},
        {"a count far past the list", correctionOf(0x7fffffff, 64), full},
        {"fewer ids than counted", correctionOf(5, 3), three},
        {"a cut id is not read", correctionOf(5, 3, 2), three},
        {"longer than the record", correctionOf(3, 64, 4), untouched},
        {"shorter than its head", Bytes(12, 0), untouched},
    };
    // With this code SendThrow still returns FALSE but fills the correction list, unlike
    // RC_REQUEST_FAILED, which leaves the list alone. A count of 0x7fffffff is among the cases
    // because four times that no longer fits 32 bits, so a limit worked out in bytes could wrap.
    m_connection.m_code = RC_THROW_CORRECTED;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_connection.m_reply = c.data;
        // The caller's list holds 36 ids; what lies behind it stays untouched, however many ids
        // the record carries.
        std::vector<CardId> correction(THROW_REQUEST_CARDS, 77);
        ThrowReply reply = {};
        EXPECT_FALSE(m_connection.SendThrow(cards.data(), correction.data(), reply, CT_SINGLE));
        // The expected lists cover just the hand; the part behind it is checked separately below.
        EXPECT_EQ(std::vector<CardId>(correction.begin(), correction.begin() + HAND_SLOTS), c.expected);
        EXPECT_EQ(std::count(correction.begin() + HAND_SLOTS, correction.end(), 77), THROW_REQUEST_CARDS - HAND_SLOTS)
            << "ids written past the caller's 36";
    }
}

// TRUE means that a complete reply was read, not that the pass was accepted: a reply with next
// chair -1 also returns TRUE. Callers therefore have to look at the next chair as well.
TEST_F(ZelkConnectionTest, OwnPassReadsNextChairAndNewRound)
{
    struct Case {
        const char* name;
        BOOL ok;
        uint32_t code;
        Bytes data;
        bool result;
        int next, round;
    } cases[] = {
        {"passed", TRUE, RC_OK, ToBytes(PassReply{0, 1}), true, 0, 1},
        {"refused with -1", TRUE, RC_OK, ToBytes(PassReply{-1, 0}), true, -1, 0},
        {"four bytes", TRUE, RC_OK, Bytes(4, 0), false, -1, 9},
        {"other code", TRUE, RC_REQUEST_FAILED, ToBytes(PassReply{2, 1}), false, -1, 9},
        {"server text", FALSE, RC_SERVER_TEXT, Bytes{}, false, -1, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_connection.m_ok = c.ok;
        m_connection.m_code = c.code;
        m_connection.m_reply = c.data;
        // A failed call leaves both values alone. The -1 here equals the server's refusal value,
        // so it is the 9 that tells an untouched pair from a refusal, which sets the round to 0.
        int next = -1, round = 9;
        EXPECT_EQ(m_connection.SendPass(next, round) != 0, c.result);
        EXPECT_EQ(next, c.next);
        EXPECT_EQ(round, c.round);
        // The request is the same whatever the answer, so it is checked in the failing cases too.
        EXPECT_EQ(m_connection.m_id, REQ_PASS);
        EXPECT_EQ(m_connection.m_expect, 1);
        ASSERT_EQ(m_connection.m_body.size(), sizeof(PassRequest));
        const auto request = m_connection.Body<PassRequest>();
        EXPECT_EQ(request.Head.Chair, kChair);
        EXPECT_EQ(request.Head.UserId, uint32_t(CTestZelkApp::kUserId));
        ExpectOwnSender(request.Head);
        EXPECT_EQ(ToBytes(request.Zeros), Bytes(32, 0));
    }
}

// A request for another chair carries that chair's number and user id with OnBehalf 1, while the
// sender fields stay our own. It is sent with no reply expected (0 where the own throw and pass
// have 1).
TEST_F(ZelkConnectionTest, ThrowAndPassForAnAbsentChairNameThatChairsPlayer)
{
    EXPECT_TRUE(m_connection.SendThrowFor(2));
    EXPECT_EQ(m_connection.m_id, REQ_THROW_CARDS);
    EXPECT_EQ(m_connection.m_expect, 0);
    ASSERT_EQ(m_connection.m_body.size(), 104u);
    const auto request = m_connection.Body<ThrowRequest>();
    EXPECT_EQ(request.Head.UserId, uint32_t(CTestZelkApp::kOtherUserBase + 2));
    EXPECT_EQ(request.Head.Chair, 2);
    EXPECT_EQ(request.Head.OnBehalf, 1u);
    ExpectOwnSender(request.Head);
    // Type 0 and no cards: the sender does not choose cards for the absent player.
    EXPECT_EQ(request.Type, 0u);
    EXPECT_EQ(request.CardCount, 0u);

    // Chair 0 is a valid chair, so it must not be treated as "none"; its player is 7000.
    EXPECT_TRUE(m_connection.SendPassFor(0));
    EXPECT_EQ(m_connection.m_id, REQ_PASS);
    EXPECT_EQ(m_connection.m_expect, 0);
    ASSERT_EQ(m_connection.m_body.size(), 96u);
    const auto pass = m_connection.Body<PassRequest>();
    EXPECT_EQ(pass.Head.UserId, uint32_t(CTestZelkApp::kOtherUserBase + 0));
    EXPECT_EQ(pass.Head.Chair, 0);
    EXPECT_EQ(pass.Head.OnBehalf, 1u);
    ExpectOwnSender(pass.Head);
}

TEST_F(ZelkConnectionTest, TableStateNeedsTheWholeRecord)
{
    GameInfoRecord server = {};
    server.GameNumber = 9;
    server.Status = 0x101;
    server.TotalScores[2] = -40;
    Bytes full = ToBytes(server);
    // A reference to the very buffer the application hands out through GetGameInfoRecord, so it
    // shows what GetGameInfo writes without being fetched again.
    GameInfoRecord& record = m_app.m_state.GetRecord();

    // One byte short is enough to be refused; a partly filled table state is never left behind.
    Bytes shorter(full.begin(), full.end() - 1);
    m_connection.m_reply = shorter;
    EXPECT_FALSE(m_connection.GetGameInfo());
    EXPECT_EQ(record.GameNumber, 0) << "a short reply changes nothing";
    // The refused code comes with complete data and before the successful call, so GameNumber is
    // still 0 unless the refused data were copied.
    m_connection.m_reply = full;
    m_connection.m_code = RC_REQUEST_FAILED;
    EXPECT_FALSE(m_connection.GetGameInfo());
    EXPECT_EQ(record.GameNumber, 0);

    m_connection.m_code = RC_OK;
    full.resize(full.size() + 8, 0xCD);  // what follows the record is not copied
    m_connection.m_reply = full;
    EXPECT_TRUE(m_connection.GetGameInfo());
    EXPECT_EQ(m_connection.m_id, REQ_GET_TABLE_STATE);
    EXPECT_EQ(m_connection.m_expect, 1);
    EXPECT_EQ(m_connection.m_body.size(), sizeof(SeatAddressBody));
    EXPECT_EQ(std::memcmp(&record, &server, sizeof server), 0);
}

// These requests all begin with the same four numbers: user, room, table and chair. The table
// checks that common front, the size and the last byte; the fields that differ are read one by one
// after it.
TEST_F(ZelkConnectionTest, SendOnlyRequestsFillTheirBodies)
{
    struct Case {
        const char* name;
        std::function<BOOL()> call;
        uint32_t id;
        size_t size;
    } cases[] = {
        {"look ask", [&] { return m_connection.SendLookAsk(); }, REQ_LOOK_ASK, 32},
        {"look permission", [&] { return m_connection.SendLookPermission(8123, TRUE); }, REQ_LOOK_PERMISSION, 40},
        {"give up", [&] { return m_connection.SendGiveUpJokers(); }, REQ_GIVE_UP_JOKERS, 20},
        {"exit request", [&] { return m_connection.SendExitRequest("有事"); }, REQ_EXIT_REQUEST, 80},
        {"exit answer", [&] { return m_connection.SendExitAnswer(7002, FALSE); }, REQ_EXIT_ANSWER, 40},
        {"phone link", [&] { return m_connection.AskPhoneLink(); }, REQ_PHONE_LINK, 16},
        {"start", [&] { CString text; SeatAddressBody body = {{CTestZelkApp::kUserId, 3, 4, kChair}, {}};
                        return m_connection.SendStart(text, body); }, REQ_START_GAME, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.call());
        EXPECT_EQ(m_connection.m_id, c.id);
        EXPECT_EQ(m_connection.m_expect, 0);
        ASSERT_EQ(m_connection.m_body.size(), c.size);
        // Reads just the first 16 bytes, whatever follows. The phone link body is nothing more
        // than these, so its last byte is the high byte of chair 1, which is zero as well.
        const auto seat = m_connection.Body<TableSeat>();
        EXPECT_EQ(seat.UserId, CTestZelkApp::kUserId);
        EXPECT_EQ(seat.RoomId, CTestZelkApp::kRoomId);
        EXPECT_EQ(seat.TableNumber, CTestZelkApp::kTableNo);
        EXPECT_EQ(seat.Chair, kChair);
        // The bodies end in zeros after their named fields.
        EXPECT_EQ(m_connection.m_body.back(), 0);
    }
    m_connection.SendLookPermission(8123, TRUE);
    const auto look = m_connection.Body<LookPermissionBody>();
    EXPECT_EQ(look.LookerUserId, 8123);
    EXPECT_EQ(look.Allow, 1u);
    m_connection.SendLookPermission(8123, FALSE);
    EXPECT_EQ(m_connection.Body<LookPermissionBody>().Allow, 0u);
    m_connection.SendExitAnswer(7002, TRUE);
    const auto answer = m_connection.Body<ExitAnswerBody>();
    EXPECT_EQ(answer.RequesterUserId, 7002);
    EXPECT_EQ(answer.Agree, 1u);
    m_connection.SendExitAnswer(7002, FALSE);
    EXPECT_EQ(m_connection.Body<ExitAnswerBody>().Agree, 0u);

    // A failed send is reported to the one caller that shows it.
    m_connection.m_ok = FALSE;
    // Starts with a text of its own, so that the checks below tell a newly written message from
    // one left unchanged.
    CString text = "old";
    EXPECT_FALSE(m_connection.SendStart(text, SeatAddressBody{}));
    EXPECT_FALSE(text.IsEmpty());
    EXPECT_NE(std::string(text.GetString()), "old");
}

// The reason field has 64 bytes, the last kept for the terminating zero, so at most 63 bytes of
// text fit. A two-byte character that would be split at that limit is dropped whole.
TEST_F(ZelkConnectionTest, LeaveReasonIsPaddedAndCutOnACharacterBoundary)
{
    m_connection.SendExitRequest("short");
    auto body = m_connection.Body<ExitRequestBody>();
    EXPECT_STREQ(body.Reason, "short");
    // The rest of the field is zeroed up to its end: 5 letters and 59 zeros.
    EXPECT_EQ(Bytes(body.Reason + 5, body.Reason + 64), Bytes(59, 0));

    // 62 ASCII bytes and then a two-byte character: the character does not fit the 63 bytes.
    const std::string reason = std::string(62, 'a') + "走";
    // The numbers below hold only if the compiler stores this character in two bytes. In UTF-8 it
    // takes three, the size would be 65, and the test stops here.
    ASSERT_EQ(reason.size(), 64u);
    m_connection.SendExitRequest(reason.c_str());
    body = m_connection.Body<ExitRequestBody>();
    EXPECT_EQ(std::string(body.Reason), std::string(62, 'a'));
    // A cut by bytes alone would leave the first half of the character at index 62.
    EXPECT_EQ(body.Reason[62], 0);
    EXPECT_EQ(body.Reason[63], 0);

    // Characters all of two bytes: 31 of them fit.
    std::string wide;
    for (int i = 0; i < 40; ++i) wide += "走";
    m_connection.SendExitRequest(wide.c_str());
    body = m_connection.Body<ExitRequestBody>();
    // 40 characters make 80 bytes; 31 of them take 62, and the one byte left before the terminator
    // cannot hold another.
    EXPECT_EQ(std::strlen(body.Reason), 62u);
    EXPECT_EQ(m_connection.m_body.size(), 80u);
}

// The wait is looked up by request id and nothing has to be sent first. Throw and pass both give
// 10, entering the game 30 and the leave query 5.
TEST_F(ZelkConnectionTest, ThrowWaitsTenSecondsOthersAsTheFramework)
{
    EXPECT_EQ(m_connection.GetReplyTimeout(REQ_THROW_CARDS), 10);
    EXPECT_EQ(m_connection.GetReplyTimeout(REQ_PASS), 10);
    EXPECT_EQ(m_connection.GetReplyTimeout(REQ_ENTER_GAME), 30);
    EXPECT_EQ(m_connection.GetReplyTimeout(REQ_QUERY_LEAVE), 5);
}
