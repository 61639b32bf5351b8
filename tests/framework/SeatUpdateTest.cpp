/*
 * Feeds hand-built network messages to the application's seat handlers and checks which seats,
 * table values and flags change and which stay. The applications start out seated from the hall's
 * data, so a refused or cut message shows as hall values that survive, such as user 600, "left",
 * on chair 0. A message is a header followed by wire records, and its length is passed apart from
 * the buffer, so a test can announce less than it holds. The lookups tested at the end read the
 * same seat records that the handlers write.
 */
#include "TestGameApp.h"

#include "net/PvkTextField.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr int kMe = CTestGameApp::kUserId;
constexpr int kMyChair = CTestGameApp::kChair;

// An application whose hall start data seated the own user and one other player.
class SeatedApp : public CTestGameApp {
public:
    // Seating in the constructor means a test body starts with filled seats. A nonzero lookerOn
    // makes the own user a watcher, for whom an arriving table state does not enable play.
    explicit SeatedApp(int lookerOn = 0) : CTestGameApp(kMyChair, lookerOn) { SeatFromHall(*this); }
};

// The declared count is written as given, whatever the number of records, so a test can name more
// than it sends. The state bytes behind the records count 0, 1, 2 and wrap after 255, so a value
// in m_state tells which byte landed there.
std::vector<char> UserList(const std::vector<WireUserRecord>& records, int declared, int stateBytes)
{
    std::vector<char> bytes(USER_LIST_RECORDS_OFFSET, 0);
    std::memcpy(bytes.data() + USER_LIST_COUNT_OFFSET, &declared, 4);
    for (const WireUserRecord& wire : records) AppendBytes(bytes, wire);
    for (int i = 0; i < stateBytes; ++i) bytes.push_back(static_cast<char>(i));
    return bytes;
}

void ApplyList(CGameApp& app, const std::vector<char>& bytes)
{
    app.ApplyUserList(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace

TEST(UserList, RecordsGoToSeatsByIndexExceptTheOwn)
{
    SeatedApp app;
    // The own record carries a different name, so overwriting the own seat would show at once in
    // the name check.
    const auto list = UserList({MakeWire(800, 0, "first"), MakeWire(kMe, kMyChair, "server-me"), MakeWire(801, 2, "third")}, 3, 0);
    ApplyList(app, list);
    EXPECT_EQ(app.GetSeatUserId(0), 800);
    EXPECT_STREQ(app.GetSeatName(kMyChair), "hall-me");
    EXPECT_EQ(app.GetSeatUserId(2), 801);
    // No bytes after the records: the table state and the play flag stay as they were.
    EXPECT_FALSE(app.IsPlayEnabled());
    EXPECT_EQ(app.m_state[0], CTestGameApp::kUnwritten);
}

TEST(UserList, TableStateIsCopiedAtMostIntoItsRecord)
{
    SeatedApp app;
    ApplyList(app, UserList({MakeWire(800, 0, "a")}, 1, GAME_INFO_RECORD_SIZE + 100));
    EXPECT_TRUE(app.IsPlayEnabled());
    EXPECT_EQ(app.m_state[0], 0);
    EXPECT_EQ(app.m_state[GAME_INFO_RECORD_SIZE - 1], static_cast<unsigned char>((GAME_INFO_RECORD_SIZE - 1) & 0xFF));
    // The message brings 100 bytes more than the record holds. Bytes from GAME_INFO_RECORD_SIZE on
    // must keep the fill value, or the copy ran past its end.
    for (int i = GAME_INFO_RECORD_SIZE; i < GAME_INFO_RECORD_SIZE + 16; ++i) {
        EXPECT_EQ(app.m_state[i], CTestGameApp::kUnwritten) << i;
    }

    SeatedApp watching(1);
    // Without records the state begins right at the records offset, and its four bytes are 0 to 3.
    // A looker-on receives it like a player, but play stays disabled.
    ApplyList(watching, UserList({}, 0, 4));
    EXPECT_FALSE(watching.IsPlayEnabled());
    EXPECT_EQ(watching.m_state[3], 3);
}

TEST(UserList, CountsBeyondTheBytesOrTheSeats)
{
    SeatedApp app;
    // Nine records named, two sent: only the two are read, and nothing is table state. The
    // buffer holds two more valid records past the length, which an over-read would take.
    std::vector<UserRecord> before(MAX_SEATS);
    // Whole records are kept, so the comparison below catches a change in any byte and not only in
    // the user id.
    for (int c = 0; c < MAX_SEATS; ++c) before[c] = *app.GetSeatRecord(c);
    const auto list = UserList({MakeWire(800, 0, "a"), MakeWire(kMe, kMyChair, "b"), MakeWire(802, 2, "c"),
                                MakeWire(803, 3, "d")}, 9, 0);
    app.ApplyUserList(list.data(), USER_LIST_RECORDS_OFFSET + 2 * int{sizeof(WireUserRecord)});
    EXPECT_EQ(app.GetSeatUserId(0), 800);
    EXPECT_STREQ(app.GetSeatName(kMyChair), "hall-me");
    for (int c = 2; c < MAX_SEATS; ++c) {
        EXPECT_EQ(std::memcmp(app.GetSeatRecord(c), &before[c], sizeof(UserRecord)), 0) << c;
    }
    EXPECT_EQ(app.m_state[0], CTestGameApp::kUnwritten);

    SeatedApp many;
    std::vector<WireUserRecord> nine;
    // There are eight chairs, so the ninth record, id 908, is dropped. Its bytes still count as a
    // record: the two state bytes are found behind all nine, which is why m_state[1] is 1.
    for (int i = 0; i < 9; ++i) nine.push_back(MakeWire(900 + i, i, "p"));
    ApplyList(many, UserList(nine, 9, 2));
    EXPECT_EQ(many.GetSeatUserId(7), 907);
    EXPECT_EQ(many.FindUser(908), nullptr);
    EXPECT_EQ(many.m_state[1], 1);

    SeatedApp shortList;
    const auto empty = UserList({}, 0, 0);
    // One byte less than the header, then a null pointer with a positive length: both calls must
    // return with the hall's seats untouched.
    shortList.ApplyUserList(empty.data(), USER_LIST_RECORDS_OFFSET - 1);
    shortList.ApplyUserList(nullptr, 100);
    EXPECT_EQ(shortList.GetSeatUserId(0), 600);
}

TEST(SeatUpdate, RandomSeatingRebuildsTheSeats)
{
    SeatedApp app;
    std::vector<char> bytes(SEAT_LIST_RECORDS_OFFSET, 0);
    // Read back below, the second field is the table number 9 and the third the player count 2.
    const int32_t header[] = {0, 9, 2, 700, kMe};
    std::memcpy(bytes.data(), header, sizeof header);
    AppendBytes(bytes, MakeWire(700, 0, "x"));
    AppendBytes(bytes, MakeWire(kMe, 1, "me"));

    // A cut in the last record refuses the message as a whole. The first record is complete, yet
    // chair 0 keeps user 600.
    app.ApplyRandomSeating(bytes.data(), static_cast<int>(bytes.size()) - 1);  // one byte short
    EXPECT_EQ(app.GetSeatUserId(0), 600);

    app.ApplyRandomSeating(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(app.GetChairNo(), 1);
    EXPECT_EQ(app.GetTableNo(), 9);
    EXPECT_EQ(app.GetTableInfo().tableNo, 9);
    EXPECT_EQ(app.GetTableInfo().playerCount, 2);
    EXPECT_EQ(app.GetSeatUserId(0), 700);
    // The seats are rebuilt, not merged: a user of the old seating who is missing from the new
    // list is gone.
    EXPECT_EQ(app.FindUser(600), nullptr);
}

TEST(SeatUpdate, TableChangeChecksTheOwnChair)
{
    struct Case {
        int32_t ownChair;
        int shortBy;  // bytes cut from the end of the second record
        bool applied;
    };
    // Chair 3 is accepted and moves the own user to table 12. Chairs 8 and -1 lie just outside the
    // range 0 to 7, and a shortBy of 1 cuts the last record; these three leave table 4 and the
    // hall's seats as they were.
    for (const Case c : {Case{3, 0, true}, Case{8, 0, false}, Case{-1, 0, false}, Case{3, 1, false}}) {
        SeatedApp app;
        std::vector<char> bytes(TABLE_MOVE_RECORDS_OFFSET, 0);
        const int32_t header[] = {0, 0, 12, c.ownChair, 2};
        std::memcpy(bytes.data(), header, sizeof header);
        AppendBytes(bytes, MakeWire(kMe, 3, "me"));
        // Chair 12 does not exist. In the accepted case this record is skipped without spoiling
        // the message, so user 701 is found nowhere either way.
        AppendBytes(bytes, MakeWire(701, 12, "bad chair"));
        app.ApplyTableChange(bytes.data(), static_cast<int>(bytes.size()) - c.shortBy);
        EXPECT_EQ(app.GetChairNo(), c.applied ? 3 : kMyChair) << c.ownChair << " " << c.shortBy;
        EXPECT_EQ(app.GetTableNo(), c.applied ? 12 : 4);
        EXPECT_EQ(app.GetSeatUserId(3), c.applied ? kMe : 0);
        EXPECT_EQ(app.FindUser(701), nullptr);
        EXPECT_EQ(app.GetSeatUserId(0), c.applied ? 0 : 600);
    }
}

TEST(SeatUpdate, SeatNamesAreCutAtACharacterBoundary)
{
    SeatedApp app;
    SeatNameEntry entries[MAX_SEATS] = {};
    entries[0].userId = 600;
    // The one-byte "x" puts the two-byte characters at odd offsets 1, 3, 5 and so on. A cut after
    // 32 bytes would halve one, while 31 bytes end exactly behind the fifteenth: 1 + 15 * 2.
    std::string name = "x";
    for (int i = 0; i < 20; ++i) name += "名";  // 41 bytes
    std::strcpy(entries[0].name, name.c_str());
    // Id 0 equals the id of the empty chair 2, but that must not count as a match, or an empty
    // seat would get a name.
    entries[2].userId = 0;
    std::strcpy(entries[2].name, "nobody");
    entries[kMyChair].userId = 999;  // not the seated user
    std::strcpy(entries[kMyChair].name, "other");

    // One byte short of the full block refuses all names, including the complete first entry.
    app.ApplySeatNames(entries, sizeof entries - 1);
    EXPECT_STREQ(app.GetSeatName(0), "left");
    app.ApplySeatNames(entries, sizeof entries);
    // 31 bytes hold "x" and 15 characters.
    EXPECT_EQ(std::string(app.GetSeatName(0)), name.substr(0, 31));
    EXPECT_STREQ(app.GetSeatName(kMyChair), "hall-me");
    EXPECT_STREQ(app.GetSeatName(2), "");
}

TEST(SeatUpdate, MoneyNoticesNeedTheirWholeBody)
{
    struct Case {
        bool recharge;
        int32_t userId, kind, target, gameId, chair;
        int length;
        int silver, score;
    };
    const int32_t g = CTestGameApp::kGameId;
    // The last two columns are the expected silver and score. Target 0 books the 777 as silver,
    // target 1 of a recharge as score, and zero in both columns means the notice was ignored.
    const Case cases[] = {
        {true, 600, 2, 0, g, 0, 116, 777, 0},
        {true, 600, 2, 1, g, 0, 116, 0, 777},
        {false, 600, 2, 0, g, 0, 156, 777, 0},
        {false, 600, 2, 0, g, 0, 155, 0, 0},   // short
        {true, 600, 2, 5, g, 0, 116, 0, 0},    // other target
        {true, 600, 3, 0, g, 0, 116, 0, 0},    // other kind
        {true, 600, 2, 0, g + 1, 0, 116, 0, 0},
        {true, 601, 2, 0, g, 0, 116, 0, 0},    // another user at that chair
        {true, 0, 2, 0, g, 2, 116, 0, 0},      // an empty seat never matches
        {true, 600, 2, 0, g, 8, 116, 0, 0},    // no such chair
    };
    for (const Case& c : cases) {
        SeatedApp app;
        // The buffer is longer than either kind of message, so the length passed alone decides
        // whether a notice is complete: 156 bytes are enough for a money update, 155 are not.
        std::vector<char> body(200, 0);
        // The amount is the seventh field, at byte 24. The chair lies further back, at an offset
        // that differs between the two messages.
        const int32_t head[] = {c.userId, c.kind, c.target, c.gameId, 0, 0, 777};
        std::memcpy(body.data(), head, sizeof head);
        std::memcpy(body.data() + (c.recharge ? RECHARGE_CHAIR_OFFSET : MONEY_UPDATE_CHAIR_OFFSET), &c.chair, 4);
        if (c.recharge) app.ApplyRecharge(body.data(), c.length);
        else app.ApplyMoneyUpdate(body.data(), c.length);
        const UserRecord* seat = app.GetSeatRecord(0);
        EXPECT_EQ(seat->silver, c.silver) << c.userId << " " << c.kind << " " << c.target << " " << c.length;
        EXPECT_EQ(seat->score, c.score);
        EXPECT_EQ(app.GetSeatRecord(2)->silver, 0);
    }
}

TEST(SeatUpdate, ScoresClothingAndMembership)
{
    SeatedApp app;
    const SeatScoreChange score = {600, {}, 0, 25};
    // The notice carries a difference, not a total: 25 twice gives 50, and the third call, one
    // byte short, adds nothing.
    app.AddSeatScore(&score, sizeof score);
    app.AddSeatScore(&score, sizeof score);
    app.AddSeatScore(&score, sizeof score - 1);
    EXPECT_EQ(app.GetSeatRecord(0)->score, 50);

    struct Case {
        UserValueChange change;
        bool clothing;
        bool result;
    };
    // The rows run in order on one application and build on each other. The result is true only
    // when a stored value really changed, so the second row fails just because the first has
    // already stored 3. The own user starts as a member, and clearing that works once.
    const Case cases[] = {
        {{600, 0, 3}, true, true},
        {{600, 0, 3}, true, false},   // unchanged
        {{600, 0, -1}, true, false},  // negative clothing
        {{600, 2, 4}, true, false},   // the record sits at another chair
        {{600, 9, 4}, true, false},
        {{0, 2, 4}, true, false},     // id 0 finds no empty record
        {{kMe, kMyChair, 1}, false, false},  // already a member
        {{kMe, kMyChair, 0}, false, true},
        {{kMe, kMyChair, 0}, false, false},
        {{600, 0, 7}, false, true},
    };
    for (const Case& c : cases) {
        const bool result = c.clothing ? app.ApplyClothingChange(&c.change, sizeof c.change)
                                       : app.ApplyMembershipChange(&c.change, sizeof c.change);
        EXPECT_EQ(result, c.result) << c.change.userId << " " << c.change.chairNo << " " << c.change.value;
    }
    // Still the 3 of the first row: neither -1 nor the 4 sent for wrong chairs was stored.
    EXPECT_EQ(app.GetSeatRecord(0)->clothingId, 3);
    EXPECT_FALSE(app.IsMember(kMe));
    // A membership value of 7 counts as member just as 1 does.
    EXPECT_TRUE(app.IsMember(600));
    const UserValueChange change = {600, 0, 9};
    EXPECT_FALSE(app.ApplyClothingChange(&change, sizeof change - 1));
    EXPECT_FALSE(app.ApplyMembershipChange(nullptr, 12));
}

TEST(Lookup, UnknownUsersAndEmptyRecords)
{
    SeatedApp app;
    // Failed lookups answer with neutral values: -1 for a chair, 0 for an id, an empty string for
    // a name. Only the functions that return a record give null, so their result has to be checked
    // before use.
    EXPECT_EQ(app.FindUser(0), nullptr);  // empty seats hold id 0
    EXPECT_EQ(app.GetUserChair(0), -1);
    EXPECT_EQ(app.GetUserChair(12345), -1);
    EXPECT_EQ(app.GetUserPortraitId(12345), 0);
    EXPECT_STREQ(app.GetUserName(12345), "");
    EXPECT_FALSE(app.IsLookerUser(0));
    EXPECT_FALSE(app.IsFriend(12345));
    EXPECT_EQ(app.GetSeatUserId(8), 0);
    EXPECT_EQ(app.GetSeatUserId(-1), 0);
    EXPECT_STREQ(app.GetSeatName(100), "");
    EXPECT_EQ(app.GetSeatRecord(-1), nullptr);
}

TEST(Lookup, DisplayNamesAndRelations)
{
    SeatedApp app;
    // FindUser hands out the seat's own record, not a copy, so the fields written below show up in
    // the lookups that follow.
    UserRecord* left = app.FindUser(600);
    ASSERT_NE(left, nullptr);
    EXPECT_STREQ(app.GetUserDisplayName(600), "left");
    CopyTextField(left->nickname, "小左");
    left->isFriend = 1;
    left->isAcquaintance = 1;
    left->portraitId = 12;
    // A nickname is added in brackets behind the name; without one, as above, the plain name
    // stands alone.
    EXPECT_STREQ(app.GetUserDisplayName(600), "left[小左]");
    EXPECT_STREQ(app.GetSeatDisplayName(0), "left[小左]");
    EXPECT_STREQ(app.GetUserDisplayName(12345), "");
    EXPECT_TRUE(app.IsFriend(600));
    EXPECT_FALSE(app.IsUnwelcome(600));
    EXPECT_TRUE(app.IsAcquaintance(600));
    EXPECT_EQ(app.GetUserPortraitId(600), 12);
    EXPECT_TRUE(app.IsMember(kMe));
}
