/*
 * Checks the made-up user records that stand in for the real ones at a table. MakeAnonymousPlayers
 * rewrites a listed row in place for an asking chair, and the table keeps what that chair was
 * shown. MakeAnonymousRecords later packs a head, a record per seated player and the game state
 * into one buffer, reusing those looks. Expected records come from a second CTableRandom with the
 * same seed, so the order of draws is part of what is tested.
 */
#include "rules/LevelTables.h"
#include "rules/TableRandom.h"
#include "tests/rules/TableEngineFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr int HEAD_SIZE = sizeof(AnonymousRecordsHead);
constexpr int USER_SIZE = sizeof(WireUserRecord);
constexpr int INFO_SIZE = sizeof(GameInfoRecord);

// The look every anonymous record shares, whatever the draws.
WireUserRecord AnonymousBase(int chair)
{
    // Starts zeroed because records are compared as raw bytes: a field no test sets must be 0, and
    // so must the bytes behind the name's NUL.
    WireUserRecord record{};
    std::strcpy(record.name, CTableModel::GetAnonymousName(chair).c_str());
    record.silver = 1000;
    record.score = 100;
    record.levelId = 4;  // score 100 at level scale 1
    return record;
}

// The users of the table as the server lists them (index = chair), with words a made-up look
// must not keep.
std::vector<WireUserRecord> ListedUsers(const CTableModel& table)
{
    std::vector<WireUserRecord> users(table.GetChairCount());
    for (int c = 0; c < table.GetChairCount(); ++c) {
        WireUserRecord& user = users[c];
        const CTableUser* player = table.GetPlayerAt(c);
        // Id 0 marks an empty chair; its other words are filled all the same, so a test can see
        // whether they are left alone.
        user.userId = player ? player->UserId : 0;
        user.status = 12;
        user.tableNo = 4;
        user.chairNo = c;
        user.userFlags = 0x6;
        // These three words differ per chair and lie above what the draws can give (below 2, 107
        // and 186), so a value left over from the listing can't pass for a drawn one.
        user.carried68 = 500 + c;
        user.portraitId = 600 + c;
        user.clothingId = 700 + c;
        std::strcpy(user.name, "real name");
        std::strcpy(user.nickname, "nick");
        user.silver = 123456;
        user.winCount = 9;
        user.durationSeconds = 3600;
        user.reserved120[3] = 1;
    }
    return users;
}

void ExpectSameBytes(const void* actual, const void* expected, size_t size)
{
    EXPECT_EQ(std::memcmp(actual, expected, size), 0);
}

}  // namespace

TEST(AnonymousSeats, NamesByChairAreTheGbkBytes)
{
    // Chairs 0 to 7 have a sign of their own; -1, 8 and 1000 share the dash. Two rows spell out
    // the bytes, while the others match only when the compiler stores narrow literals as GBK.
    const struct {
        int chair;
        const char* name;
    } rows[] = {
        {0, "\xD3\xCE\xCF\xB7\xCD\xE6\xBC\xD2\xA1\xBE\xBC\xD7\xA1\xBF"},  // 游戏玩家【甲】
        {1, "游戏玩家【乙】"}, {2, "游戏玩家【丙】"}, {3, "游戏玩家【丁】"},
        {4, "游戏玩家【戊】"}, {5, "游戏玩家【己】"}, {6, "游戏玩家【庚】"},
        {7, "游戏玩家【辛】"},
        {8, "\xD3\xCE\xCF\xB7\xCD\xE6\xBC\xD2\xA1\xBE-\xA1\xBF"},  // 游戏玩家【-】
        {-1, "游戏玩家【-】"}, {1000, "游戏玩家【-】"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.chair);
        EXPECT_EQ(CTableModel::GetAnonymousName(row.chair), row.name);
    }
}

TEST(AnonymousSeats, PlayersGetARandomLookInTheEngineDrawOrder)
{
    // Raising the clothing takes a 1 from two values and a 0 from 186, a chance of 1 in 372. Over
    // 1500 seeds that comes to about four cases, enough for the branch to be met.
    int members = 0, clothingRaised = 0, drawn = 0;
    for (uint32_t seed = 1; seed <= 1500; ++seed) {
        SCOPED_TRACE(seed);
        CTestTable table;
        table.SeatPlayers(5000, 100);
        std::vector<WireUserRecord> users = ListedUsers(table);
        users[2].userId = 0;  // an empty place keeps what it holds
        // Copied after the id is cleared and before the call, which overwrites users in place.
        const std::vector<WireUserRecord> before = users;
        // Seeded right before the call, so both generators start at the same point whatever the
        // setup drew.
        table.SetRandomSeed(seed);
        table.MakeAnonymousPlayers(users.data(), 3, 0);

        ExpectSameBytes(&users[0], &before[0], USER_SIZE);  // the asking chair
        ExpectSameBytes(&users[2], &before[2], USER_SIZE);
        // Member, the word at 20, portrait, the word at 28, clothing: one draw each.
        CTableRandom replay(seed);
        // Chair 1 is the one record rewritten here, as chair 0 asks and chair 2 is empty, so the
        // replay holds a single set of draws.
        WireUserRecord expected = AnonymousBase(1);
        expected.userId = before[1].userId;
        expected.status = before[1].status;
        expected.tableNo = before[1].tableNo;
        expected.chairNo = 1;
        const bool member = replay.RandomBelow(100) > 89;
        expected.userFlags = member ? 1 : 0;
        expected.carried68 = replay.RandomBelow(2);
        expected.portraitId = replay.RandomBelow(107);
        expected.netSpeed = replay.RandomBelow(91) + 10;
        const int clothing = replay.RandomBelow(186);
        expected.clothingId = clothing;
        // The raise from 0 to 1 takes no further draw. It applies only when carried68 is 1; with
        // carried68 0 a clothing of 0 stays.
        if (expected.carried68 == 1 && clothing == 0) {
            expected.clothingId = 1;
            ++clothingRaised;
        }
        ExpectSameBytes(&users[1], &expected, USER_SIZE);
        members += member;
        ++drawn;
    }
    EXPECT_GT(clothingRaised, 0);
    // Draws 90 to 99 make a member, so about 150 of 1500 are expected; the bounds accept 76 to
    // 224.
    EXPECT_GT(members, drawn / 20);
    EXPECT_LT(members, drawn * 3 / 20);
}

TEST(AnonymousSeats, RecordsShowWhatTheChairWasShownThenItsTableState)
{
    auto table = StartedTable(5);
    const uint32_t seatFlags[3] = {0x1, 0x3, 0x1};
    for (int c = 0; c < 3; ++c) table->SetSeatFlags(c, seatFlags[c]);
    EXPECT_EQ(table->GetRelationTableSize(), 3 * 3 * 32);

    // This row has to be made before the records: it is where the table learns which looks chair 0
    // was shown.
    std::vector<WireUserRecord> shown = ListedUsers(*table);
    table->MakeAnonymousPlayers(shown.data(), 3, 0);
    // Another chair's row leaves chair 0's alone.
    std::vector<WireUserRecord> shownToChair1 = ListedUsers(*table);
    table->MakeAnonymousPlayers(shownToChair1.data(), 3, 1);

    const int size = HEAD_SIZE + 3 * USER_SIZE + INFO_SIZE;
    // The filler makes a byte that the call leaves unwritten show up in the comparisons.
    std::vector<uint8_t> out(size, 0xAB);
    // Seeded anew because the two rows above have already used draws.
    table->SetRandomSeed(77);
    ASSERT_EQ(table->MakeAnonymousRecords(out.data(), size, 9, 5, 0, true), 1);

    AnonymousRecordsHead head;
    std::memcpy(&head, out.data(), HEAD_SIZE);
    EXPECT_EQ(head.Word, 9);
    EXPECT_EQ(head.TableNumber, 5);
    EXPECT_EQ(head.SeatedCount, 3);
    const uint32_t flags[MAX_CHAIRS] = {0x1, 0x3, 0x1, 0, 0, 0, 0, 0};
    ExpectSameBytes(head.SeatFlags, flags, sizeof(flags));
    const int32_t zeros[4] = {};
    ExpectSameBytes(head.Zeros, zeros, sizeof(zeros));

    // A record takes two draws here, member and then netSpeed. Portrait, clothing and carried68
    // are taken from the stored row, so adding a draw for them would shift the records that
    // follow.
    CTableRandom replay(77);
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        WireUserRecord expected = AnonymousBase(c);
        expected.userId = c + 1;
        expected.userFlags = replay.RandomBelow(100) > 89 ? 1 : 0;
        // The status word now carries the chair's seat flags, in place of the status from the
        // listing.
        expected.status = static_cast<int32_t>(seatFlags[c]);
        expected.tableNo = 5;
        expected.chairNo = c;
        if (c != 0) {  // the asking chair's own entry of its row is empty
            expected.carried68 = shown[c].carried68;
            expected.portraitId = shown[c].portraitId;
            expected.clothingId = shown[c].clothingId;
        }
        expected.netSpeed = replay.RandomBelow(91) + 10;
        ExpectSameBytes(out.data() + HEAD_SIZE + c * USER_SIZE, &expected, USER_SIZE);
    }

    std::vector<uint8_t> info(INFO_SIZE);
    // Asked for the same chair with the same flag, so the tail of the buffer must equal it byte
    // for byte.
    ASSERT_EQ(table->GetGameInfo(info.data(), INFO_SIZE, 0, true), 1);
    ExpectSameBytes(out.data() + HEAD_SIZE + 3 * USER_SIZE, info.data(), INFO_SIZE);
    // The hands flag reaches the table state.
    ASSERT_EQ(table->MakeAnonymousRecords(out.data(), size, 9, 5, 0, false), 1);
    GameInfoRecord withHands;
    std::memcpy(&withHands, out.data() + HEAD_SIZE + 3 * USER_SIZE, INFO_SIZE);
    EXPECT_NE(withHands.OwnHand[0], NO_CARD);
}

TEST(AnonymousSeats, RecordsAreBoundedByTheSizeGivenAndSkipEmptyChairs)
{
    auto table = StartedTable(8);
    const std::vector<uint8_t> untouched(2048, 0xAB);
    std::vector<uint8_t> out = untouched;
    const int full = HEAD_SIZE + 3 * USER_SIZE + INFO_SIZE;
    // One byte short, no room at all and a null buffer are each refused with 0, and the size is
    // checked before the first write: the filler stays whole.
    EXPECT_EQ(table->MakeAnonymousRecords(out.data(), full - 1, 0, 0, 0, true), 0);
    EXPECT_EQ(table->MakeAnonymousRecords(out.data(), 0, 0, 0, 0, true), 0);
    EXPECT_EQ(table->MakeAnonymousRecords(nullptr, full, 0, 0, 0, true), 0);
    EXPECT_EQ(out, untouched);

    // With chair 1 empty the player behind the gap is still written, and the table state
    // follows the two records.
    ASSERT_EQ(table->RemovePlayer(2), 1);
    // The size needed follows the number of seated players, so it drops by one record here.
    const int two = HEAD_SIZE + 2 * USER_SIZE + INFO_SIZE;
    EXPECT_EQ(table->MakeAnonymousRecords(out.data(), two - 1, 0, 0, 2, true), 0);
    EXPECT_EQ(out, untouched);
    ASSERT_EQ(table->MakeAnonymousRecords(out.data(), two, 0, 3, 2, true), 1);
    // Nothing may be written past the end of the table state, however large the real buffer is.
    EXPECT_EQ(std::memcmp(out.data() + two, untouched.data(), out.size() - two), 0);
    AnonymousRecordsHead head;
    std::memcpy(&head, out.data(), HEAD_SIZE);
    EXPECT_EQ(head.SeatedCount, 2);
    WireUserRecord second;
    // Records are packed: the second one belongs to chair 2, so a reader has to go by chairNo and
    // not by position.
    std::memcpy(&second, out.data() + HEAD_SIZE + USER_SIZE, USER_SIZE);
    EXPECT_EQ(second.userId, 3);
    EXPECT_EQ(second.chairNo, 2);
    EXPECT_EQ(second.tableNo, 3);
    std::vector<uint8_t> info(INFO_SIZE);
    ASSERT_EQ(table->GetGameInfo(info.data(), INFO_SIZE, 2, true), 1);
    ExpectSameBytes(out.data() + HEAD_SIZE + 2 * USER_SIZE, info.data(), INFO_SIZE);
}

TEST(AnonymousSeats, AFullResetForgetsWhatWasShown)
{
    CTestTable table;
    table.SeatPlayers(5000, 100);
    const std::vector<WireUserRecord> shown = ListedUsers(table);
    // Stored directly, without MakeAnonymousPlayers, so the remembered words are the listing's
    // 500, 600 and 700 series and can't be 0 by chance.
    table.StoreChairRelations(shown.data(), 3, 0);
    table.Reset(true);
    table.SeatPlayers(5000, 100);

    std::vector<uint8_t> out(HEAD_SIZE + 3 * USER_SIZE + INFO_SIZE);
    ASSERT_EQ(table.MakeAnonymousRecords(out.data(), int(out.size()), 0, 0, 0, true), 1);
    // Chairs 1 and 2 carry the proof; chair 0's own entry would be empty even without the reset.
    for (int c = 0; c < 3; ++c) {
        WireUserRecord record;
        std::memcpy(&record, out.data() + HEAD_SIZE + c * USER_SIZE, USER_SIZE);
        EXPECT_EQ(record.carried68, 0);
        EXPECT_EQ(record.portraitId, 0);
        EXPECT_EQ(record.clothingId, 0);
    }
}
