// The generic card layer on its own: a deck of eight one-suit cards dealt to three chairs, the
// card operations, the bidding and the records of the layer.
#include "net/PvkUtil.h"
#include "rules/Cards.h"
#include "tests/rules/TableEngineFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr int DECK = 8;

TableModelParams CardParams(uint32_t options = 0)
{
    TableModelParams params = CLIENT_TABLE_MODEL_PARAMS;
    params.ChairCount = 3;
    params.Options = options;
    params.DeckSize = DECK;
    params.DeckCount = 1;
    params.BottomCards = 2;
    params.DescendingBidThreshold = 50;
    return params;
}

// The card layer with its own one-suit numbering (id 0 is rank 1), an unshuffled deck and the
// deal start and dealer a test chooses.
class CPlainCardTable : public CCardTableModel {
public:
    explicit CPlainCardTable(uint32_t options = 0) : CCardTableModel(CardParams(options)) {}
    uint32_t Now() const override { return m_Now; }
    void Advance(uint32_t ms) { m_Now += ms; }

    void Shuffle() override
    {
        std::vector<int> order(DECK);
        std::iota(order.begin(), order.end(), 0);
        LoadDeck(order);
    }
    int GetDealStartIndex() const override { return DealStart; }
    int SelectDealer() override { return Dealer; }
    int Deal() override { return DealResult = CCardTableModel::Deal(); }

    // Seats three players and starts a game: the deck in id order, dealt from DealStart.
    void Start()
    {
        SeatThreePlayers(*this, 1000, 100);
        int chair = -1;
        ASSERT_EQ(StartGame(chair, OpenStart()), 1);
    }
    void ReplaceDeck(const std::vector<int>& ids)
    {
        m_Deck.clear();
        LoadDeck(ids);
    }

    int DealStart = 0;
    int Dealer = 2;
    int DealResult = -1;

private:
    uint32_t m_Now = 1000;
};

std::vector<CardId> List(std::initializer_list<CardId> ids)
{
    std::vector<CardId> list(THROW_SLOTS, NO_CARD);
    std::copy(ids.begin(), ids.end(), list.begin());
    return list;
}

}  // namespace

TEST(CardTableLayer, DealingGoesDownTheChairsFromTheDealer)
{
    struct Row {
        int start, dealer;
        int owners[DECK - 2];  // of deck positions 0..5
        CardId bottom[2];
    };
    const Row rows[] = {
        {0, 2, {2, 1, 0, 2, 1, 0}, {6, 7}},
        {0, 0, {0, 2, 1, 0, 2, 1}, {6, 7}},
        // The deal wraps round the deck; the bottom cards follow the last card dealt.
        {3, 1, {1, 0, 2, 1, 0, 2}, {1, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "start " << row.start << " dealer " << row.dealer);
        CPlainCardTable table;
        table.DealStart = row.start;
        table.Dealer = row.dealer;
        table.Start();
        EXPECT_EQ(table.GetCardsPerChair(), 2);
        EXPECT_EQ(table.DealResult, 2) << "the deal answers the number of bottom cards";
        EXPECT_EQ(table.GetDealer(), row.dealer);
        EXPECT_EQ(table.GetDealStart(), row.start);
        for (int k = 0; k < DECK - 2; ++k) {
            const CardId id = table.GetCardAt((row.start + k) % DECK);
            EXPECT_EQ(table.GetCardOwner(id), row.owners[k]) << "position " << k;
            EXPECT_EQ(table.GetCardState(id), CARD_DEALT);
        }
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(table.GetBottomCards()[i], row.bottom[i]);
            EXPECT_EQ(table.GetCardState(row.bottom[i]), CARD_IN_DECK);
        }
        for (int c = 0; c < 3; ++c) EXPECT_EQ(table.GetHandCount(c), 2);
        // The marker is the middle card; the first player the banker; the play is on.
        EXPECT_EQ(table.GetMarkerPosition(), DECK / 2);
        EXPECT_EQ(table.GetMarker(), table.GetCardAt(DECK / 2));
        EXPECT_TRUE(table.IsMarkerCardLike(table.GetMarker()));
        EXPECT_FALSE(table.IsMarkerCardLike(table.GetCardAt(0)));
        EXPECT_EQ(table.GetFirstPlayer(), table.GetBanker());
        EXPECT_TRUE(table.CheckDeck());
    }
}

TEST(CardTableLayer, CardStatesOwnersAndCounts)
{
    // Chair 0 holds ids 2 and 5, chair 1 ids 1 and 4, chair 2 ids 0 and 3; 6 and 7 are bottom.
    CPlainCardTable table;
    table.Start();
    struct InHand {
        const char* what;
        int chair;
        std::vector<CardId> list;
        bool held;
    };
    const InHand hands[] = {
        {"no card", 0, List({}), false},
        {"named twice", 0, List({2, 2}), false},
        {"both held", 0, List({5, 2}), true},
        {"one of another chair", 0, List({2, 1}), false},
        {"a bottom card", 0, List({6}), false},
        {"not a card", 1, List({99}), false},
    };
    for (const InHand& row : hands) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(table.AreCardsInHand(row.chair, row.list.data()), row.held);
    }
    EXPECT_EQ(table.GetCardState(99), CARD_NOT_FOUND);
    EXPECT_EQ(table.GetCardOwner(99), -1);
    EXPECT_EQ(table.GetFirstCardOfHand(0), 2);

    // Setters answer the old word, 0 for an id not in the deck.
    EXPECT_EQ(table.SetCardOwner(6, 1), -1);
    EXPECT_EQ(table.SetCardState(6, CARD_DEALT), CARD_IN_DECK);
    EXPECT_EQ(table.SetCardState(99, CARD_DEALT), 0);
    EXPECT_EQ(table.SetCardOwner(99, 1), 0);
    EXPECT_TRUE(table.IsCardInHand(1, 6));
    // The count table follows only through the counting operations.
    EXPECT_EQ(table.GetHandCount(1), 2);
    table.CountCard(1, 6);
    EXPECT_EQ(table.GetHandCount(1), 3);
    table.UncountCard(1, 6);
    EXPECT_EQ(table.GetHandCount(1), 2);
    const int positionOf7 = table.FindCard(7);
    EXPECT_FALSE(table.DecIndexCount(1, positionOf7));  // nothing counted there
    EXPECT_TRUE(table.IncIndexCount(1, positionOf7));
    EXPECT_TRUE(table.DecIndexCount(1, positionOf7));
    EXPECT_FALSE(table.IncIndexCount(1, 50));
    EXPECT_EQ(table.GetHandCount(1), 2);

    // Played cards leave the hand and its first card.
    table.RemoveCards(0, List({2}).data());
    EXPECT_EQ(table.GetCardState(2), CARD_PLAYED);
    EXPECT_EQ(table.GetFirstCardOfHand(0), 5);
    table.RemoveCards(0, List({5}).data());
    EXPECT_EQ(table.GetFirstCardOfHand(0), NO_CARD);
    EXPECT_EQ(table.GetHandCount(0), 0);
    // The turn passes over the chair without cards.
    table.SetCurrentChair(1);
    EXPECT_EQ(table.AdvanceTurn(), 2);
    EXPECT_EQ(table.AdvanceTurn(), 1);
    EXPECT_EQ(table.GetNextChairWithCards(1), 2);
}

TEST(CardTableLayer, CardsChosenByACountTable)
{
    CPlainCardTable table;
    table.Start();
    struct Row {
        const char* what;
        std::vector<int> indexes;  // count-table indexes counted once each
        int chair;
        std::vector<CardId> listed;  // of the list {5, 4, 2, 1}
        std::vector<CardId> taken;   // from the chair's hand
    };
    const Row rows[] = {
        {"two of the chair", {3, 6}, 0, {2, 5}, {2, 5}},
        {"listed in index order", {6, 3}, 0, {2, 5}, {2, 5}},
        {"one not in the hand", {2, 3}, 0, {1, 2}, {2}},
        {"nothing counted", {}, 1, {}, {}},
    };
    const std::vector<CardId> list = List({5, 4, 2, 1});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CardCountTable counts{};
        for (int index : row.indexes) ++counts[index];
        std::vector<CardId> out(THROW_SLOTS, 77);
        EXPECT_EQ(table.ListCardsByTable(counts, list.data(), THROW_SLOTS, out.data()),
                  static_cast<int>(row.listed.size()));
        for (size_t i = 0; i < row.listed.size(); ++i) EXPECT_EQ(out[i], row.listed[i]);
        EXPECT_EQ(out[row.listed.size()], NO_CARD);
        std::fill(out.begin(), out.end(), 77);
        EXPECT_EQ(table.TakeCardsForTable(counts, out.data(), row.chair),
                  static_cast<int>(row.taken.size()));
        for (size_t i = 0; i < row.taken.size(); ++i) EXPECT_EQ(out[i], row.taken[i]);
        EXPECT_EQ(out[row.taken.size()], NO_CARD);
    }
    // Taking works on a copy: the deck keeps its cards dealt.
    EXPECT_EQ(table.GetCardState(2), CARD_DEALT);
    // Asked twice for a card it holds once, the hand gives it once.
    CardCountTable twice{};
    twice[3] = 2;
    std::vector<CardId> out(THROW_SLOTS, 77);
    EXPECT_EQ(table.TakeCardsForTable(twice, out.data(), 0), 1);
    EXPECT_EQ(table.GetCardOfIndex(3), 2);
    EXPECT_EQ(table.GetCardOfIndex(40), NO_CARD);
}

TEST(CardTableLayer, PointsAndTheLayersAnswers)
{
    CPlainCardTable table;
    struct Row {
        std::vector<CardId> list;
        int points;
    };
    // One-suit numbering: id 3 is rank 4 (5 points), ids 8 and 11 ranks 9 and 12 (10 each).
    const Row rows[] = {
        {{}, 0}, {{3}, 5}, {{8}, 10}, {{11}, 10}, {{3, 8, 11, 0, 9}, 25},
    };
    for (const Row& row : rows) {
        std::vector<CardId> list(THROW_SLOTS, NO_CARD);
        std::copy(row.list.begin(), row.list.end(), list.begin());
        EXPECT_EQ(table.GetListPoints(list.data()), row.points);
        EXPECT_EQ(table.AddListPoints(list.data()), 0);
    }
    EXPECT_EQ(table.GetTablePoints(), 50);
    EXPECT_EQ(table.GetSuit(5), 0);
    EXPECT_EQ(table.GetRank(5), 6);
    EXPECT_EQ(table.GetCardScore(5), -1);
    EXPECT_TRUE(table.IsSameMasked(0x13, 0x11, 0x2));
    EXPECT_FALSE(table.IsSameMasked(0x13, 0x11, 0x1));
    EXPECT_EQ(table.GetListExtra(0, nullptr, 0), 0);
    EXPECT_EQ(table.AddListExtra(0, nullptr, 0), 0);
    EXPECT_TRUE(table.CanBid(0));
    table.SetLeaveEnd(false);
    EXPECT_EQ(table.RecordFinish(0), 0);
    EXPECT_EQ(table.GetEndFlags(), 0u);

    // No check of the cards at this layer: the throw is copied and the automatic play is empty.
    table.Start();
    const std::vector<CardId> cards = List({6, 7});
    std::vector<CardId> out(THROW_SLOTS, 0);
    EXPECT_TRUE(table.ValidateThrow(0, cards.data(), 0, out.data()));
    EXPECT_EQ(out, cards);
    ThrowRequest request{};
    EXPECT_TRUE(table.MakeAutoPlay(request));
    EXPECT_EQ(request.CardCount, 0u);
    EXPECT_EQ(table.RecordThrow(0, cards.data(), 1), 1);
    EXPECT_EQ(table.ClearLastThrow(), 1);
    EXPECT_TRUE(table.IsRunOf(CardCountTable{}, 3, 1));
    EXPECT_TRUE(table.IsFreeLead());
    table.BeginThrowing();
    EXPECT_EQ(table.GetStatus(), TS_PLAYING | TS_THROWING);
    // The turn runs out 2 s after its seconds.
    table.RestartTurnTimer();
    table.Advance(20 * 1000 + 2000);
    EXPECT_FALSE(table.IsTurnTimedOut(0));
    table.Advance(1);
    EXPECT_TRUE(table.IsTurnTimedOut(0));
}

TEST(CardTableLayer, DeckCheck)
{
    struct Row {
        const char* what;
        std::vector<int> ids;
        bool whole;
    };
    const Row rows[] = {
        {"every card once", {7, 6, 5, 4, 3, 2, 1, 0}, true},
        {"one missing", {0, 1, 2, 3, 4, 5, 6}, false},
        {"one twice", {0, 1, 2, 3, 4, 5, 6, 6}, false},
        {"one outside the deck", {0, 1, 2, 3, 4, 5, 6, 60}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CPlainCardTable table;
        table.ReplaceDeck(row.ids);
        EXPECT_EQ(table.CheckDeck(), row.whole);
    }
}

TEST(CardTableLayer, Bidding)
{
    struct Bid {
        int chair;
        bool pass;
        int value;
    };
    struct Row {
        const char* what;
        uint32_t options;
        std::vector<Bid> bids;
        int doneAfter;  // bids until done; 0: not done
        int contract, banker;
    };
    const uint32_t round = TMO_BIDDING_ROUND;
    const uint32_t down = TMO_DESCENDING_BIDS;
    const Row rows[] = {
        {"ascending: the threshold ends it", 0, {{0, false, 400}}, 1, 400, 0},
        {"ascending: below it goes on", 0, {{0, false, 399}, {2, false, 350}}, 0, 100, -1},
        {"a round: the highest wins", round, {{0, false, 150}, {2, true, 0}, {1, false, 200}}, 3, 200, 1},
        {"a round: a later equal bid wins", round, {{0, false, 200}, {2, false, 200}, {1, true, 0}}, 3, 200, 2},
        {"a round: all pass", round, {{0, true, 0}, {2, true, 0}, {1, true, 0}}, 3, 100, -1},
        {"descending: the threshold ends it", down, {{1, false, 50}}, 1, 50, 1},
        {"descending round: the lowest wins", down | round, {{0, false, 90}, {2, false, 80}, {1, false, 85}}, 3, 80, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CPlainCardTable table(row.options);
        table.Start();
        const int bankerBefore = table.GetBanker();
        table.SetCurrentChair(0);
        int doneAfter = 0;
        for (size_t i = 0; i < row.bids.size(); ++i) {
            bool done = false;
            const Bid& bid = row.bids[i];
            EXPECT_EQ(table.ProcessBid({bid.chair, bid.pass ? 1 : 0, bid.value}, done), 1);
            if (done) {
                doneAfter = static_cast<int>(i) + 1;
                break;
            }
        }
        EXPECT_EQ(doneAfter, row.doneAfter);
        EXPECT_EQ(table.GetContract(), row.contract);
        EXPECT_EQ(table.GetBanker(), row.banker >= 0 ? row.banker : bankerBefore);
        // The turn went on from chair 0 for every bid that did not end the bidding.
        const int steps = static_cast<int>(row.bids.size()) - (row.doneAfter ? 1 : 0);
        int expected = 0;
        for (int s = 0; s < steps; ++s) expected = table.GetNextChair(expected);
        EXPECT_EQ(table.GetCurrentChair(), expected);
    }
    // The end of the bidding: the banker leads, alone on his side.
    CPlainCardTable table;
    table.Start();
    bool done = false;
    table.ProcessBid({1, 0, 400}, done);
    table.SetStatusBits(TS_BIDDING);
    EXPECT_EQ(table.EndBidding(), 1);
    EXPECT_FALSE(table.GetStatus() & TS_BIDDING);
    EXPECT_EQ(table.GetCurrentChair(), 1);
    EXPECT_EQ(table.GetSide(1), 0);
    EXPECT_EQ(table.GetSide(0), 1);
    EXPECT_EQ(table.GetSide(2), 1);
    EXPECT_EQ(table.AssignBankerSides(), 2);
}

TEST(CardTableLayer, RecordsAndContinuedGames)
{
    CPlainCardTable table;
    table.Start();
    table.AddListPoints(List({3, 8}).data());
    EXPECT_EQ(table.GetSnapshotSize(), 5764);
    EXPECT_EQ(table.GetGameResultSize(), 580);
    std::vector<uint8_t> buffer(sizeof(TableSnapshot), 0xcc);
    EXPECT_EQ(table.GetSnapshot(buffer.data(), 5763, 0, false), 0);
    ASSERT_EQ(table.GetSnapshot(buffer.data(), static_cast<int>(buffer.size()), 0, false), 1);
    const TableSnapshot& snapshot = *reinterpret_cast<const TableSnapshot*>(buffer.data());
    EXPECT_EQ(snapshot.CardValues[0], DECK);
    EXPECT_EQ(snapshot.Dealer, 2);
    EXPECT_EQ(snapshot.Hands[0][0], 2);
    EXPECT_EQ(snapshot.Hands[1][0], NO_CARD);  // not the asking chair's
    EXPECT_EQ(snapshot.MarkerCard, table.GetMarker());
    EXPECT_EQ(snapshot.TablePoints, 15);
    for (size_t i = 5764; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 0) << "byte " << i;

    std::vector<uint8_t> result(sizeof(GameResultRecord), 0xcc);
    EXPECT_EQ(table.GetGameResult(result.data(), 579, 0), 0);
    ASSERT_EQ(table.GetGameResult(result.data(), static_cast<int>(result.size()), 0), 1);
    for (size_t i = 580; i < result.size(); ++i) ASSERT_EQ(result[i], 0) << "byte " << i;

    // A continued game adds the record's counter step; the banker of the game before plays
    // first (the new banker is drawn after).
    GameResultRecord record{};
    record.CounterStep = 4;
    record.EndFlags2 = 9;
    EXPECT_EQ(table.GetCounterWord(), 1);
    const int bankerBefore = table.GetBanker();
    table.ContinueGame(record);
    EXPECT_EQ(table.GetCounterWord(), 5);
    EXPECT_EQ(table.GetContinuedWord(), 9);
    EXPECT_EQ(table.GetFirstPlayer(), bankerBefore);
    EXPECT_GE(table.GetDealer(), 0);
    EXPECT_LT(table.GetDealer(), 3);
    EXPECT_EQ(table.GetDeckCount(), 0);  // the reset between games
    record.CounterStep = 0;
    EXPECT_EQ(table.ReadContinueRecord(record), 5);
}

TEST(CardTableLayer, TestFileBesideTheProgram)
{
    const std::string path = CCardTableModel::GetTestFilePath();
    char directory[PVK_PATH_MAX_OUT] = {};
    ASSERT_TRUE(PvkGetModuleDir(directory));
    ASSERT_EQ(path, std::string(directory) + "test.ini");
    DeleteFileA(path.c_str());

    CPlainCardTable table;
    // Without "Made" the values and the deck order are written down.
    int seed = 17;
    EXPECT_EQ(table.ApplyTestValue("Seed", seed), 17);
    EXPECT_EQ(GetPrivateProfileIntA("Card", "Seed", 0, path.c_str()), 17u);
    std::vector<int> order = {7, 6, 5, 4, 3, 2, 1, 0};
    EXPECT_FALSE(table.ApplyTestDeck(order));
    char total[64] = {};
    GetPrivateProfileStringA("Card", "Total", "", total, sizeof(total), path.c_str());
    EXPECT_STREQ(total, "7|6|5|4|3|2|1|0|");

    // With "Made" they are read back.
    WritePrivateProfileStringA("Card", "Made", "1", path.c_str());
    WritePrivateProfileStringA("Card", "Seed", "23", path.c_str());
    WritePrivateProfileStringA("Card", "Total", "0|1|2|3|4|5|6|7|", path.c_str());
    EXPECT_EQ(table.ApplyTestValue("Seed", seed), 23);
    EXPECT_EQ(seed, 23);
    EXPECT_TRUE(table.ApplyTestDeck(order));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_TRUE(DeleteFileA(path.c_str()));
}
