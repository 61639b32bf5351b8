// The climbing layer: the play on the table, the turn, the finishing order, the wild list and
// the rank and run helpers.
#include "rules/ClimbTableModel.h"

#include "rules/Cards.h"

#include <algorithm>
#include <cstring>

// Builds on the card layer by remembering the last play and its thrower, and steers the turn by
// them. ValidateThrow measures a play against the remembered one, RecordThrow replaces it,
// RecordFinish notes a chair whose hand is empty, and AdvanceAfterThrow moves on until the turn is
// back at the thrower. Because the thrower's chair also decides who gets the table points, these
// must be taken before the play is cleared. The second half folds counts by suit and rank into
// counts by value, on which the group and run tests work.
CClimbTableModel::CClimbTableModel(const TableModelParams& params, const ClimbPlayKinds& kinds)
    : CCardTableModel(params), m_Kinds(kinds)
{
    // During construction a further derived class's Reset cannot run yet, so such a class has to
    // set up its own state.
    CClimbTableModel::Reset(true);
}

void CClimbTableModel::Reset(bool full)
{
    CCardTableModel::Reset(full);
    m_WildIndexes.fill(0);
    m_WildCount = 0;
    ClearPlayOnTable();
    std::fill(std::begin(m_FinishOrder), std::end(m_FinishOrder), -1);
    m_FinishCount = 0;
}

// Only notes the play: the cards stay in the hand until RemoveCards takes them. The list must have
// all 64 slots, since the whole array is copied.
int CClimbTableModel::RecordThrow(int chair, const CardId* cards, uint32_t bits)
{
    m_TableChair = chair;
    m_TableType = bits;
    std::copy(cards, cards + THROW_SLOTS, m_TableCards);
    ++m_ThrowsSinceClear;
    return 1;
}

void CClimbTableModel::ClearPlayOnTable()
{
    m_TableChair = -1;
    m_TableType = 0;
    std::fill(std::begin(m_TableCards), std::end(m_TableCards), NO_CARD);
}

// Unlike ClearTable, this leaves m_ThrowsSinceClear as it is.
int CClimbTableModel::ClearLastThrow()
{
    ClearPlayOnTable();
    return 1;
}

int CClimbTableModel::ClearTable()
{
    ClearPlayOnTable();
    m_ThrowsSinceClear = 0;
    return 1;
}

int CClimbTableModel::OnPass(int)
{
    return 0;
}

bool CClimbTableModel::IsFinished(int chair) const
{
    return std::find(m_FinishOrder, m_FinishOrder + m_FinishCount, chair) !=
           m_FinishOrder + m_FinishCount;
}

int CClimbTableModel::RecordFinish(int chair)
{
    m_EndFlags = 0;
    // The hand must already be empty when this is called, so the thrown cards have to be removed
    // first. A chair already listed is not added again, which keeps its original place.
    if (IsValidChair(chair) && GetHandCount(chair) == 0 && !IsFinished(chair)) AppendFinisher(chair);
    return 0;
}

void CClimbTableModel::BeginPlay()
{
    SetStatusBits(TS_PLAYING | TS_THROWING);
}

uint32_t CClimbTableModel::EndPlay()
{
    // TS_PLAYING stays set; only the throwing and must-beat bits go.
    ClearStatusBits(TS_THROWING | TS_MUST_BEAT);
    ClearPlayOnTable();
    return GetStatus();
}

int CClimbTableModel::GetSnapshot(void* record, int size, int chair, bool noHands) const
{
    if (record == nullptr || size < GetSnapshotSize()) return 0;
    std::memset(record, 0, size);
    TableSnapshot& snapshot = *static_cast<TableSnapshot*>(record);
    FillSnapshot(snapshot);
    FillCardSnapshot(snapshot, chair, noHands);
    snapshot.TableChair = m_TableChair;
    snapshot.TableType = m_TableType;
    std::copy(m_TableCards, m_TableCards + THROW_SLOTS, snapshot.TableCards);
    std::copy(m_FinishOrder, m_FinishOrder + MAX_CHAIRS, snapshot.FinishOrder);
    snapshot.FinishCount = m_FinishCount;
    return 1;
}

int CClimbTableModel::GetGameResult(void* record, int size, int chair)
{
    if (CCardTableModel::GetGameResult(record, size, chair) == 0) return 0;
    GameResultRecord finish{};
    FillFinishResult(finish);
    // The finish fields are built in a zeroed local record and copied as one block, up to but not
    // including Zeros3, so whatever FillFinishResult leaves alone arrives as 0.
    std::memcpy(static_cast<char*>(record) + offsetof(GameResultRecord, FirstOut), &finish.FirstOut,
                offsetof(GameResultRecord, Zeros3) - offsetof(GameResultRecord, FirstOut));
    return 1;
}

// Credits the points to the last thrower. With no play on the table they stay there and 0 is
// returned, so call this before ClearTable or EndPlay forgets the thrower.
int CClimbTableModel::TakeTrickPoints()
{
    if (!IsValidChair(m_TableChair)) return 0;
    const int points = m_TablePoints;
    m_TrickPoints[m_TableChair] += points;
    m_TablePoints = 0;
    return points;
}

int CClimbTableModel::AwardTrickPoints()
{
    TakeTrickPoints();
    return 1;
}

int CClimbTableModel::GetFinisher(int place) const
{
    return place >= 0 && place < m_FinishCount ? m_FinishOrder[place] : -1;
}

void CClimbTableModel::AppendFinisher(int chair)
{
    if (m_FinishCount < MAX_CHAIRS && IsValidChair(chair)) m_FinishOrder[m_FinishCount++] = chair;
}

bool CClimbTableModel::ValidateThrow(int chair, const CardId* cards, uint32_t claimed,
                                     CardId* out) const
{
    // Clearing first means a refused throw leaves an empty list in out. It also means out must not
    // be the same buffer as cards.
    ClearCardList(out, THROW_SLOTS);
    if (!AreCardsInHandN(chair, cards, THROW_SLOTS)) return false;
    PlayDesc desc{};
    // The claim must equal the whole type word; naming just some of several bits is refused.
    if (claimed == 0 || DescribePlay(THROW_SLOTS, cards, desc) != claimed) return false;
    if (GetStatus() & TS_MUST_BEAT) {
        PlayDesc table{};
        DescribePlay(THROW_SLOTS, m_TableCards, table);
        // The play on the table is described afresh from its cards, and an equal play does not
        // beat it.
        if (ComparePlays(THROW_SLOTS, cards, desc, m_TableCards, table) <= 0) return false;
    }
    std::copy(cards, cards + THROW_SLOTS, out);
    return true;
}

// Offers the first card of the hand in deck order as a single. For an empty hand the request holds
// no card, type 0 and count 0, and the answer is false.
bool CClimbTableModel::MakeAutoPlay(ThrowRequest& request) const
{
    ClearCardList(request.Cards, THROW_REQUEST_CARDS);
    const CardId first = GetFirstCardOfHand(request.Head.Chair);
    const bool holds = first != NO_CARD;
    request.Cards[0] = first;
    request.Type = holds ? m_Kinds.Single : 0;
    request.CardCount = holds ? 1 : 0;
    return holds;
}

bool CClimbTableModel::IsThrowTimedOut(int chair) const
{
    return IsTurnTimedOut(chair);
}

int CClimbTableModel::AdvanceAfterThrow(bool& newRound)
{
    newRound = false;
    SetCurrentChair(GetNextChair(GetCurrentChair()));
    // Skips chairs without cards. With turn order 0, 1, 2, 3, thrower 1, current chair 3 and chair
    // 0 empty, the turn passes 0 and stops at 1, which is a new round. The step limit ends the
    // loop when there is no thrower and nobody holds cards.
    for (int steps = 0; steps < m_ChairCount && GetCurrentChair() != m_TableChair; ++steps) {
        if (GetHandCount(GetCurrentChair()) > 0) return GetCurrentChair();
        SetCurrentChair(GetNextChair(GetCurrentChair()));
    }
    if (GetCurrentChair() != m_TableChair) return GetCurrentChair();
    // Back at the last thrower: a new round, led by the next chair holding cards when it is out.
    newRound = true;
    if (GetHandCount(m_TableChair) == 0) {
        const int next = GetNextChairWithCards(m_TableChair);
        if (next >= 0) SetCurrentChair(next);
    }
    return GetCurrentChair();
}

void CClimbTableModel::FillFinishResult(GameResultRecord& record) const
{
    record.FirstOut = GetFinisher(0);
    record.LastHolder = -1;
    // The last holder is settled only when at most one chair is left, for example from the third
    // finisher on with four chairs. Before that, or when every hand is empty, it stays -1.
    if (m_FinishCount < m_ChairCount - 1) return;
    for (int c = 0; c < m_ChairCount; ++c) {
        if (GetHandCount(c) > 0) {
            record.LastHolder = c;
            break;
        }
    }
}

// The indexes are later used unchecked as table positions, so each must lie in 0..63. List each
// one once: CountWildCards would add a repeated index twice.
void CClimbTableModel::SetWildIndexes(const int* indexes, int n)
{
    m_WildIndexes.fill(0);
    m_WildCount = std::clamp(n, 0, COUNT_TABLE_SLOTS);
    std::copy(indexes, indexes + m_WildCount, m_WildIndexes.begin());
}

bool CClimbTableModel::IsWildIndex(int index) const
{
    return std::find(m_WildIndexes.begin(), m_WildIndexes.begin() + m_WildCount, index) !=
           m_WildIndexes.begin() + m_WildCount;
}

int CClimbTableModel::CountWildCards(const CardCountTable& table) const
{
    int count = 0;
    for (int i = 0; i < m_WildCount; ++i) count += table[m_WildIndexes[i]];
    return count;
}

int CClimbTableModel::RemoveWildCards(CardCountTable& table) const
{
    int removed = 0;
    for (int i = 0; i < m_WildCount; ++i) {
        removed += table[m_WildIndexes[i]];
        table[m_WildIndexes[i]] = 0;
    }
    return removed;
}

int CClimbTableModel::GetIndexValue(int index) const
{
    const int rank = index % m_SuitStride;
    // With a stride of 14, index 47 (suit 3, rank 5) gives value 5, while the jokers at 57 and 58
    // give 15 and 16, above every natural rank.
    return index < JOKER_SUIT * m_SuitStride ? rank : m_SuitStride + rank;
}

// Adds to ranks without clearing it, so callers pass a zeroed table. Position 0 of each suit is
// skipped because ranks start at 1.
int CClimbTableModel::MakeRankTable(const CardCountTable& counts, RankCountTable& ranks) const
{
    int cards = 0;
    for (int i = 0; i < m_CountTableSize; ++i) {
        if (i % m_SuitStride == 0 || counts[i] == 0) continue;
        ranks[GetIndexValue(i)] += counts[i];
        cards += counts[i];
    }
    return cards;
}

int CClimbTableModel::GetLowestRank(const RankCountTable& ranks) const
{
    return std::max(FirstUsedRank(ranks), 0);
}

int CClimbTableModel::GetHighestRank(const RankCountTable& ranks) const
{
    for (int v = m_RankTableSize - 1; v > 0; --v)
        if (ranks[v] != 0) return v;
    return 0;
}

// The count must match exactly: a rank held four times is not found when asking for three. 0 means
// no such rank.
int CClimbTableModel::FindHighestRankWithCount(const RankCountTable& ranks, int count) const
{
    for (int v = m_RankTableSize - 1; v > 0; --v)
        if (ranks[v] == count) return v;
    return 0;
}

int CClimbTableModel::FindRankWithCount(const RankCountTable& ranks, int count) const
{
    for (int v = 1; v < m_RankTableSize; ++v)
        if (ranks[v] == count) return v;
    return 0;
}

int CClimbTableModel::GetLowestRankOfCounts(const CardCountTable& counts) const
{
    RankCountTable ranks{};
    MakeRankTable(counts, ranks);
    return GetLowestRank(ranks);
}

// One rank with any other nonzero count spoils the result, so leftover cards are not tolerated.
bool CClimbTableModel::IsUniformGroups(const RankCountTable& ranks, int groups, int size) const
{
    int found = 0;
    for (int v = 1; v < m_RankTableSize; ++v) {
        if (ranks[v] == size)
            ++found;
        else if (ranks[v] != 0)
            return false;
    }
    return found == groups;
}

bool CClimbTableModel::IsGroupRun(const RankCountTable& ranks, int groups, int size,
                                  int& shift) const
{
    shift = 0;
    if (!IsUniformGroups(ranks, groups, size)) return false;
    // A wrapping run takes the top ranks below rank 1: they must continue into rank 1.
    const int top = m_SuitStride - 1;
    // With wrapping on, holding the top rank always means the wrapping path, so a run that ends at
    // the top without rank 1 is refused there.
    if (!(m_Options & TMO_RUN_WRAP) || ranks[top] == 0) return CheckRunRules(ranks, groups, size, false);
    RankCountTable copy = ranks;
    copy[top] = 0;
    shift = -1;
    --groups;
    // At most two ranks are taken off the top. Singles of 12, 13, 1, 2, 3 lose 13 and 12, giving
    // shift -2 and three groups left, and 1, 2, 3 then pass. With 11, 12, 13, 1, 2 the 11 remains
    // and the missing 3 fails the run.
    if (copy[top - 1] != 0) {
        copy[top - 1] = 0;
        shift = -2;
        --groups;
    }
    return CheckRunRules(copy, groups, size, true);
}

bool CClimbTableModel::CheckRunRules(const RankCountTable& ranks, int groups, int size,
                                     bool fromOne) const
{
    // On the wrapping path the top rank has already been zeroed in the copy, so this option acts
    // on plain runs only.
    if ((m_Options & TMO_NO_TOP_IN_RUN) && ranks[m_SuitStride - 1] != 0) return false;
    if (fromOne && ranks[1] != size) return false;
    return FindConsecutive(ranks, groups, size, 1);
}

// Tests only the first stretch found and does not look further on. That suffices after
// IsUniformGroups has shown that there are exactly as many ranks as groups. Value 14 stays empty,
// so no run leads from 13 to the small joker at 15.
bool CClimbTableModel::FindConsecutive(const RankCountTable& ranks, int groups, int size,
                                       int start) const
{
    int first = std::max(start, 0);
    while (first < m_RankTableSize && ranks[first] != size) ++first;
    if (first >= m_RankTableSize) return false;
    for (int i = 1; i < groups; ++i)
        if (first + i >= m_RankTableSize || ranks[first + i] != size) return false;
    return true;
}

// Meant for a table already known to be a run, since the answer of IsGroupRun is ignored; size
// must not be 0. Wrapped runs return their negative shift and so sort below a run from rank 1: 12,
// 13, 1, 2, 3 gives -2, 13, 1, 2 gives -1, and 1, 2, 3 gives 1.
int CClimbTableModel::GetRunStartRank(const RankCountTable& ranks, int size) const
{
    int shift = 0;
    IsGroupRun(ranks, SumRankTable(ranks) / size, size, shift);
    return shift < 0 ? shift : GetLowestRank(ranks);
}

bool CClimbTableModel::IsRunOf(const CardCountTable& table, int groups, int size) const
{
    RankCountTable ranks{};
    MakeRankTable(table, ranks);
    int shift = 0;
    return IsGroupRun(ranks, groups, size, shift);
}

int CClimbTableModel::CompareValues(int a, int b)
{
    return a > b ? 1 : (a < b ? -1 : 0);
}
