// The end of a game in numbers: the generic result, stake, losses, fees, levels, titles,
// result entries and escapes.
#include "rules/TableModel.h"

#include "net/PvkTextField.h"
#include "rules/LevelTables.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Sums and products here are formed in 64 bits and then held at the int limits, so a huge result
// sticks at the limit instead of changing sign.
int ClampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// ceil(a × b / c) for non-negative a, b and positive c.
long long CeilMulDiv(long long a, long long b, long long c)
{
    // Adding c - 1 makes the division round up: 50 × 30 / 90 becomes 1589 / 90 = 17, where plain
    // division gives 16.
    return (a * b + c - 1) / c;
}

}  // namespace

int CTableModel::GetLevelValue(const int* values) const
{
    return LookupLevelValue(values, m_ChairCount, m_LevelScale);
}

// The parameters and the flag come in as arguments, so a stake can be worked out for values that
// are not stored in the table. CalcStake passes the stored ones.
int CTableModel::ComputeStake(int stakeParameter, const int* startParams, bool allFlag2) const
{
    int silver[MAX_CHAIRS] = {};
    GetPlayersSilver(silver);
    const int deposit = GetDepositValue(silver, allFlag2 ? 0 : m_RoomId, m_ChairCount);
    int stake = ClampToInt(static_cast<long long>(stakeParameter) * deposit);
    const int feeMode = startParams[SP_FEE_MODE];
    const int cap = startParams[SP_STAKE_CAP];
    // In these two modes the cap is a ceiling: it can lower the stake but not raise it.
    if ((feeMode == 0 || feeMode == 1) && cap > 0 && cap < stake) stake = cap;
    // Here the cap replaces the stake, even upwards, once the poorest chair holds that much. With
    // a cap of 500 and a stake of 300, silver of 500, 800 and 900 gives 500, while 499, 800 and
    // 900 leaves 300.
    if (feeMode >= 7 && feeMode <= 9 && cap > 0 &&
        *std::min_element(silver, silver + m_ChairCount) >= cap)
        stake = cap;
    return stake;
}

int CTableModel::CalcStake(int stakeParameter) const
{
    return ComputeStake(stakeParameter, m_StartParams, m_AllFlag2);
}

// Levels follow from the score after the game, so the score changes must be final before this
// runs.
void CTableModel::UpdateLevels(const int* scoresBefore, const int* changes, int* levels) const
{
    for (int c = 0; c < m_ChairCount; ++c)
        levels[c] = GetLevelIndex(ClampToInt(static_cast<long long>(scoresBefore[c]) + changes[c]),
                                  m_LevelScale);
}

bool CTableModel::AreTitlesHidden() const
{
    return AnyHasBits(m_ChairFlags2, m_ChairCount, CHF2_NO_TITLES);
}

bool CTableModel::IsSnapshotMode() const
{
    return AnyHasBits(m_ChairFlags2, m_ChairCount, CHF2_SNAPSHOTS);
}

bool CTableModel::IsNotAllSilver() const
{
    return !AllChairsHave(CHF_SILVER);
}

void CTableModel::FillLevelTitles(GameResultRecord& record, const LevelTitleMap& titles) const
{
    if (AreTitlesHidden()) return;
    for (int c = 0; c < m_ChairCount; ++c) {
        const auto found = titles.find(record.Levels[c]);
        if (found == titles.end()) continue;
        // The entry's text is 32 bytes: only 15 and the NUL fit, cut between characters.
        char title[sizeof(found->second.Title) + 1] = {};
        // The map's text may fill all 32 bytes without a NUL. The zeroed extra byte of the local
        // copy ends it.
        std::memcpy(title, found->second.Title, sizeof(found->second.Title));
        CopyTextToField(record.Titles[c], RECORD_TITLE_BYTES, title);
    }
}

void CTableModel::FillStake(GameResultRecord& record) const
{
    record.Stake = CalcStake(StartParam(SP_STAKE));
}

// Limits what a chair can lose and takes the excess back from the winners. Silver of 100, 40 and
// 500 with changes of 60, 30 and -90 gives a limit of 40 and an excess of 50. The winners give
// back 34 and 17, which leaves 26, 13 and -40, a sum of -1. Rounding up means that changes which
// balanced before can lose a unit but not create one.
int CTableModel::ClampLosses(const int* silver, int* changes) const
{
    long long gains = 0;
    int original[MAX_CHAIRS];
    for (int c = 0; c < m_ChairCount; ++c) {
        // Shares are taken from the gains as they came in. With several losers over the limit,
        // gains already reduced for one would distort the split for the next.
        original[c] = changes[c];
        if (changes[c] > 0) gains += changes[c];
    }
    // Without the option the poorest chair sets the limit for the whole table, so a rich loser
    // pays no more than that chair holds. Negative silver counts as 0.
    const int smallest = std::max(*std::min_element(silver, silver + m_ChairCount), 0);
    for (int c = 0; c < m_ChairCount; ++c) {
        const int limit = (m_Options & TMO_LOSS_AT_OWN_SILVER) ? std::max(silver[c], 0) : smallest;
        if (changes[c] >= 0 || -static_cast<long long>(changes[c]) <= limit) continue;
        const long long excess = -static_cast<long long>(changes[c]) - limit;
        changes[c] = -limit;
        // Without gains there is nobody to take from, and the division by gains below would be by
        // zero.
        if (gains == 0) continue;
        // The winners give the excess back in proportion to their gains, rounded up.
        for (int w = 0; w < m_ChairCount; ++w)
            if (original[w] > 0)
                changes[w] = static_cast<int>(
                    std::max<long long>(changes[w] - CeilMulDiv(excess, original[w], gains), 0));
    }
    long long sum = 0;
    for (int c = 0; c < m_ChairCount; ++c) sum += changes[c];
    return ClampToInt(sum);
}

// Takes the fees out of changes and returns their total. Mode 6 charges gains, mode 1 charges a
// fixed amount per seated player, and other modes charge nothing. The fees must come in zeroed:
// mode 6 skips small gains without writing an entry, and mode 1 adds to what is there.
int CTableModel::CalcFees(int* changes, int* fees) const
{
    long long total = 0;
    const int mode = StartParam(SP_FEE_MODE);
    if (mode == 6) {
        const long long unit = StartParam(SP_FEE_UNIT);
        for (int c = 0; c < m_ChairCount; ++c) {
            const long long gain = changes[c];
            if (gain <= 100) continue;
            long long fee = unit * (gain / 100);
            // The factor climbs from 1 just above 10000 to 5 at 100000, where the fixed factor of
            // the next line takes over. A gain of 50000 with unit 1 gives 500 × (69999 / 20000 =
            // 3) = 1500, below the ceiling of 5 × 500 = 2500. With unit 3 it would be 4500 and is
            // cut to 2500.
            if (gain > 10000 && gain <= 100000) fee *= (gain + 19999) / 20000;  // ceil(g × 0.00005)
            if (gain > 100000) fee *= 5;
            fee = std::min(fee, GetFeePercentCap() * (gain / 100));
            fees[c] = ClampToInt(fee);
            changes[c] -= fees[c];
            total += fees[c];
        }
    } else if (mode == 1) {
        const int amount = StartParam(SP_FEE_AMOUNT);
        for (int c = 0; c < m_ChairCount; ++c) {
            if (m_Chairs[c] == nullptr) continue;
            const long long after = static_cast<long long>(m_Chairs[c]->Silver) + changes[c];
            // He pays from what he holds after the game, down to nothing. The amount must not be
            // negative, since clamp needs its bounds in order.
            const int paid = static_cast<int>(std::clamp<long long>(after, 0, amount));
            fees[c] += paid;
            changes[c] -= paid;
            total += paid;
            // What he could not pay comes out of the gains, in chair order.
            int shortfall = amount - paid;
            // With an amount of 10 and 4 in hand, the missing 6 come from the first chairs with a
            // gain and are booked as their fees. If the gains run out, the rest is not charged. A
            // later chair's own payment is then worked out from its reduced change.
            for (int w = 0; w < m_ChairCount && shortfall > 0; ++w) {
                if (changes[w] <= 0) continue;
                const int taken = std::min(changes[w], shortfall);
                changes[w] -= taken;
                fees[w] += taken;
                total += taken;
                shortfall -= taken;
            }
        }
    }
    return ClampToInt(total);
}

// Charges on the silver held before the game, whether a chair won or lost, and leaves changes
// alone. The caller uses silverLeft as the limit for losses and subtracts the fees itself.
int CTableModel::CalcFeesByMode(const int* silver, int* silverLeft, int* fees) const
{
    const int mode = StartParam(SP_FEE_MODE);
    const long long percent = StartParam(SP_FEE_PERCENT);
    const int threshold = StartParam(SP_FEE_THRESHOLD);
    // Zero means that no positive silver was found yet, so broke chairs do not pull the mode 8 fee
    // down to nothing.
    int smallestPositive = 0;
    for (int c = 0; c < m_ChairCount; ++c)
        if (silver[c] > 0 && (smallestPositive == 0 || silver[c] < smallestPositive))
            smallestPositive = silver[c];
    long long total = 0;
    for (int c = 0; c < m_ChairCount; ++c) {
        long long fee = 0;
        if (mode == 7) fee = StartParam(SP_FEE_AMOUNT);
        // Mode 8 charges all chairs the same, based on the poorest one with silver. The percent
        // value counts in ten-thousandths: 50 on 1001 silver is 5.005, rounded up to 6. Mode 9
        // uses the same formula on a chair's own silver.
        if (mode == 8 && smallestPositive >= threshold && percent > 0)
            fee = CeilMulDiv(percent, smallestPositive, 10000);
        if (mode == 9 && silver[c] >= threshold && silver[c] > 0 && percent > 0)
            fee = CeilMulDiv(percent, silver[c], 10000);
        // Nobody pays more than he holds, and a chair with zero or negative silver pays nothing.
        fees[c] = static_cast<int>(std::clamp<long long>(fee, 0, std::max(silver[c], 0)));
        silverLeft[c] = silver[c] - fees[c];
        total += fees[c];
    }
    return ClampToInt(total);
}

// The fees were already taken out of changes, so adding their total back must give zero or less. A
// negative sum is silver lost to rounding and passes.
bool CTableModel::CheckZeroSum(int* changes, int* fees, int totalFee) const
{
    long long sum = totalFee;
    for (int c = 0; c < m_ChairCount; ++c) sum += changes[c];
    if (sum <= 0) return true;
    std::fill(changes, changes + m_ChairCount, 0);
    std::fill(fees, fees + m_ChairCount, 0);
    return false;
}

// Both outputs are set first, so an empty chair outside snapshot mode reads as 0. The chair
// indexes the arrays directly and must be in range.
void CTableModel::GetChairScore(int chair, int& score, int& silver) const
{
    score = silver = 0;
    if (IsSnapshotMode()) {
        score = m_Snapshots[chair].Score;
        silver = m_Snapshots[chair].Silver;
    } else if (m_Chairs[chair] != nullptr) {
        score = m_Chairs[chair]->Score;
        silver = m_Chairs[chair]->Silver;
    }
}

// Must run before results are applied, as GetChairScore hands these values out as the state before
// the game. An empty chair is stored as zeros, and BuildResultEntries later takes the user id 0 as
// empty.
void CTableModel::SavePlayerSnapshot()
{
    if (!IsSnapshotMode()) return;
    for (int c = 0; c < m_ChairCount; ++c) {
        const CTableUser* user = m_Chairs[c];
        m_Snapshots[c] = user ? PlayerSnapshot{user->UserId, static_cast<int>(user->Flags),
                                               user->LookerOn, user->Score, user->Silver,
                                               user->Level, user->GamesAtTable}
                              : PlayerSnapshot{};
    }
}

// The point scores and silver are added to the change fields, so the record must come in with
// those cleared. A false return concerns silver alone: the score changes and the levels made from
// them stand.
bool CTableModel::FillGenericResult(GameResultRecord& record, int chair) const
{
    record.EndFlags = m_EndFlags;
    record.ChairCount = m_ChairCount;
    record.GameNumber = m_GameNumber;
    record.Banker = m_Banker;
    const int base = m_BaseScore;
    const int unit = m_SilverUnit;
    record.BaseScore = base;
    record.SilverUnit = unit;
    for (int c = 0; c < MAX_CHAIRS; ++c) record.Sides[c] = c < m_ChairCount ? m_Sides[c] : -1;
    for (int c = 0; c < m_ChairCount; ++c) {
        record.TrickPoints[c] = m_TrickPoints[c];
        record.SecondPoints[c] = m_SecondPoints[c];
        GetChairScore(c, record.ScoresBefore[c], record.SilverBefore[c]);
        record.PointScores[c] = ClampToInt(static_cast<long long>(base) * m_SecondPoints[c]);
        record.PointSilver[c] = ClampToInt(static_cast<long long>(unit) * m_SecondPoints[c]);
        record.ScoreChanges[c] += record.PointScores[c];
        if (SettlesSilver()) record.SilverChanges[c] += record.PointSilver[c];
    }
    // Sides, points and scores before the game are filled in by now, because this and the two
    // calls after it are handed the record to work from.
    CalcSettlement(record, record.Units);
    record.Winning = IsWinningChair(record, chair) ? 1 : 0;
    SettleRewards(record, record.ScoreChanges, record.SilverChanges);

    bool balanced = true;
    if (SettlesSilver()) {
        int total = 0;
        const int mode = StartParam(SP_FEE_MODE);
        if (mode >= 7 && mode <= 9) {
            int left[MAX_CHAIRS] = {};
            total = CalcFeesByMode(record.SilverBefore, left, record.Fees);
            // The fee is set aside first and the loss is limited to the rest, so both together
            // stay within the silver. With 100 silver and a fee of 10, a change of -150 becomes
            // -90 and then -100 with the fee.
            ClampLosses(left, record.SilverChanges);
            for (int c = 0; c < m_ChairCount; ++c) record.SilverChanges[c] -= record.Fees[c];
        } else {
            // Losses are cut first here, because that also shrinks the gains on which CalcFees
            // charges.
            ClampLosses(record.SilverBefore, record.SilverChanges);
            total = CalcFees(record.SilverChanges, record.Fees);
        }
        balanced = CheckZeroSum(record.SilverChanges, record.Fees, total);
    }
    UpdateLevels(record.ScoresBefore, record.ScoreChanges, record.Levels);
    return balanced;
}

// To be called once per record: score is added to the player's current value, so a second call
// would add it again. Silver is instead set from the record's value before the game plus the
// change, and stops at 0.
void CTableModel::ApplyResultToPlayers(const GameResultRecord& record)
{
    for (int c = 0; c < m_ChairCount; ++c) {
        CTableUser* user = m_Chairs[c];
        if (user == nullptr) continue;
        user->Score = ClampToInt(static_cast<long long>(user->Score) + record.ScoreChanges[c]);
        user->Level = record.Levels[c];
        if (SettlesSilver())
            user->Silver = std::max(
                ClampToInt(static_cast<long long>(record.SilverBefore[c]) + record.SilverChanges[c]), 0);
    }
}

void CTableModel::ClearResultScores(GameResultRecord& record) const
{
    for (int c = 0; c < m_ChairCount; ++c) {
        if (m_Chairs[c] == nullptr) continue;
        record.ScoreChanges[c] = 0;
        record.SilverChanges[c] = 0;
        // The level goes back to the player's present one, since the record's level was computed
        // with the changes just cleared.
        record.Levels[c] = m_Chairs[c]->Level;
    }
}

int CTableModel::FinishGame(void* record, int size, int chair, bool keep,
                            const LevelTitleMap& titles)
{
    const int written = GetGameResult(record, size, chair);
    if (written == 0) return 0;
    // This relies on the bytes written by GetGameResult beginning with a GameResultRecord.
    GameResultRecord& result = *static_cast<GameResultRecord*>(record);
    if (keep)
        ClearResultScores(result);
    else
        ApplyResultToPlayers(result);
    // Titles are looked up by the record's levels, so this has to follow the branch above, which
    // may reset them.
    FillLevelTitles(result, titles);
    FillStake(result);
    return written;
}

// The return value also turns false after the tenth game, though seconds and minutes are still
// handed to GetElapsedTime to fill.
bool CTableModel::GetPlayTime(int& seconds, int& minutes) const
{
    const int limit = StartParam(SP_PLAY_TIME_LIMIT) > 0 ? StartParam(SP_PLAY_TIME_LIMIT) : 60000;
    const bool valid = GetElapsedTime(m_GameStartTick, Now(), seconds, minutes, limit);
    return valid && m_GameNumber <= 10;
}

bool CTableModel::IsWithinSeconds(int seconds) const
{
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFF00 to 0x100 is 512
    // ms. Zero seconds means no window at all.
    return seconds != 0 && Now() - m_GameStartTick < static_cast<uint32_t>(seconds) * 1000u;
}

bool CTableModel::IsSilverChangeOverLimit(const GameResultRecord& record) const
{
    const int limit = StartParam(SP_SILVER_CHANGE_LIMIT);
    if (!(m_Options & TMO_SILVER_LIMIT_TEST) || limit == 0) return false;
    for (int c = 0; c < m_ChairCount; ++c)
        if (record.SilverChanges[c] >= limit) return true;
    return false;
}

int CTableModel::BuildResultEntries(const GameResultRecord& record, int value,
                                    PlayerResultHeader& header, PlayerResultEntry* entries,
                                    int capacity) const
{
    header = PlayerResultHeader{};
    header.ChairCount = m_ChairCount;
    header.TableNumber = m_TableNumber;
    header.Value = value;
    header.Flags = (IsNotAllSilver() ? 0x1u : 0) | (IsSilverChangeOverLimit(record) ? 0x2u : 0);
    header.ResetTick = m_ResetTick;
    int seconds = 0;
    int minutes = 0;
    GetPlayTime(seconds, minutes);
    int count = 0;
    // Entries are packed, so an index in entries is not a chair number; the Chair field tells it.
    // Chairs that no longer fit the capacity are dropped.
    for (int c = 0; c < m_ChairCount && count < capacity; ++c) {
        const int userId = IsSnapshotMode() ? m_Snapshots[c].UserId
                                            : (m_Chairs[c] ? m_Chairs[c]->UserId : 0);
        // In snapshot mode id 0 marks an empty chair. Otherwise the pointer decides, and a seated
        // player with id 0 still gets an entry.
        if (userId == 0 && (IsSnapshotMode() || m_Chairs[c] == nullptr)) continue;
        PlayerResultEntry& entry = entries[count++];
        entry = PlayerResultEntry{};
        entry.UserId = userId;
        entry.TableNumber = m_TableNumber;
        entry.RoomId = m_RoomId;
        entry.Chair = c;
        entry.Value = value;
        entry.BaseScore = record.BaseScore;
        entry.SilverUnit = record.SilverUnit;
        entry.ScoreBefore = record.ScoresBefore[c];
        entry.SilverBefore = record.SilverBefore[c];
        entry.PlayMinutes = minutes;
        entry.PlaySeconds = seconds;
        entry.One = 1;
        // Win, loss and draw follow the score change alone, not silver or the winning side, so
        // after ClearResultScores a seated player's game counts as a draw.
        entry.Win = record.ScoreChanges[c] > 0;
        entry.Loss = record.ScoreChanges[c] < 0;
        entry.Draw = record.ScoreChanges[c] == 0;
        entry.ScoreChange = record.ScoreChanges[c];
        entry.SilverChange = record.SilverChanges[c];
        entry.Level = record.Levels[c];
        std::memcpy(entry.Title, record.Titles[c], sizeof(entry.Title));
        entry.Fee = record.Fees[c];
    }
    return count;
}

void CTableModel::AddChairTotals(const PlayerResultEntry* entries, int count)
{
    for (int i = 0; i < count; ++i) {
        const int chair = entries[i].Chair;
        // The id is compared as well, so the minutes do not go to someone who has since taken the
        // chair.
        if (IsValidChair(chair) && m_Chairs[chair] != nullptr &&
            m_Chairs[chair]->UserId == entries[i].UserId)
            m_Chairs[chair]->PlayMinutes += entries[i].PlayMinutes;
    }
}

// Returns the loss as a negative number and the fee as a positive one. An amount of 20 at unit 50
// is 1000; silver of 800 and a cap of 600 bring it to 600. With a fee percent of 5 the result is
// -600 and the fee 30. A cap of 0 or less sets no limit, and a negative amount costs nothing.
int CTableModel::CalcEscapeLoss(int chair, int amount, int& fee) const
{
    long long loss = static_cast<long long>(amount) * m_SilverUnit;
    if (IsValidChair(chair) && m_Chairs[chair] != nullptr)
        loss = std::min<long long>(loss, std::max(m_Chairs[chair]->Silver, 0));
    const int cap = StartParam(SP_ESCAPE_LOSS_CAP);
    if (cap > 0) loss = std::min<long long>(loss, cap);
    loss = -std::max<long long>(loss, 0);
    fee = ClampToInt(loss * StartParam(SP_ESCAPE_FEE_PERCENT) / -100);
    return ClampToInt(loss);
}

// Divides the amount by the number of chairs on other sides, the possible payers to this chair. If
// two chairs face it and the amount is 101, one leaver brings it 50 and the one FindNextOffSide
// names brings 51, so the two together make up the full amount.
int CTableModel::GetEscapeCompensation(int leaver, int chair, int amount) const
{
    if (chair == leaver || !IsValidChair(chair)) return 0;
    const int side = m_Sides[chair];
    int n = 0;
    for (int c = 0; c < m_ChairCount; ++c)
        if (m_Sides[c] != side) ++n;
    if (n == 0) return 0;  // nobody on another side pays
    int share = amount / n;
    if (leaver == FindNextOffSide(chair, side)) share += amount % n;
    return share;
}
