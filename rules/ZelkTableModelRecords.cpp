// The table-state, game-start and game-end records written from the engine's state.
#include "rules/ZelkTableModel.h"

#include "rules/Cards.h"

#include <algorithm>
#include <cstring>

namespace {

// Empty slots have to read NO_CARD explicitly; the callers' memset only gives them zeros.
void ClearHand(int32_t* hand)
{
    std::fill(hand, hand + RECORD_HAND_SLOTS, NO_CARD);
}

}  // namespace

// The words both the table-state and the game-start record begin with.
template <typename Record>
void CZelkTableModel::FillRecordHead(Record& record) const
{
    // The template compiles only while both record types carry every field named here, so renaming
    // one means changing both.
    record.GameNumber = m_GameNumber;
    record.SilverUnit = m_SilverUnit;
    record.BaseScore = m_BaseScore;
    record.CurrentChair = GetCurrentChair();
    record.Status = GetStatus();
    record.Dealer = m_Dealer;
    record.FirstPlayer = m_FirstPlayer;
    record.TurnSeconds = m_TurnSeconds;
    record.ReportedLimit = m_ReportedLimit;
    record.ReportedRuleValue = m_ReportedRuleValue;
    record.AnyChairFlag4000 = AnyChairHas(CHF_ALL_4000) ? 1 : 0;
    std::copy(m_BottomCards, m_BottomCards + RECORD_BOTTOM_CARDS, record.BottomCards);
}

// Returns 0 with the buffer untouched if it is null or too small. A larger buffer is accepted, and
// its excess bytes are zeroed as well.
int CZelkTableModel::GetGameInfo(void* record, int size, int chair, bool noHands) const
{
    if (record == nullptr || size < GetGameInfoSize()) return 0;
    std::memset(record, 0, size);
    GameInfoRecord& info = *static_cast<GameInfoRecord*>(record);
    FillRecordHead(info);
    // A start tick of 0 stands for no running turn and reports 0. The division drops the
    // remainder: 12500 ticks give 12.
    info.TurnElapsed = m_TurnStartTick != 0 ? static_cast<int32_t>((Now() - m_TurnStartTick) / 1000) : 0;
    info.ThrowsSinceClear = m_ThrowsSinceClear;
    info.TableChair = m_TableChair;
    info.TableType = m_TableType;
    std::copy(m_TableCards, m_TableCards + RECORD_HAND_SLOTS, info.TableCards);
    for (int c = 0; c < ZELK_CHAIRS; ++c) {
        info.HandCounts[c] = GetHandCount(c);
        info.ChairWords[c] = m_ReportedWords[c];
        info.LastScores[c] = m_LastScores[c];
        info.TotalScores[c] = m_TotalScores[c];
        const ChairRecord& entry = m_ChairRecords[c];
        // The braces fill the entry by position, so this order must follow the field order of the
        // record.
        info.Chairs[c] = {entry.Chair, entry.Side, entry.Throws, entry.Rewards, 0, entry.Flags};
    }
    // Both hands are emptied before the early return below, so a caller without a valid chair
    // still gets a complete record.
    ClearHand(info.SecondHand);
    ClearHand(info.OwnHand);
    if (noHands || !IsValidChair(chair)) return 1;
    GetHand(chair, info.OwnHand, RECORD_HAND_SLOTS);
    // A player who has gone out sees the first other non-banker hand: his partner's.
    int partner = 0;
    // With the banker at 0 and the viewer at 1, chair 0 is skipped as banker and 1 as the viewer,
    // which leaves 2.
    for (int c = 0; c < ZELK_CHAIRS; ++c) {
        if (c != chair && c != m_Banker) {
            partner = c;
            break;
        }
    }
    // The viewer's own hand must be empty; as long as he holds a card, SecondHand stays cleared.
    if (GetHandCount(chair) == 0 && GetHandCount(partner) > 0)
        GetHand(partner, info.SecondHand, RECORD_HAND_SLOTS);
    return 1;
}

int CZelkTableModel::GetGameStart(void* record, int size, int chair, bool noHands) const
{
    if (record == nullptr || size < GetGameStartSize()) return 0;
    std::memset(record, 0, size);
    GameStartRecord& start = *static_cast<GameStartRecord*>(record);
    FillRecordHead(start);
    for (int c = 0; c < ZELK_CHAIRS; ++c) start.Sides[c] = m_Sides[c];
    // Nobody receives another player's hidden hand.
    ClearHand(start.OwnHand);
    // SecondHand stays empty for every viewer here, unlike in GetGameInfo.
    ClearHand(start.SecondHand);
    if (!noHands && IsValidChair(chair)) GetHand(chair, start.OwnHand, RECORD_HAND_SLOTS);
    return 1;
}

// Changes the reward tallies and so must run once per game; GetGameResult sees to that through
// m_ResultDone.
void CZelkTableModel::AddEndRewards()
{
    for (int c = 0; c < ZELK_CHAIRS; ++c) {
        CardId hand[HAND_SLOTS];
        GetHand(c, hand, HAND_SLOTS);
        CardCountTable counts{};
        MakeCountTable(hand, HAND_SLOTS, counts);
        RemoveWildCards(counts);
        RankCountTable ranks{};
        MakeRankTable(counts, ranks);
        // Bombs kept in the hand earn rewards too; jokers do not join them.
        for (int value = 0; value <= 14; ++value) {
            if (ranks[value] < BOMB_MIN_CARDS) continue;
            CardId bomb[THROW_SLOTS];
            ClearCardList(bomb, THROW_SLOTS);
            int n = 0;
            // Collects the natural cards of this one value, so that CountRewards classifies them
            // as a play of their own.
            PickCardsOfValue(hand, bomb, THROW_SLOTS, n, value, 0);
            CountRewards(c, bomb, THROW_SLOTS);
        }
    }
    // Has to follow the loop, because CountRewards overwrites Rewards and would wipe out these
    // additions. If the jokers are split, the banker and the marked chair get 1 each. If the
    // banker held them all, he gets 2, unless a four-joker play has already been credited.
    if (!m_BankerHoldsAllJokers) {
        if (IsValidChair(m_Banker)) ++m_ChairRecords[m_Banker].Rewards;
        if (IsValidChair(m_FourthJokerChair)) ++m_ChairRecords[m_FourthJokerChair].Rewards;
    } else if (!m_FourJokerPlay && IsValidChair(m_Banker)) {
        m_ChairRecords[m_Banker].Rewards += 2;
    }
}

// The first successful call settles the game and keeps the result in m_Result; later calls copy
// it. The size check comes first, so a bad buffer does not trigger the settlement.
int CZelkTableModel::GetGameResult(void* record, int size, int chair)
{
    if (record == nullptr || size < GetGameResultSize()) return 0;
    if (!m_ResultDone) {
        GameResultRecord& result = m_Result;
        result = GameResultRecord{};
        for (int c = 0; c < ZELK_CHAIRS; ++c) GetHand(c, result.Hands[c], RECORD_HAND_SLOTS);
        AddEndRewards();
        for (int c = 0; c < ZELK_CHAIRS; ++c) {
            // Read after AddEndRewards, so that bombs left in the hands and the joker rewards are
            // included.
            result.Rewards[c] = m_ChairRecords[c].Rewards;
            result.HalfRewards[c] = m_ChairRecords[c].Rewards / 2;
        }
        FillFinishResult(result);
        FillGenericResult(result, chair);
        for (int c = 0; c < ZELK_CHAIRS; ++c) {
            m_LastScores[c] = result.ScoreChanges[c];
            // The totals accumulate, so running this block for each asking chair would add the
            // same game several times.
            m_TotalScores[c] += result.ScoreChanges[c];
        }
        m_ResultDone = true;
    }
    std::memset(record, 0, size);
    GameResultRecord& out = *static_cast<GameResultRecord*>(record);
    out = m_Result;
    // The stored result was filled for whichever chair asked first, so this field is set again in
    // the copy for the present one.
    out.Winning = IsWinningChair(out, chair) ? 1 : 0;
    return 1;
}
