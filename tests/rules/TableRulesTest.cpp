/*
 * Plays the table model through its rules: loading and dealing the deck, passing the turn,
 * checking throws, automatic play, rewards, giving up, bidding and the test deck file. Tests that
 * need dealt hands start from a seeded table and then shape those hands with KeepOnly and
 * MoveCard, while the others use a bare table with nobody seated. A play is made in the order the
 * model expects: cards leave the hand, the throw is recorded, and TS_MUST_BEAT marks that it has
 * to be beaten. Chairs are found by walking from the banker, since the seed decides where he sits.
 */
#include "rules/Cards.h"
#include "tests/rules/RulesTestCards.h"
#include "tests/rules/TableEngineFixture.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <numeric>
#include <random>

namespace {

// The chair's cards of one value, and its jokers.
std::vector<CardId> CardsOfValue(const CTestTable& table, int chair, int value)
{
    std::vector<CardId> cards;
    // HandList copies the hand, so callers can take cards away and still use the ids returned
    // here.
    for (CardId id : table.HandList(chair))
        if (id != NO_CARD && table.GetCardValue(id) == value) cards.push_back(id);
    return cards;
}

std::vector<CardId> Throw(std::vector<CardId> cards)
{
    // The throw functions read THROW_SLOTS entries through a bare pointer, so a shorter list has
    // to be padded before its data() is passed on.
    cards.resize(THROW_SLOTS, NO_CARD);
    return cards;
}

}  // namespace

TEST(TableRules, JokersAlwaysLieAtTheBottomOfTheDeck)
{
    CTestTable table;
    std::mt19937 random(4);
    std::vector<int> permutation(DECK_CARDS);
    for (int round = 0; round < 300; ++round) {
        std::iota(permutation.begin(), permutation.end(), 0);
        std::shuffle(permutation.begin(), permutation.end(), random);
        table.LoadDeck(permutation);
        ASSERT_TRUE(table.CheckDeck());
        // The last three positions are the bottom cards. There are four jokers, so one of them
        // stays somewhere else in the deck.
        for (int p = 105; p < 108; ++p) ASSERT_EQ(GetCardSuit(table.GetCardAt(p)), JOKER_SUIT);
        // Only the bottom positions and the jokers that moved changed places.
        int moved = 0;
        // Each comparison adds 0 or 1. At most three jokers have to be brought down, and a swap
        // changes two positions, hence the limit of 6.
        for (int p = 0; p < 108; ++p) moved += table.GetCardAt(p) != permutation[p];
        ASSERT_LE(moved, 6);
    }
    // Jokers at the bottom already: nothing is swapped.
    std::iota(permutation.begin(), permutation.end(), 0);
    // In the ordered deck the jokers 104 to 107 lie at the positions of the same numbers. This
    // swap sends joker 104 to the top and leaves 105 to 107 at the bottom, so the deck already
    // fulfils the rule and the stray fourth joker must stay where it is.
    std::swap(permutation[0], permutation[104]);
    table.LoadDeck(permutation);
    for (int p = 0; p < 108; ++p) EXPECT_EQ(table.GetCardAt(p), permutation[p]);
}

TEST(TableRules, DealingGivesThirtySixCardsAndTheBottomJokersToTheBanker)
{
    // Several seeds, so that the checks do not hang on one banker or one place of the fourth
    // joker.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        const auto table = StartedTable(seed);
        const int banker = table->GetBanker();
        EXPECT_EQ(table->GetDealer(), banker);
        EXPECT_EQ(table->GetFirstPlayer(), banker);
        EXPECT_EQ(table->GetCurrentChair(), banker);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(table->GetHandCount(c), 36);
        // Dealing starts with the banker and goes to the next lower chair.
        EXPECT_EQ(table->GetCardOwner(table->GetCardAt(0)), banker);
        EXPECT_EQ(table->GetCardOwner(table->GetCardAt(1)), table->GetNextChair(banker));
        // 98 is 3 * 32 + 2, the third chair's card in the last full round. The 99 cards dealt in
        // turn make 33 for each chair; the bottom cards and the two set-aside groups add three
        // each, giving 36.
        EXPECT_EQ(table->GetCardOwner(table->GetCardAt(98)), table->GetNextChair(table->GetNextChair(banker)));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(table->GetBottomCards()[i], table->GetCardAt(105 + i));
            EXPECT_EQ(table->GetCardOwner(table->GetBottomCards()[i]), banker);
            EXPECT_EQ(table->GetCardOwner(table->GetSetAside(0)[i]), table->GetNextChair(banker));
            EXPECT_EQ(table->GetCardOwner(table->GetSetAside(1)[i]),
                      table->GetNextChair(table->GetNextChair(banker)));
        }
        // The fourth joker: with the banker (all four) or with the chair that holds one.
        int jokersAt[3] = {};
        // The owner is used as an index, which works because every card is in some hand right
        // after the deal.
        for (CardId id = 104; id < 108; ++id) ++jokersAt[table->GetCardOwner(id)];
        // The banker has the three bottom jokers in any case, so the only splits are four to none
        // or three to one.
        if (jokersAt[banker] == 4) {
            EXPECT_TRUE(table->DoesBankerHoldAllJokers());
            EXPECT_EQ(table->GetFourthJokerChair(), -1);
        } else {
            EXPECT_FALSE(table->DoesBankerHoldAllJokers());
            const int fourth = table->GetFourthJokerChair();
            ASSERT_TRUE(table->IsValidChair(fourth));
            EXPECT_NE(fourth, banker);
            EXPECT_EQ(jokersAt[fourth], 1);
        }
        EXPECT_EQ(table->GetSide(banker), 0);
        EXPECT_EQ(table->GetSide(table->GetNextChair(banker)), 1);
    }
}

TEST(TableRules, TurnsSkipChairsOutOfCardsAndComeBackToTheThrower)
{
    auto table = StartedTable(5);
    const int thrower = table->GetBanker();
    const int out = table->GetNextChair(thrower);
    const int passer = table->GetNextChair(out);
    table->KeepOnly(out, {});
    // The card must be taken from the hand before the first RemoveCards call, while slot 0 still
    // holds it.
    const auto single = Throw({table->HandList(thrower)[0]});
    table->RemoveCards(thrower, single.data());
    table->RecordThrow(thrower, single.data(), CT_SINGLE);
    table->SetStatusBits(TS_MUST_BEAT);
    // Set to the opposite of what the next call should report, so a call that does not write it is
    // noticed.
    bool newRound = true;
    EXPECT_EQ(table->AdvanceAfterThrow(newRound), passer);  // the chair out of cards is skipped
    EXPECT_FALSE(newRound);
    // The turn has come round to the chair whose play lies on the table: nobody beat it, and he
    // may lead anew.
    EXPECT_EQ(table->AdvanceAfterThrow(newRound), thrower);  // the pass brings it back
    EXPECT_TRUE(newRound);

    // A thrower who went out with his play: the next chair holding cards leads.
    table->KeepOnly(thrower, {});
    // Puts the turn back to the thrower, as if he had just played his last cards.
    table->SetCurrentChair(thrower);
    EXPECT_EQ(table->AdvanceAfterThrow(newRound), passer);
    EXPECT_FALSE(newRound);
    // The thrower and the first chair have no cards, so the walk from the passer ends at the
    // passer again. It went past the thrower's chair, which makes this a new round.
    EXPECT_EQ(table->AdvanceAfterThrow(newRound), passer);
    EXPECT_TRUE(newRound);

    // Nobody holding cards: the walks stop after one round.
    table->KeepOnly(passer, {});
    EXPECT_EQ(table->GetNextChairWithCards(passer), -1);
    // With all hands empty there is no right chair to name; what counts is that the walk ends and
    // still yields a usable chair index.
    EXPECT_TRUE(table->IsValidChair(table->AdvanceTurn()));
    EXPECT_TRUE(table->IsValidChair(table->AdvanceAfterThrow(newRound)));
}

TEST(TableRules, ThrowCheckTestsTheClaimAgainstTheCards)
{
    auto table = StartedTable(7);
    const int chair = table->GetBanker();
    // A value the banker holds at least twice.
    int value = 1;
    while (CardsOfValue(*table, chair, value).size() < 2) ++value;
    const auto cards = CardsOfValue(*table, chair, value);
    const auto pair = Throw({cards[0], cards[1]});
    // Filled with a real card id, so it shows whether the call wrote the output: the thrown cards
    // on success, an all-empty list on refusal.
    std::vector<CardId> out(THROW_SLOTS, 5);
    EXPECT_TRUE(table->ValidateThrow(chair, pair.data(), CT_PAIR, out.data()));
    EXPECT_EQ(out, pair);
    // The claim has to fit the cards exactly. A pair claimed as pair and straight fails because
    // one of the two bits is not true of the cards.
    const struct {
        uint32_t claimed;
        bool valid;
    } claims[] = {{0, false}, {CT_SINGLE, false}, {CT_PAIR | CT_STRAIGHT, false},
                  {CT_BOMB, false}, {CT_PAIR, true}};
    for (const auto& claim : claims) {
        std::fill(out.begin(), out.end(), 5);
        EXPECT_EQ(table->ValidateThrow(chair, pair.data(), claim.claimed, out.data()), claim.valid)
            << claim.claimed;
        if (!claim.valid) {
            EXPECT_EQ(out, Throw({}));
        }
    }
    // Cards of another chair, a card twice, nothing at all.
    const int other = table->GetNextChair(chair);
    EXPECT_FALSE(table->ValidateThrow(chair, Throw({table->HandList(other)[0]}).data(), CT_SINGLE,
                                      out.data()));
    // Both entries have the same value, so a check that looked only at values would take one card
    // for a pair.
    EXPECT_FALSE(table->ValidateThrow(chair, Throw({cards[0], cards[0]}).data(), CT_PAIR, out.data()));
    EXPECT_FALSE(table->ValidateThrow(chair, Throw({}).data(), CT_SINGLE, out.data()));
}

TEST(TableRules, TripleFormsOnlyAsTheLeadersWholeHand)
{
    auto table = StartedTable(8);
    const int chair = table->GetBanker();
    // At least 32 naturals over 13 values guarantee some value with three cards, so the loop
    // cannot run past 13.
    int value = 1;
    while (CardsOfValue(*table, chair, value).size() < 3) ++value;
    const auto cards = CardsOfValue(*table, chair, value);
    // Steps through the other values and wraps from 13 to 1. A value has only eight cards, so the
    // hand must contain another one and the search ends.
    int single = value % 13 + 1;
    while (CardsOfValue(*table, chair, single).empty()) single = single % 13 + 1;
    const CardId extra = CardsOfValue(*table, chair, single)[0];
    const auto triple = Throw({cards[0], cards[1], cards[2], extra});
    std::vector<CardId> out(THROW_SLOTS);
    // Not the whole hand yet.
    EXPECT_FALSE(table->ValidateThrow(chair, triple.data(), CT_TRIPLE_WITH_ONE, out.data()));
    // The same four cards are tried again with nothing else in the hand; the hand size is the only
    // thing that changed.
    table->KeepOnly(chair, {cards[0], cards[1], cards[2], extra});
    EXPECT_TRUE(table->ValidateThrow(chair, triple.data(), CT_TRIPLE_WITH_ONE, out.data()));
    // Being the whole hand is not enough: four cards are no bare triple.
    EXPECT_FALSE(table->ValidateThrow(chair, triple.data(), CT_TRIPLE, out.data()));
    // Refused while a play lies on the table.
    table->SetStatusBits(TS_MUST_BEAT);
    EXPECT_FALSE(table->ValidateThrow(chair, triple.data(), CT_TRIPLE_WITH_ONE, out.data()));
}

TEST(TableRules, ABombThatAlsoReadsAsARunCanStillBeBeaten)
{
    auto table = StartedTable(9);
    const int banker = table->GetBanker();
    // Two naturals of one value and the four jokers: a bomb of six that also reads as a pair run.
    int value = 1;
    while (value <= 12 && CardsOfValue(*table, banker, value).size() < 2) ++value;
    ASSERT_LE(value, 12);
    const auto naturals = CardsOfValue(*table, banker, value);
    // The fourth joker joins the banker's hand for this test.
    for (CardId id = 104; id < 108; ++id)
        if (table->GetCardOwner(id) != banker) table->MoveCard(id, banker);
    // The jokers had to be moved first, since a throw with a card from another hand is refused.
    const auto bomb = Throw({naturals[0], naturals[1], 104, 105, 106, 107});
    PlayDesc desc{};
    // Read as a bomb, all four jokers take the value of the naturals; read as a pair run, they
    // form two more pairs next to it.
    ASSERT_EQ(table->Classify(THROW_SLOTS, bomb.data(), desc, false), CT_BOMB | CT_PAIR_RUN);
    std::vector<CardId> out(THROW_SLOTS);
    ASSERT_TRUE(table->ValidateThrow(banker, bomb.data(), CT_BOMB | CT_PAIR_RUN, out.data()));
    table->RemoveCards(banker, out.data());
    table->RecordThrow(banker, out.data(), CT_BOMB | CT_PAIR_RUN);
    table->SetStatusBits(TS_MUST_BEAT);
    // Recorded with both bits, the play stays on the table as a bomb only. Followers are then
    // measured against a bomb of six and not against a run.
    EXPECT_EQ(table->GetTableType(), CT_BOMB);
    EXPECT_EQ(table->CountRewards(banker, out.data(), THROW_SLOTS), 2);  // four jokers

    // Seven natural cards of one value beat it: taken from wherever they are.
    const int next = table->GetNextChair(banker);
    // The played bomb used up two cards of its value, leaving six, so the search passes over that
    // value. The loop's increment still runs after a hit, so bigValue ends one above the value
    // found; use the cards, not the counter.
    int bigValue = 1;
    std::vector<CardId> seven;
    for (; bigValue <= 13 && seven.size() < 7; ++bigValue) {
        seven.clear();
        for (int c = 0; c < 3; ++c)
            for (CardId id : CardsOfValue(*table, c, bigValue)) seven.push_back(id);
    }
    ASSERT_GE(seven.size(), 7u);
    seven.resize(7);
    for (CardId id : seven) table->MoveCard(id, next);
    EXPECT_TRUE(table->ValidateThrow(next, Throw(seven).data(), CT_BOMB, out.data()));
    // Five cards are a valid bomb by themselves but shorter than the six on the table.
    std::vector<CardId> five(seven.begin(), seven.begin() + 5);
    EXPECT_FALSE(table->ValidateThrow(next, Throw(five).data(), CT_BOMB, out.data()));
}

TEST(TableRules, AutomaticPlayLeadsTheLowestCardOrTheWholeJokerHand)
{
    auto table = StartedTable(10);
    const int chair = table->GetBanker();
    ThrowRequest request{};
    // MakeAutoPlay takes the chair from the request and fills in the rest, so this must be set
    // before the call.
    request.Head.Chair = chair;
    ASSERT_TRUE(table->MakeAutoPlay(request));
    EXPECT_EQ(request.Type, CT_SINGLE);
    EXPECT_EQ(request.CardCount, 1u);
    int lowest = 1;
    while (CardsOfValue(*table, chair, lowest).empty()) ++lowest;
    EXPECT_EQ(table->GetCardValue(request.Cards[0]), lowest);
    // Slots behind the last card are set empty, which lets the same array go straight into
    // ValidateThrow.
    EXPECT_EQ(request.Cards[1], NO_CARD);

    // Two cards of one value and a joker: the whole hand, a triple a leader may play.
    int value = 1;
    while (CardsOfValue(*table, chair, value).size() < 2) ++value;
    const auto pair = CardsOfValue(*table, chair, value);
    CardId joker = NO_CARD;
    for (CardId id : table->HandList(chair))
        if (GetCardSuit(id) == JOKER_SUIT) joker = id;
    ASSERT_NE(joker, NO_CARD);  // the banker holds the bottom jokers
    table->KeepOnly(chair, {pair[0], pair[1], joker});
    ASSERT_EQ(table->GetHandCount(chair), 3);
    // The request still holds the single from before; type, count and cards must all be replaced.
    ASSERT_TRUE(table->MakeAutoPlay(request));
    EXPECT_EQ(request.Type, CT_TRIPLE);
    EXPECT_EQ(request.CardCount, 3u);
    std::vector<CardId> out(THROW_SLOTS);
    // An automatic play has to pass the same check as a play made by hand.
    EXPECT_TRUE(table->ValidateThrow(chair, request.Cards, request.Type, out.data()));

    // Jokers only: nothing to throw.
    table->KeepOnly(chair, {joker});
    EXPECT_FALSE(table->MakeAutoPlay(request));
    // A failed call must also clear the count, which was 3 from the play before.
    EXPECT_EQ(request.CardCount, 0u);
}

TEST(TableRules, RewardCounts)
{
    struct Bomb {
        int naturals;
        int jokers;
    };
    struct Row {
        const char* what;
        std::vector<Bomb> bombs;
        int rewards;
    };
    // Each bomb is given as naturals and jokers. Bombs of four count one reward for four of them
    // and bombs of five one for two, while longer ones pay singly: 1 for six, 5 for seven, 10 for
    // eight. The last row shows that bombs of four completed by a joker do not count towards the
    // four.
    const Row rows[] = {
        {"one of four", {{4, 0}}, 0},
        {"four of four", {{4, 0}, {4, 0}, {4, 0}, {4, 0}}, 1},
        {"two of five", {{5, 0}, {5, 0}}, 1},
        {"one of six", {{6, 0}}, 1},
        {"two of six", {{6, 0}, {6, 0}}, 2},
        {"one of seven", {{7, 0}}, 5},
        {"one of eight", {{8, 0}}, 10},
        {"four jokers", {{2, 4}}, 2},
        {"three naturals and a joker", {{3, 1}, {3, 1}, {3, 1}, {3, 1}}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Rewards add up per chair over the calls, so each row needs a table of its own.
        CTestTable table;
        int value = 1;
        int result = 0;
        for (const Bomb& bomb : row.bombs) {
            // Suits 0 and 1 alternate, so no bomb of four is of one colour.
            std::vector<CardId> cards;
            // The suit is the copy number modulo 4, so copies 0, 1, 4 and 5 have suits 0, 1, 0 and
            // 1. The other suits come in only from the fifth card on.
            static const int kCopies[] = {0, 1, 4, 5, 2, 3, 6, 7};
            for (int i = 0; i < bomb.naturals; ++i) cards.push_back(NaturalCard(value, kCopies[i]));
            for (int j = 0; j < bomb.jokers; ++j) cards.push_back(104 + j);
            // CountRewards returns the chair's running count, so the value after the last bomb is
            // the row's total. It works on the cards passed in; nobody is seated and no hand is
            // dealt here.
            result = table.CountRewards(1, Throw(cards).data(), THROW_SLOTS);
            ++value;
        }
        EXPECT_EQ(result, row.rewards);
        EXPECT_EQ(table.GetRewardCount(1), row.rewards);
    }
    // Plays that are no bomb count nothing.
    CTestTable table;
    EXPECT_EQ(table.CountRewards(0, Throw({NaturalCard(3, 0), NaturalCard(3, 1)}).data(), THROW_SLOTS), 0);
    // One natural and two jokers make three cards, too few for a bomb.
    EXPECT_EQ(table.CountRewards(0, Throw({NaturalCard(3, 0), 104, 105}).data(), THROW_SLOTS), 0);
    // 9, 9, 9, 9 of suits 0 and 2 (one colour) counts the colour once: with three more bombs of
    // four, 4 / 4 + 1.
    CTestTable colour;
    const auto sameColour = Throw({NaturalCard(9, 0), NaturalCard(9, 2), NaturalCard(9, 4), NaturalCard(9, 6)});
    EXPECT_EQ(colour.CountRewards(2, sameColour.data(), THROW_SLOTS), 0);
    for (int v = 3; v <= 5; ++v)
        colour.CountRewards(2, Throw({NaturalCard(v, 0), NaturalCard(v, 1), NaturalCard(v, 4), NaturalCard(v, 5)}).data(), THROW_SLOTS);
    // Four bombs of mixed colours give 1 in the rows above; the one-colour bomb among these raises
    // it to 2, although it earned nothing while it was alone.
    EXPECT_EQ(colour.GetRewardCount(2), 2);
}

TEST(TableRules, AForcedGiveUpEndsTheGameWithTheNextChairSecond)
{
    auto table = StartedTable(12);
    const int banker = table->GetBanker();
    const int next = table->GetNextChair(banker);
    // The banker, on turn, holds only jokers and gives up: he does not go out twice.
    std::vector<CardId> jokers;
    // Never empty, because the banker was dealt the three bottom jokers.
    for (CardId id : table->HandList(banker))
        if (GetCardSuit(id) == JOKER_SUIT) jokers.push_back(id);
    table->KeepOnly(banker, jokers);
    ASSERT_EQ(table->GetCurrentChair(), banker);
    // The forced flag finishes a chair that still holds cards. It also enters the next chair as
    // second, so the ending is single, where a banker who empties his hand first gets the double
    // one.
    EXPECT_EQ(table->RecordFinisher(banker, true), GE_OVER | GE_SINGLE);
    EXPECT_EQ(table->GetFinishCount(), 2);
    EXPECT_EQ(table->GetFinisher(0), banker);
    EXPECT_EQ(table->GetFinisher(1), next);
    // A chair still holding cards and not forced changes nothing.
    EXPECT_EQ(table->RecordFinisher(next, false), 0u);
    EXPECT_EQ(table->GetFinishCount(), 2);
}

TEST(TableRules, BidsAreBounded)
{
    // A copy, so that the bidding option does not leak into the shared client parameters.
    TableModelParams params = CLIENT_TABLE_MODEL_PARAMS;
    params.Options = 9 | TMO_BIDDING_ROUND;
    CTestTable table(params);
    bool done = false;
    // The round is done once all three chairs have spoken: 150 from chair 0, a pass from chair 1,
    // then 200 from chair 2, which is the highest and makes that chair the banker.
    table.ProcessBid({0, 0, 150}, done);
    EXPECT_FALSE(done);
    table.ProcessBid({1, 1, 0}, done);
    table.ProcessBid({2, 0, 200}, done);
    EXPECT_TRUE(done);
    EXPECT_EQ(table.GetContract(), 200);
    EXPECT_EQ(table.GetBanker(), 2);
    table.ProcessBid({0, 0, 400}, done);
    EXPECT_TRUE(done);
    EXPECT_EQ(table.GetContract(), 400);
    // Far more passes than a round can have: the bid list must stop growing at its capacity
    // instead of writing past its end.
    for (int i = 0; i < 40; ++i) table.ProcessBid({i % 3, 1, 0}, done);
    EXPECT_EQ(table.GetBidCount(), MAX_BIDS);
}

TEST(TableRules, TestDeckOnlyAsAWholePermutationAndWrittenOnlyWhenAsked)
{
    char dir[MAX_PATH];
    // GetTempPathA returns a full path ending in a backslash, so the file name can be appended
    // directly. The profile functions need a full path, as a bare name would go to the Windows
    // directory.
    GetTempPathA(sizeof(dir), dir);
    const std::string path = std::string(dir) + "zelk-test-deck.ini";
    // A file left by an earlier run would spoil the check that nothing is written.
    DeleteFileA(path.c_str());
    CTestTable table;
    std::vector<int> permutation(DECK_CARDS);
    std::iota(permutation.begin(), permutation.end(), 0);
    std::vector<int> original = permutation;

    EXPECT_FALSE(table.ApplyTestDeck(permutation, path, false));
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);  // nothing written
    // With the flag set the file is created, yet the call still reports that no test deck was
    // applied.
    EXPECT_FALSE(table.ApplyTestDeck(permutation, path, true));
    EXPECT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);

    std::vector<int> reversed(original.rbegin(), original.rend());
    auto write = [&](const std::vector<int>& ids) {
        std::string total;
        // Builds text such as 0|1|2|, with a separator after the last number too.
        for (int id : ids) total += std::to_string(id) + "|";
        WritePrivateProfileStringA("Card", "Made", "1", path.c_str());
        WritePrivateProfileStringA("Card", "Total", total.c_str(), path.c_str());
    };
    write(reversed);
    EXPECT_TRUE(table.ApplyTestDeck(permutation, path, false));
    // The ids are taken in file order, first entry to first position.
    EXPECT_EQ(permutation, reversed);

    std::vector<int> repeated = original;
    // Now 6 occurs twice and 5 is missing, while the length and the range are still right; only a
    // check for repeats can refuse this list.
    repeated[5] = 6;
    std::vector<int> shortList(original.begin(), original.end() - 1);
    std::vector<int> outside = original;
    // One above the highest card id, 107.
    outside[0] = 108;
    for (const auto* bad : {&repeated, &shortList, &outside}) {
        write(*bad);
        permutation = original;
        EXPECT_FALSE(table.ApplyTestDeck(permutation, path, true));
        // A refused list must leave the shuffled deck as it was, not partly overwritten.
        EXPECT_EQ(permutation, original);
    }
    DeleteFileA(path.c_str());
}
