// This game's table: the deck with its bottom jokers, dealing, the throw check, automatic play,
// the 讨赏 rewards, the finishing order and the settlement.
#include "rules/ZelkTableModel.h"

#include "rules/Cards.h"
#include "rules/LevelTables.h"

#include <algorithm>
#include <climits>

namespace {

// Reward totals are summed in 64 bits and narrowed here, so an oversized result stops at the int
// limit instead of wrapping to the opposite sign.
int ClampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

// Game number 1 draws the banker at random; in any other game the value already in m_Banker
// stands.
int CZelkTableModel::SelectBanker()
{
    return m_GameNumber == 1 ? m_Random.RandomBelow(m_ChairCount) : m_Banker;
}

// A card without an index fails at once. After that each index that is not a multiple of
// m_SuitStride must occur exactly m_DeckCount times, so a missing card and a doubled one both
// fail.
bool CZelkTableModel::CheckDeck() const
{
    CardCountTable counts{};
    for (const CardRecord& card : m_Deck) {
        const int index = GetCardIndex(card.Id);
        if (index < 0) return false;
        ++counts[index];
    }
    for (int i = 0; i < m_CountTableSize; ++i)
        if (i % m_SuitStride != 0 && counts[i] != m_DeckCount) return false;
    return true;
}

// When the record names no valid first finisher, the current dealer stands in. Dealer and first
// player are both chosen through this method, so for one record and one dealer they are the same
// chair.
int CZelkTableModel::FirstOutOf(const GameResultRecord& record) const
{
    return IsValidChair(record.FirstOut) ? record.FirstOut : m_Dealer;
}

int CZelkTableModel::SelectDealerFrom(const GameResultRecord& record)
{
    return FirstOutOf(record);
}

int CZelkTableModel::SelectFirstPlayerFrom(const GameResultRecord& record)
{
    return FirstOutOf(record);
}

int CZelkTableModel::GetCardsPerChair() const
{
    // Counts the cards of all set-aside groups from the member array itself, so resizing the array
    // also changes the hand size.
    constexpr int setAside = static_cast<int>(sizeof(m_SetAside) / sizeof(m_SetAside[0][0]));
    return (m_DeckSize - m_BottomCardCount - setAside) / m_ChairCount;
}

int CZelkTableModel::GetListPoints(const CardId*) const
{
    return 0;
}

// Takes the permutation by value, so the swaps do not reach the caller's copy.
void CZelkTableModel::LoadDeck(std::vector<int> permutation)
{
    const auto isJoker = [this](int id) { return GetCardSuit(id) == JOKER_SUIT; };
    const int bottom = static_cast<int>(permutation.size()) - m_BottomCardCount;
    // The bottom positions always hold jokers: each other card there swaps with the first
    // joker of the positions before them.
    for (int p = static_cast<int>(permutation.size()) - 1; p >= bottom && p >= 0; --p) {
        if (isJoker(permutation[p])) continue;
        // The search stops before the bottom positions, so a joker already lying there is not
        // pulled out again. With 10 cards and 3 at the bottom, a natural card at 8 swaps with the
        // first joker among 0 to 6; if there is none, it stays.
        const auto joker = std::find_if(permutation.begin(), permutation.begin() + bottom, isJoker);
        if (joker != permutation.begin() + bottom) std::swap(permutation[p], *joker);
    }
    m_Deck.clear();
    AppendDeckRecords(permutation);
}

int CZelkTableModel::Deal()
{
    // Two set-aside groups after the hands, then the bottom cards; none of them dealt yet.
    int position = DealRounds();
    // Continues from the position DealRounds returned. These cards are only noted here;
    // OnAfterDeal hands them out, and GiveCards needs them still in the deck state by then.
    for (auto& group : m_SetAside)
        for (CardId& card : group) card = GetCardAt(position++ % m_DeckSize);
    TakeBottomCards(position);
    return m_BottomCardCount;
}

int CZelkTableModel::CountJokers(int chair) const
{
    const CardCountTable* hand = GetHandTable(chair);
    return hand ? CountWildCards(*hand) : 0;
}

// Hands out what Deal held back: the bottom cards to the banker, then one set-aside group to each
// of the chairs following him.
int CZelkTableModel::OnAfterDeal()
{
    GiveCards(m_Banker, m_BottomCards, m_BottomCardCount);
    int chair = m_Banker;
    for (const auto& group : m_SetAside) {
        chair = GetNextChair(chair);
        // The literal 3 has to agree with the length of a set-aside group. The group is given
        // before the jokers are counted, so a joker inside it counts.
        GiveCards(chair, group, 3);
        // Exactly one joker marks the chair; if both chairs hold one, the later chair replaces the
        // earlier. AddEndRewards pays the marked chair.
        if (CountJokers(chair) == 1) m_FourthJokerChair = chair;
    }
    // Compares with two jokers per pack, so with two packs the banker needs four. The count must
    // follow the handing out of the bottom cards.
    m_BankerHoldsAllJokers = CountJokers(m_Banker) == 2 * m_DeckCount;
    return 1;
}

void CZelkTableModel::GiveCards(int chair, const CardId* list, int n)
{
    if (!IsValidChair(chair)) return;
    for (int i = 0; i < n; ++i) {
        const int position = FindCard(list[i]);
        // Skips a card that is unknown or no longer in the deck, so a card that has already been
        // dealt is not moved to a second hand.
        if (position >= 0 && m_Deck[position].State == CARD_IN_DECK) DealCardAt(position, chair);
    }
}

// Counts one throw per call, however many cards leave the hand.
void CZelkTableModel::RemoveCards(int chair, const CardId* list)
{
    if (!IsValidChair(chair)) return;
    CClimbTableModel::RemoveCards(chair, list);
    ++m_ChairRecords[chair].Throws;
}

void CZelkTableModel::SetChairFlagWord(int chair, int flag)
{
    if (IsValidChair(chair)) m_ChairRecords[chair].Flags = flag;
}

// A non-zero flag word from SetChairFlagWord makes the turn count as timed out at once, whatever
// the base class says about the clock.
bool CZelkTableModel::IsTurnTimedOut(int chair) const
{
    return CClimbTableModel::IsTurnTimedOut(chair) ||
           (IsValidChair(chair) && m_ChairRecords[chair].Flags != 0);
}

bool CZelkTableModel::ValidateThrow(int chair, const CardId* cards, uint32_t claimed,
                                    CardId* out) const
{
    // Cleared before any check, so a refused throw leaves an empty list. Because cards is read
    // afterwards, out must be a different array.
    ClearCardList(out, THROW_SLOTS);
    if (claimed == 0 || !AreCardsInHandN(chair, cards, THROW_SLOTS)) return false;
    PlayDesc desc{};
    if (claimed & (CT_TRIPLE_WITH_ONE | CT_TRIPLE)) {
        // Only a leader's whole hand of three or four cards.
        if (GetStatus() & TS_MUST_BEAT) return false;
        const uint32_t found = Classify(THROW_SLOTS, cards, desc, true);
        // Every claimed bit must have been found: a claim of binary 0110 against a finding of 0010
        // leaves 0100 and is refused.
        if ((claimed & ~found) != 0 || !IsTripleForm(THROW_SLOTS, cards)) return false;
        const int held = GetHandCount(chair);
        CardCountTable thrown{};
        MakeCountTable(cards, THROW_SLOTS, thrown);
        // Comparing whole count tables proves that the throw is the entire hand, not just that its
        // cards are held.
        if ((held != 3 && held != 4) || thrown != m_Hands[chair]) return false;
    } else {
        const uint32_t found = Classify(THROW_SLOTS, cards, desc, false);
        if (found == 0 || (claimed & ~found) != 0) return false;
        if (GetStatus() & TS_MUST_BEAT) {
            // The claimed bits, not all the bits found, are measured against the table. Anything
            // but a positive result refuses the throw, so mismatched kinds (-2) fail as a lower
            // play does.
            PlayDesc play{claimed, 0, 0, {}};
            PlayDesc table{m_TableType, 0, 0, {}};
            if (ComparePlays(THROW_SLOTS, cards, play, m_TableCards, table) <= 0) return false;
        }
    }
    std::copy(cards, cards + THROW_SLOTS, out);
    return true;
}

// Must read m_TableType and the status before the base class records the new play.
int CZelkTableModel::RecordThrow(int chair, const CardId* cards, uint32_t bits)
{
    // The table keeps one reading, as several would leave a play that only a bomb beats: the
    // bomb; else, on a play it had to beat, the kind that beats it (a triple with pair beats
    // the last-cards triples); else the lowest bit.
    uint32_t recorded = bits & (~bits + 1);
    const uint32_t beating = (m_TableType & (CT_TRIPLE | CT_TRIPLE_WITH_ONE)) ? CT_TRIPLE_WITH_PAIR
                                                                           : m_TableType;
    // The last test requires beating to be a single bit; with several bits on the table the lowest
    // bit of the new play stays. Bits 0110 record 0010 by default, but 0100 if that is the kind to
    // beat. The bomb test comes last because it overrides both.
    if ((GetStatus() & TS_MUST_BEAT) && (bits & beating) && (beating & (beating - 1)) == 0)
        recorded = beating;
    if (bits & CT_BOMB) recorded = CT_BOMB;
    return CClimbTableModel::RecordThrow(chair, cards, recorded);
}

// Chooses from the hand alone and does not look at the play on the table, so the result is not
// checked against it.
bool CZelkTableModel::MakeAutoPlay(ThrowRequest& request) const
{
    const int chair = request.Head.Chair;
    ClearCardList(request.Cards, THROW_REQUEST_CARDS);
    request.Type = 0;
    request.CardCount = 0;
    CardId hand[HAND_SLOTS];
    const int held = GetHand(chair, hand, HAND_SLOTS);
    CardCountTable counts{};
    MakeCountTable(hand, HAND_SLOTS, counts);
    RankCountTable naturals{};
    CardCountTable withoutJokers = counts;
    const int jokers = RemoveWildCards(withoutJokers);
    MakeRankTable(withoutJokers, naturals);

    int count = 0;
    // With jokers and one natural rank the whole hand goes out together: two fives and a joker
    // become a three-card play. In other hands the loop below stops after one card of the lowest
    // natural rank, and picks nothing when lowest is 0.
    if (jokers > 0 && CountDistinctRanks(naturals) == 1) {
        std::copy(hand, hand + held, request.Cards);
        count = held;
    } else {
        const int lowest = GetLowestRank(naturals);
        for (int i = 0; i < held && count == 0; ++i)
            if (lowest != 0 && GetCardValue(hand[i]) == lowest) request.Cards[count++] = hand[i];
    }
    // A whole hand of three or four cards may be a triple form, which a leader may play.
    const bool wholeHandTriple = count == held && (held == 3 || held == 4);
    PlayDesc desc{};
    request.Type = Classify(THROW_REQUEST_CARDS, request.Cards, desc, wholeHandTriple);
    request.CardCount = static_cast<uint32_t>(count);
    return request.Type != 0;
}

int CZelkTableModel::GetRewardCount(int chair) const
{
    return IsValidChair(chair) ? m_ChairRecords[chair].Rewards : 0;
}

int CZelkTableModel::GetThrowCount(int chair) const
{
    return IsValidChair(chair) ? m_ChairRecords[chair].Throws : 0;
}

// Adds one play to the chair's running tallies, then works out the rewards afresh from all
// tallies. The result replaces the Rewards field, so anything added to that field directly is lost
// at the next call.
int CZelkTableModel::CountRewards(int chair, const CardId* cards, int n)
{
    if (!IsValidChair(chair)) return 0;
    PlayDesc desc{};
    const uint32_t type = Classify(n, cards, desc, false);
    const uint32_t alongside = CT_STRAIGHT | CT_PAIR | CT_TRIPLE | CT_SINGLE | CT_PAIR_RUN |
                               CT_TRIPLE_WITH_ONE | CT_TRIPLE_WITH_PAIR;
    const uint32_t other = type & ~CT_BOMB;
    // Besides the bomb bit at most one further kind may be set, and it must be in the list above;
    // otherwise nothing is tallied.
    if (!(type & CT_BOMB) || (other & ~alongside) != 0 || (other & (other - 1)) != 0) return 0;

    int jokers = 0;
    int naturals = 0;
    int evenSuits = 0;
    for (int i = 0; i < n; ++i) {
        const int suit = GetCardSuit(cards[i]);
        if (suit < 0) continue;
        if (suit == JOKER_SUIT) {
            ++jokers;
        } else {
            ++naturals;
            if (suit % 2 == 0) ++evenSuits;
        }
    }
    // Four natural cards of one colour: 方块 and 红心, or 梅花 and 黑桃.
    const bool sameColour = evenSuits == 4 || naturals - evenSuits == 4;
    int* a = m_RewardsA[chair];
    int* b = m_RewardsB[chair];
    if (jokers == 4) {
        ++a[FOUR_JOKERS];
        m_FourJokerPlay = true;
    }
    // The a tallies overlap while b keeps exact sizes: a bomb with five natural cards raises A456,
    // A56 and b[1], but not A6.
    if (naturals >= 4 && naturals <= 6) {
        ++a[A456];
        if (naturals >= 5) ++a[A56];
        if (naturals == 6) ++a[A6];
        ++b[naturals - 4];
        if (sameColour) ++a[SAME_COLOUR];
    }
    if (naturals == 7) ++a[A7], ++b[3];
    if (naturals == 8) ++a[A8], ++b[4];

    const int n4 = b[0], n5 = b[1], n6 = b[2], n7 = b[3], n8 = b[4];
    const int all = a[A456], large = a[A56], s = a[SAME_COLOUR];
    int rewards = 0;
    // The first matching case decides. Three four-card bombs and one of five give all = 4, hence
    // 4/4 + 0 + 1 = 2 plus s; three four-card bombs alone match no case and give 0.
    if (n4 >= 1 && all >= 4)
        rewards = all / 4 + all % 4 + n5 + 2 * n6 + 5 * n7 + 10 * n8 + s;
    else if (n5 >= 1 && large >= 2)
        rewards = large / 2 + large % 2 + n6 + 5 * n7 + 10 * n8 + s;
    else if (n6 >= 1)
        rewards = (n7 + 2 * n8) * 5 + s + a[A6];
    else if (n7 >= 1)
        rewards = 5 * n7;
    else if (n8 >= 1)
        rewards = 10 * n8;
    // Each four-joker play adds 2 on top, whichever case applied.
    m_ChairRecords[chair].Rewards = rewards + 2 * a[FOUR_JOKERS];
    return m_ChairRecords[chair].Rewards;
}

// Returns 0 while the game goes on. A chair still holding cards is refused unless forced, and a
// chair already in the order is not entered twice.
uint32_t CZelkTableModel::RecordFinisher(int chair, bool forced)
{
    m_EndFlags = 0;
    if (!IsValidChair(chair) || (GetHandCount(chair) > 0 && !forced)) return m_EndFlags;
    if (IsFinished(chair)) return m_EndFlags;
    AppendFinisher(chair);
    if (forced && m_FinishCount == 1) {
        // A forced give-up ends the game: the chair whose turn it is goes out second, or,
        // when the chair that gave up has the turn, the next chair holding cards.
        int second = GetCurrentChair();
        if (second == chair || !IsValidChair(second)) second = GetNextChairWithCards(chair);
        AppendFinisher(second);
    }
    if (m_FinishCount == 1 && m_FinishOrder[0] == m_Banker) {
        m_EndFlags = GE_OVER | GE_DOUBLE;
    } else if (m_FinishCount == 2) {
        // Testing chair as well covers a banker who gives up: he stands first in the order, but a
        // second chair has been appended, so the count is 2 and the game ends single.
        if (chair == m_Banker || m_FinishOrder[1] == m_Banker)
            m_EndFlags = GE_OVER | GE_SINGLE;
        else if (m_FinishOrder[0] != m_Banker)
            m_EndFlags = GE_OVER | GE_DOUBLE;
    }
    return m_EndFlags;
}

int CZelkTableModel::CalcSettlement(const GameResultRecord& record, int* units) const
{
    const int u = (record.EndFlags & GE_DOUBLE) ? 2 : 1;
    // The count of 1 matters: a banker who was forced out first has a second finisher behind him
    // and is settled as the loser.
    const bool bankerWins = m_FinishCount == 1 && m_FinishOrder[0] == m_Banker;
    for (int c = 0; c < m_ChairCount; ++c) units[c] = bankerWins ? -u : u;
    // The banker already holds one share from the loop. With u = 2 a win gives him -2 + 6 = 4 and
    // each other chair -2, which balances at three chairs.
    if (IsValidChair(m_Banker)) units[m_Banker] += bankerWins ? 3 * u : -3 * u;
    return 0;
}

bool CZelkTableModel::IsWinningChair(const GameResultRecord&, int chair) const
{
    return chair == m_Banker;
}

int CZelkTableModel::CalcBaseScore(int requested) const
{
    if (requested > 0) return requested;
    int scores[MAX_CHAIRS] = {};
    // An empty seat enters the level lookup with a score of 0.
    for (int c = 0; c < m_ChairCount; ++c) scores[c] = m_Chairs[c] ? m_Chairs[c]->Score : 0;
    return 10 * GetLevelValue(scores);
}

// Needs m_Banker to be settled first. The side is stored twice, for the rules and for the chair
// records, and the two must agree.
int CZelkTableModel::AssignSides()
{
    for (int c = 0; c < m_ChairCount; ++c) {
        m_Sides[c] = c == m_Banker ? 0 : 1;
        m_ChairRecords[c].Side = m_Sides[c];
    }
    return 2;
}

int CZelkTableModel::SettleRewards(const GameResultRecord& record, int* scoreChanges,
                                   int* silverChanges) const
{
    // Leaves before anything is written, so both output arrays keep the caller's values.
    if (record.EndFlags & GE_NO_REWARD) return 0;
    const long long base = record.BaseScore;
    const long long unit = record.SilverUnit;
    long long scores[ZELK_CHAIRS] = {};
    long long silver[ZELK_CHAIRS] = {};
    for (int c = 0; c < ZELK_CHAIRS; ++c) {
        scores[c] = record.Units[c] * base;
        silver[c] = record.Units[c] * unit;
    }
    // Each reward earns its holder one base score from the table and costs every other chair
    // half of it; in silver it costs its holder one unit and pays every other chair half a unit.
    for (int a = 0; a < ZELK_CHAIRS; ++a) {
        const long long rewards = m_ChairRecords[a].Rewards;
        scores[a] += rewards * base;
        silver[a] -= rewards * unit;
        for (int j = 0; j < ZELK_CHAIRS; ++j) {
            if (j == a) continue;
            // With a base of 10 and 3 rewards the holder gains 30 and every other chair loses 15.
            scores[j] += -(base / 2) * rewards;
            silver[j] += (unit / 2) * rewards;
        }
    }
    for (int c = 0; c < ZELK_CHAIRS; ++c) {
        // A zero base or unit leaves that array as the caller filled it.
        if (base != 0) scoreChanges[c] = ClampToInt(scores[c]);
        if (unit != 0) silverChanges[c] = ClampToInt(silver[c]);
    }
    return 0;
}

// The leaver pays the amount, chairs on his side get nothing and the others half each: for 100, a
// leaving banker gives -100 for himself and 50 for each opponent.
int CZelkTableModel::GetEscapeShare(int leaver, int chair, int amount) const
{
    if (chair == leaver) return -amount;
    return GetSide(chair) == GetSide(leaver) ? 0 : amount / 2;
}
