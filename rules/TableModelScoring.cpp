// The end of a game in numbers: the generic result, stake, losses, fees, levels, titles,
// result entries and escapes.
#include "rules/TableModel.h"

#include "net/PvkTextField.h"
#include "rules/LevelTables.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Saturates instead of wrapping. Callers form products and sums in long long and pass them through
// here before storing them in int fields, so 3000000000 becomes INT_MAX, not a negative number.
int ClampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// ceil(a × b / c) for non-negative a, b and positive c.
long long CeilMulDiv(long long a, long long b, long long c)
{
    return (a * b + c - 1) / c;
}

}  // namespace

int CTableModel::GetLevelValue(const int* values) const
{
    return LookupLevelValue(values, m_ChairCount, m_LevelScale);
}

int CTableModel::GetDepositFactor(const int* values, int a) const
{
    return GetDepositValue(values, a, m_ChairCount);
}

int CTableModel::SumChairValues(const int* values) const
{
    long long sum = 0;
    for (int c = 0; c < m_ChairCount; ++c) sum += values[c];
    return ClampToInt(sum);
}

// The generic result has no settlement of its own: nothing is read or written, and
// FillGenericResult ignores the return value, so record.Units stays as it was.
int CTableModel::CalcSettlement(const GameResultRecord&, int*) const
{
    return 0;
}

// GE_OVER is tested before the leave bits and wins when both are set. After a normal end the
// banker's side wins; after a leave the sense is reversed and the chairs not on Banker's side win.
// With none of these bits, or an invalid chair or banker, nobody wins.
bool CTableModel::IsWinningChair(const GameResultRecord& record, int chair) const
{
    if (!IsValidChair(chair) || !IsValidChair(record.Banker)) return false;
    const bool bankerSide = record.Sides[chair] == record.Sides[record.Banker];
    if (record.EndFlags & GE_OVER) return bankerSide;
    if (record.EndFlags & (GE_LEAVE | GE_LEAVE_MARKED)) return !bankerSide;
    return false;
}

// A positive request is taken as it stands. Zero or less falls back to the level value of the
// players' scores, where an empty chair counts as score 0.
int CTableModel::CalcBaseScore(int requested) const
{
    if (requested > 0) return requested;
    int scores[MAX_CHAIRS] = {};
    for (int c = 0; c < m_ChairCount; ++c) scores[c] = m_Chairs[c] ? m_Chairs[c]->Score : 0;
    return GetLevelValue(scores);
}

int CTableModel::SettleRewards(const GameResultRecord&, int*, int*) const
{
    return 0;
}

// Multiplies the stake parameter by the deposit factor of the players' silver, then applies the
// cap by fee mode. The caller passes the start parameters and flag, so a stake can be worked out
// for values other than the table's current ones, which CalcStake uses.
int CTableModel::ComputeStake(int stakeParameter, const int* startParams, bool allFlag2) const
{
    int silver[MAX_CHAIRS] = {};
    GetPlayersSilver(silver);
    const int deposit = GetDepositFactor(silver, allFlag2 ? 0 : m_RoomId);
    int stake = ClampToInt(static_cast<long long>(stakeParameter) * deposit);
    const int feeMode = startParams[SP_FEE_MODE];
    const int cap = startParams[SP_STAKE_CAP];
    // In modes 0 and 1 the cap is an upper bound: a stake of 500 with cap 300 becomes 300, a stake
    // of 200 stays.
    if ((feeMode == 0 || feeMode == 1) && cap > 0 && cap < stake) stake = cap;
    // In modes 7 to 9 the cap replaces the stake, even upwards, once the poorest chair holds that
    // much. With stake 500 and cap 800, silver of 900, 1000 and 2000 gives 800; if one chair holds
    // 700 the stake stays 500.
    if (feeMode >= 7 && feeMode <= 9 && cap > 0 &&
        *std::min_element(silver, silver + m_ChairCount) >= cap)
        stake = cap;
    return stake;
}

int CTableModel::CalcStake(int stakeParameter) const
{
    return ComputeStake(stakeParameter, m_StartParams, m_AllFlag2);
}

// Levels follow from the score after the game, so scoresBefore must not yet contain the changes,
// or they would count twice.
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

// In this mode the before-values and user ids come from m_Snapshots instead of the seated players,
// so a result can still be built for a player whose chair has since been emptied.
bool CTableModel::IsSnapshotMode() const
{
    return AnyHasBits(m_ChairFlags2, m_ChairCount, CHF2_SNAPSHOTS);
}

bool CTableModel::IsNotAllSilver() const
{
    return !AllChairsHave(CHF_SILVER);
}

// Looks up record.Levels, so the levels must be final before this runs. A level without an entry,
// or hidden titles, leaves the title field untouched.
void CTableModel::FillLevelTitles(GameResultRecord& record, const LevelTitleMap& titles) const
{
    if (AreTitlesHidden()) return;
    for (int c = 0; c < m_ChairCount; ++c) {
        const auto found = titles.find(record.Levels[c]);
        if (found == titles.end()) continue;
        // The entry's text is 32 bytes: only 15 and the NUL fit, cut between characters.
        char title[sizeof(found->second.Title) + 1] = {};
        // The local buffer is one byte longer than the entry's text and starts zeroed, so the copy
        // ends in a NUL even when the text fills its field completely.
        std::memcpy(title, found->second.Title, sizeof(found->second.Title));
        CopyTextToField(record.Titles[c], RECORD_TITLE_BYTES, title);
    }
}

void CTableModel::FillStake(GameResultRecord& record) const
{
    record.Stake = CalcStake(StartParam(SP_STAKE));
}

// Limits what each loser pays and takes the unpaid part back from the winners. Silver 100, 500,
// 500 with changes -300, +200, +100: the limit is 100, the excess 200, the winners give back 134
// and 67, and the changes end as -100, +66, +33. The returned sum is -1, because rounding up
// favours the table.
int CTableModel::ClampLosses(const int* silver, int* changes) const
{
    long long gains = 0;
    int original[MAX_CHAIRS];
    for (int c = 0; c < m_ChairCount; ++c) {
        // Shares are computed from the gains as they came in. With two losers over the limit, the
        // second excess is then split in the same proportions as the first, although changes has
        // already been reduced.
        original[c] = changes[c];
        if (changes[c] > 0) gains += changes[c];
    }
    // Without TMO_LOSS_AT_OWN_SILVER the poorest chair's silver limits every loser, not just the
    // poorest one. Negative silver counts as 0.
    const int smallest = std::max(*std::min_element(silver, silver + m_ChairCount), 0);
    for (int c = 0; c < m_ChairCount; ++c) {
        const int limit = (m_Options & TMO_LOSS_AT_OWN_SILVER) ? std::max(silver[c], 0) : smallest;
        // Widened before negating, since -INT_MIN does not fit in an int.
        if (changes[c] >= 0 || -static_cast<long long>(changes[c]) <= limit) continue;
        const long long excess = -static_cast<long long>(changes[c]) - limit;
        changes[c] = -limit;
        // With no winner there is nobody to give anything back, and gains is the divisor below.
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

// Takes fees out of changes and books them in fees, returning the total. Modes other than 1 and 6
// charge nothing here. fees must come in zeroed, because mode 1 adds to it and mode 6 leaves
// chairs without a fee alone.
int CTableModel::CalcFees(int* changes, int* fees) const
{
    long long total = 0;
    const int mode = StartParam(SP_FEE_MODE);
    if (mode == 6) {
        const long long unit = StartParam(SP_FEE_UNIT);
        for (int c = 0; c < m_ChairCount; ++c) {
            const long long gain = changes[c];
            if (gain <= 100) continue;
            // The fee is unit for every full hundred gained, times a factor that grows with the
            // gain. Gain 45000 at unit 2: 2 × 450 = 900, factor 64999 / 20000 = 3, fee 2700. The
            // factor reaches 5 at 100000, where the fixed factor of the next line takes over.
            long long fee = unit * (gain / 100);
            if (gain > 10000 && gain <= 100000) fee *= (gain + 19999) / 20000;  // ceil(g × 0.00005)
            if (gain > 100000) fee *= 5;
            // The cap counts in percent of the gain's full hundreds, so it is applied after the
            // factor.
            fee = std::min(fee, GetFeePercentCap() * (gain / 100));
            fees[c] = ClampToInt(fee);
            changes[c] -= fees[c];
            total += fees[c];
        }
    } else if (mode == 1) {
        const int amount = StartParam(SP_FEE_AMOUNT);
        for (int c = 0; c < m_ChairCount; ++c) {
            if (m_Chairs[c] == nullptr) continue;
            // Uses the player's current silver, so the result must not have been applied to the
            // players yet. He pays from what he would hold after the game, at most the amount,
            // which must not be negative for the clamp below.
            const long long after = static_cast<long long>(m_Chairs[c]->Silver) + changes[c];
            const int paid = static_cast<int>(std::clamp<long long>(after, 0, amount));
            // Adds rather than assigns: an earlier chair's shortfall may already have been charged
            // to this chair.
            fees[c] += paid;
            changes[c] -= paid;
            total += paid;
            // What he could not pay comes out of the gains, in chair order.
            int shortfall = amount - paid;
            // With amount 10, a chair left with 4 pays 4 and the first winners cover the other 6.
            // If the gains run out, the rest is not collected and total holds just what was really
            // taken.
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

// Charges fees on the silver held, not on the gains, for modes 7 to 9. silverLeft is what remains
// to lose, which FillGenericResult passes to ClampLosses as the limit.
int CTableModel::CalcFeesByMode(const int* silver, int* silverLeft, int* fees) const
{
    const int mode = StartParam(SP_FEE_MODE);
    const long long percent = StartParam(SP_FEE_PERCENT);
    const int threshold = StartParam(SP_FEE_THRESHOLD);
    // 0 means that no chair holds any silver. Chairs at 0 or below are passed over, so a penniless
    // player does not bring the mode 8 fee down to nothing.
    int smallestPositive = 0;
    for (int c = 0; c < m_ChairCount; ++c)
        if (silver[c] > 0 && (smallestPositive == 0 || silver[c] < smallestPositive))
            smallestPositive = silver[c];
    long long total = 0;
    for (int c = 0; c < m_ChairCount; ++c) {
        long long fee = 0;
        if (mode == 7) fee = StartParam(SP_FEE_AMOUNT);
        // The percent counts in ten-thousandths. At 50 with silver 300 and 1000, mode 8 charges
        // both chairs by the smaller holding, 1.5 rounded up to 2; mode 9 charges each by its own,
        // 2 and 5.
        if (mode == 8 && smallestPositive >= threshold && percent > 0)
            fee = CeilMulDiv(percent, smallestPositive, 10000);
        if (mode == 9 && silver[c] >= threshold && silver[c] > 0 && percent > 0)
            fee = CeilMulDiv(percent, silver[c], 10000);
        // Nobody pays more than he holds, and a chair with negative silver pays nothing, so
        // silverLeft does not drop below zero through a fee.
        fees[c] = static_cast<int>(std::clamp<long long>(fee, 0, std::max(silver[c], 0)));
        silverLeft[c] = silver[c] - fees[c];
        total += fees[c];
    }
    return ClampToInt(total);
}

// Changes already have the fees taken out, so adding totalFee must not give more than 0: silver
// may be lost to rounding but not created. On failure both changes and fees are wiped for every
// chair, and false is returned.
bool CTableModel::CheckZeroSum(int* changes, int* fees, int totalFee) const
{
    long long sum = totalFee;
    for (int c = 0; c < m_ChairCount; ++c) sum += changes[c];
    if (sum <= 0) return true;
    std::fill(changes, changes + m_ChairCount, 0);
    std::fill(fees, fees + m_ChairCount, 0);
    return false;
}

void CTableModel::FillChairScores(GameResultRecord& record) const
{
    for (int c = 0; c < m_ChairCount; ++c) {
        const CTableUser* user = m_Chairs[c];
        record.ScoresBefore[c] = IsSnapshotMode() ? m_Snapshots[c].Score : user ? user->Score : 0;
        record.SilverBefore[c] = IsSnapshotMode() ? m_Snapshots[c].Silver : user ? user->Silver : 0;
    }
}

// Overwrites every chair's snapshot; an empty chair gets a blank one, whose user id 0 makes
// BuildPlayerResults skip it.
void CTableModel::SavePlayerSnapshot()
{
    if (!IsSnapshotMode()) return;
    for (int c = 0; c < m_ChairCount; ++c) {
        const CTableUser* user = m_Chairs[c];
        // The values are matched by position, so they must keep the order of PlayerSnapshot's
        // members.
        m_Snapshots[c] = user ? PlayerSnapshot{user->UserId, static_cast<int>(user->Flags),
                                               user->Value, user->LookerOn, user->Score,
                                               user->Silver, user->Level, user->Value2,
                                               user->GamesAtTable, {}}
                              : PlayerSnapshot{};
    }
}

// Refreshes score and silver alone; the user id and the rest stay from the full snapshot. Unlike
// there, an empty chair keeps its old values.
void CTableModel::SavePlayerSnapshotOf(int chair)
{
    if (!IsSnapshotMode() || !IsValidChair(chair) || m_Chairs[chair] == nullptr) return;
    m_Snapshots[chair].Score = m_Chairs[chair]->Score;
    m_Snapshots[chair].Silver = m_Chairs[chair]->Silver;
}

// Adds to the totals passed in, so they must start at zero or hold earlier results. Silver is left
// alone when the table does not settle it.
void CTableModel::AccumulateResults(const int* pointScores, const int* pointSilver,
                                    int* scoreChanges, int* silverChanges) const
{
    for (int c = 0; c < m_ChairCount; ++c) {
        scoreChanges[c] = ClampToInt(static_cast<long long>(scoreChanges[c]) + pointScores[c]);
        if (SettlesSilver())
            silverChanges[c] = ClampToInt(static_cast<long long>(silverChanges[c]) + pointSilver[c]);
    }
}

int CTableModel::ApplyBonusHook(GameResultRecord& record)
{
    if (IsBonusEnabled()) ApplyLuckBonus(record, record.SilverChanges);
    return 0;
}

// Builds the record in a fixed order: points become changes, the bonus softens losses, then come
// loss limits, fees and the sum check, and last the levels. The record must come in zeroed, since
// changes, fees and EndFlags2 are added to. Returns false when the silver changes had to be wiped.
bool CTableModel::FillGenericResult(GameResultRecord& record, int chair)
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
    FillChairScores(record);
    for (int c = 0; c < m_ChairCount; ++c) {
        record.TrickPoints[c] = m_TrickPoints[c];
        record.SecondPoints[c] = m_SecondPoints[c];
        // Scores and silver both follow from SecondPoints: base 5 with -4 points gives -20.
        // TrickPoints are just recorded.
        record.PointScores[c] = ClampToInt(static_cast<long long>(base) * m_SecondPoints[c]);
        record.PointSilver[c] = ClampToInt(static_cast<long long>(unit) * m_SecondPoints[c]);
    }
    AccumulateResults(record.PointScores, record.PointSilver, record.ScoreChanges,
                      record.SilverChanges);
    CalcSettlement(record, record.Units);
    // Depends on the EndFlags, Banker and Sides filled in above, and answers for the one chair
    // asked about.
    record.Winning = IsWinningChair(record, chair) ? 1 : 0;
    SettleRewards(record, record.ScoreChanges, record.SilverChanges);
    ApplyBonusHook(record);

    bool balanced = true;
    if (SettlesSilver()) {
        int total = 0;
        const int mode = StartParam(SP_FEE_MODE);
        // These modes take the fee first: silver 100 with fee 2 leaves 98 to lose, so a loss of
        // 300 ends as -98 - 2 = -100. The other modes limit the losses first and take their fees
        // from the limited changes.
        if (mode >= 7 && mode <= 9) {
            int left[MAX_CHAIRS] = {};
            total = CalcFeesByMode(record.SilverBefore, left, record.Fees);
            ClampLosses(left, record.SilverChanges);
            for (int c = 0; c < m_ChairCount; ++c) record.SilverChanges[c] -= record.Fees[c];
        } else {
            ClampLosses(record.SilverBefore, record.SilverChanges);
            total = CalcFees(record.SilverChanges, record.Fees);
        }
        balanced = CheckZeroSum(record.SilverChanges, record.Fees, total);
    }
    UpdateLevels(record.ScoresBefore, record.ScoreChanges, record.Levels);
    record.EndFlags2 |= GetExtraResultFlags() | GetExtraResultFlags2();
    return balanced;
}

// Works in a local record, so a null or too small buffer is refused with 0 and left untouched.
// Accepted buffers are cleared over their full size, which leaves zeros behind the copied part.
int CTableModel::WriteGenericResult(void* record, int size, int chair)
{
    if (record == nullptr || size < GetGameResultSize()) return 0;
    GameResultRecord result{};
    FillGenericResult(result, chair);
    std::memset(record, 0, size);
    std::memcpy(record, &result, std::min<size_t>(GetGameResultSize(), sizeof(result)));
    // Zeroed changes are a result too: the record is written either way.
    return 1;
}

int CTableModel::GetGameResult(void* record, int size, int chair)
{
    return WriteGenericResult(record, size, chair);
}

// Score is added to the player's current one, while silver is set from the recorded value before
// the game plus the change. Applying a record twice would therefore count the score twice. Silver
// is held at 0 or above.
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

// Empty chairs are skipped and keep their changes. For the others the level goes back to the
// player's present one, as the computed level included the dropped score change.
void CTableModel::ClearResultScores(GameResultRecord& record) const
{
    for (int c = 0; c < m_ChairCount; ++c) {
        if (m_Chairs[c] == nullptr) continue;
        record.ScoreChanges[c] = 0;
        record.SilverChanges[c] = 0;
        record.Levels[c] = m_Chairs[c]->Level;
    }
}

// With keep the players stay unchanged and the changes are cleared from the record; otherwise the
// result is booked. The buffer is then used as a GameResultRecord and must be able to hold one.
int CTableModel::FinishGame(void* record, int size, int chair, bool keep,
                            const LevelTitleMap& titles)
{
    const int written = GetGameResult(record, size, chair);
    if (written == 0) return 0;
    GameResultRecord& result = *static_cast<GameResultRecord*>(record);
    if (keep)
        ClearResultScores(result);
    else
        ApplyResultToPlayers(result);
    // Has to follow the branch above, since ClearResultScores can still replace the levels the
    // titles are looked up by.
    FillLevelTitles(result, titles);
    FillStake(result);
    return written;
}

// A limit of 0 or less means 60000. The out values are requested before the game number is
// checked, and BuildPlayerResults uses them whatever is returned; above game 10 the answer is
// false.
bool CTableModel::GetPlayTime(int& seconds, int& minutes) const
{
    const int limit = StartParam(SP_PLAY_TIME_LIMIT) > 0 ? StartParam(SP_PLAY_TIME_LIMIT) : 60000;
    const bool valid = GetElapsedTime(m_GameStartTick, Now(), seconds, minutes, limit);
    return valid && m_GameNumber <= 10;
}

// The bound is exclusive: for 5 seconds, 4999 ticks after the start is within and 5000 is not.
// Zero seconds switches the test off.
bool CTableModel::IsWithinSeconds(int seconds) const
{
    return seconds != 0 && Now() - m_GameStartTick < static_cast<uint32_t>(seconds) * 1000u;
}

// Looks at gains alone: a change equal to the limit already counts, a loss of any size does not.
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
    return BuildPlayerResults(record, value, entries, capacity);
}

// Writes entries without gaps in chair order and stops at capacity. Since empty chairs are
// skipped, an entry's index need not be its chair; readers must use entry.Chair.
int CTableModel::BuildPlayerResults(const GameResultRecord& record, int value,
                                    PlayerResultEntry* entries, int capacity) const
{
    int seconds = 0;
    int minutes = 0;
    GetPlayTime(seconds, minutes);
    int count = 0;
    for (int c = 0; c < m_ChairCount && count < capacity; ++c) {
        const int userId = IsSnapshotMode() ? m_Snapshots[c].UserId
                                            : (m_Chairs[c] ? m_Chairs[c]->UserId : 0);
        // In snapshot mode id 0 marks an empty chair. Otherwise the missing player decides, so a
        // seated user with id 0 is still listed.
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
        // Exactly one of the three is set, decided by score; silver has no say in it.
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
        // The user id must still match, so minutes are not credited to someone who has taken the
        // chair since.
        if (IsValidChair(chair) && m_Chairs[chair] != nullptr &&
            m_Chairs[chair]->UserId == entries[i].UserId)
            m_Chairs[chair]->PlayMinutes += entries[i].PlayMinutes;
    }
}

// Returns the loss as zero or a negative number and the fee as its positive share. Amount 20 at
// unit 10 is 200; silver 150 and a cap of 100 bring it to -100, and 5 percent gives fee 5. A cap
// of 0 or less means none, and an empty chair has no silver limit.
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

// Splits amount over the chairs not on this chair's side and returns the leaver's part.
int CTableModel::GetEscapeCompensation(int leaver, int chair, int amount) const
{
    if (chair == leaver || !IsValidChair(chair)) return 0;
    const int side = m_Sides[chair];
    int n = 0;
    for (int c = 0; c < m_ChairCount; ++c)
        if (m_Sides[c] != side) ++n;
    if (n == 0) return 0;  // nobody on another side pays
    int share = amount / n;
    // One payer carries the remainder so that the parts add up: 101 over two chairs is 51 from the
    // one FindNextOffSide names and 50 from the other.
    if (leaver == FindNextOffSide(chair, side)) share += amount % n;
    return share;
}

// The leaver's value is a sum, but the others get a mark: 1 for a chair against him, 0 for one on
// his side.
int CTableModel::GetEscapeShare(int leaver, int chair, int amount) const
{
    if (chair == leaver) return -amount;
    return GetSide(chair) != GetSide(leaver) ? 1 : 0;
}

bool CTableModel::HasChairFlag100000() const
{
    return (m_Options & TMO_FLAG_100000_TEST) != 0 || AnyChairHas(0x100000);
}

// Applies just before the first game is under way, and not at all when m_StartExtra[2] is 0. An
// entry tick of 0 means that no entry time is known, which gives no grace.
bool CTableModel::IsInLeaveGrace(int chair, int seconds) const
{
    if (IsPlaying() || !IsFirstGame() || m_StartExtra[2] == 0 || !IsValidChair(chair)) return false;
    const uint32_t entered = m_EntryTicks[chair];
    return entered != 0 && Now() - entered < static_cast<uint32_t>(seconds) * 1000u;
}

// Keeps its own copy, so the caller's record may go away, and replaces any result saved before.
void CTableModel::SetSavedResult(const GameResultRecord& record, int chair, int word)
{
    m_SavedResult = std::make_unique<GameResultRecord>(record);
    m_SavedChair = chair;
    m_SavedWord = word;
}

// Completes the saved record, overwrites the result fields of the caller's entries and books it to
// the players. Stake, levels and titles are worked out anew here, so they need not be current when
// saved. The record stays saved, so a second call would add the scores again.
bool CTableModel::ApplySavedResult(PlayerResultEntry* entries, int count, const LevelTitleMap& titles)
{
    if (m_SavedResult == nullptr || m_SavedResult->ChairCount != m_ChairCount) return false;
    GameResultRecord& record = *m_SavedResult;
    record.EndFlags2 |= GetExtraResultFlags() | GetExtraResultFlags2();
    FillStake(record);
    UpdateLevels(record.ScoresBefore, record.ScoreChanges, record.Levels);
    FillLevelTitles(record, titles);
    for (int i = 0; i < count; ++i) {
        PlayerResultEntry& entry = entries[i];
        const int c = entry.Chair;
        if (!IsValidChair(c)) continue;
        entry.ScoreBefore = record.ScoresBefore[c];
        entry.SilverBefore = record.SilverBefore[c];
        entry.ScoreChange = record.ScoreChanges[c];
        entry.SilverChange = record.SilverChanges[c];
        entry.Win = record.ScoreChanges[c] > 0;
        entry.Loss = record.ScoreChanges[c] < 0;
        entry.Draw = record.ScoreChanges[c] == 0;
        entry.Level = record.Levels[c];
        std::memcpy(entry.Title, record.Titles[c], sizeof(entry.Title));
        entry.Fee = record.Fees[c];
    }
    ApplyResultToPlayers(record);
    return true;
}

// Fewer than four slots yield the chance alone. The weights add up to 100, so the fourth pair is a
// filler that no draw reaches.
void CTableModel::GetBonusTable(int& chance, int* weights, int* percents, int n) const
{
    chance = 55;
    if (n < 4) return;
    static const int kWeights[4] = {84, 12, 4, 0};
    static const int kPercents[4] = {10, 50, 100, 0};
    std::copy(kWeights, kWeights + 4, weights);
    std::copy(kPercents, kPercents + 4, percents);
}

// Two draws: the first passes 55 times in 100, the second picks the size. 0 to 83 gives back 10
// percent, 84 to 95 gives 50, and 96 to 99 gives the whole loss. A loss of 250 with a second draw
// of 90 returns 125.
int CTableModel::RollBonus(int loss)
{
    if (loss >= 0) return 0;
    int chance = 0;
    int weights[4] = {};
    int percents[4] = {};
    GetBonusTable(chance, weights, percents, 4);
    if (m_BonusRandom.RandomBelow(100) >= chance) return 0;
    // The weights split 0..99 into the ranges of their percents.
    const int draw = m_BonusRandom.RandomBelow(100);
    int percent = 0;
    for (int i = 0, upper = 0; i < 4; ++i) {
        upper += weights[i];
        if (draw < upper) {
            percent = percents[i];
            break;
        }
    }
    if (percent == 0) return 0;
    // Small losses would round to nothing, so at least 1 is given: 10 percent of 5 becomes 1. With
    // percents up to 100 the bonus does not exceed the loss, so a loss cannot turn into a gain.
    const long long given = std::max<long long>(-static_cast<long long>(loss) * percent / 100, 1);
    return ClampToInt(given);
}

void CTableModel::ApplyLuckBonus(GameResultRecord&, int* silverChanges)
{
    m_BonusRandom.Seed(Now());
    for (int c = 0; c < m_ChairCount; ++c) {
        // Cleared before any test, so that GetBonusList does not report a bonus left from an
        // earlier result.
        m_LuckChanges[c] = 0;
        const CTableUser* user = m_Chairs[c];
        if (user == nullptr || !(user->Flags & TUF_LUCK_BONUS) || silverChanges[c] >= 0) continue;
        m_LuckChanges[c] = RollBonus(silverChanges[c]);
        silverChanges[c] += m_LuckChanges[c];
    }
}

// Packs the lucky players at the front of both arrays, which need room for every chair. The number
// listed is not returned and the remaining slots are not written, so the caller should clear the
// arrays first.
bool CTableModel::GetBonusList(int* users, int* amounts) const
{
    if (!IsBonusEnabled()) return false;
    int listed = 0;
    for (int c = 0; c < m_ChairCount; ++c) {
        const CTableUser* user = m_Chairs[c];
        if (user == nullptr || !(user->Flags & TUF_LUCK_BONUS) || m_LuckChanges[c] <= 0) continue;
        users[listed] = user->UserId;
        amounts[listed] = m_LuckChanges[c];
        ++listed;
    }
    return listed > 0;
}
