/*
 * Keeps one table: it seats players and looker-ons, checks and starts a game, tracks whose turn it
 * is and reports the table's state as flat records. m_Users owns every user that AddPlayer and
 * AddLookerOn accept, while m_Chairs and m_LookerOns hold plain pointers into it, so the pointers
 * must go before their user does. StartGame runs a game's opening through virtual steps that a
 * derived table can replace, and ContinueGame or Reset(false) then clears the per-game state but
 * keeps the seating. Elapsed times are unsigned differences of Now() values, which stay right when
 * the tick count wraps. The shared status word is separate from m_Status and has its own lock.
 */
#include "rules/TableModel.h"

#include "net/PvkUtil.h"
#include "rules/LevelTables.h"

#include <algorithm>
#include <cstring>

// The chair count is forced into 1..MAX_CHAIRS: 0 becomes 1 and 12 becomes 8. Loops over the
// per-chair arrays and the modulo in GetNextChair and GetPrevChair rely on this range.
CTableModel::CTableModel(const TableModelParams& params)
    : m_TableNumber(params.TableNumber),
      m_RoomId(params.RoomId),
      m_LevelScale(params.LevelScale),
      m_ChairCount(std::clamp(params.ChairCount, 1, MAX_CHAIRS)),
      m_Options(params.Options),
      m_Reserved(params.Reserved),
      m_ChairRequestLimit(params.ChairRequestLimit),
      m_Random(MakeTableSeed()),
      m_BonusRandom(0),
      m_SavedChair(-1),
      m_SavedWord(0),
      m_SharedStatus(0)
{
    // During construction a virtual call can't reach a derived class, and the qualified name makes
    // that plain. Now() inside it is likewise this class's own, so a replaced clock has no effect
    // on the first ticks.
    CTableModel::Reset(true);
}

CTableModel::~CTableModel()
{
    // Derived parts are already gone here, so only this layer's reset runs.
    CTableModel::Reset(true);
}

uint32_t CTableModel::Now() const
{
    return GetTickCount();
}

// A full reset clears the users and everything set by the table's owner. With full false, users,
// chair flags, sides, banker, game number, start parameters and counter words survive, and just
// the part after the if block is cleared.
void CTableModel::Reset(bool full)
{
    if (full) {
        // The plain pointers are dropped before m_Users.clear() frees the users they point to.
        for (auto& lookers : m_LookerOns) lookers.clear();
        std::fill(std::begin(m_Chairs), std::end(m_Chairs), nullptr);
        m_Users.clear();
        std::fill(std::begin(m_ChairFlags), std::end(m_ChairFlags), 0);
        std::fill(std::begin(m_ChairFlags2), std::end(m_ChairFlags2), 0);
        m_HostUserId = 0;
        m_HostChanged = false;
        m_AllFlag2 = m_AllSilver = m_AllFlag4000 = false;
        std::fill(std::begin(m_StartExtra), std::end(m_StartExtra), 0);
        std::fill(std::begin(m_StartParams), std::end(m_StartParams), 0);
        m_BaseScore = m_SilverUnit = m_GameNumber = m_Banker = m_CounterWord = m_ContinuedWord = 0;
        std::fill(std::begin(m_Sides), std::end(m_Sides), -1);
        std::fill(std::begin(m_EntryTicks), std::end(m_EntryTicks), 0);
        std::fill(m_Relations.begin(), m_Relations.end(), ChairRelation{});
        // Set by a full reset and by ResetGame, but not by the reset between two games, so it
        // marks the start of a sequence of games.
        m_ResetTick = Now();
    }
    std::memset(m_GameId, 0, sizeof(m_GameId));
    std::fill(std::begin(m_Dice), std::end(m_Dice), 0);
    m_Status = 0;
    m_StatusTime = Now();
    m_CurrentChair = -1;
    m_TurnStartTick = m_TurnAccountTick = m_GameStartTick = 0;
    std::fill(std::begin(m_TurnTimes), std::end(m_TurnTimes), 0);
    // Ready marks end with the game: GetReadyList answers false until the owner sets SEAT_READY
    // for the seats again.
    std::fill(std::begin(m_SeatFlags), std::end(m_SeatFlags), 0);
    m_EndFlags = 0;
    std::fill(std::begin(m_TrickPoints), std::end(m_TrickPoints), 0);
    std::fill(std::begin(m_SecondPoints), std::end(m_SecondPoints), 0);
    std::fill(std::begin(m_RequestCounters), std::end(m_RequestCounters), 0);
    std::fill(std::begin(m_LuckChanges), std::end(m_LuckChanges), 0);
    std::memset(m_Snapshots, 0, sizeof(m_Snapshots));
    ClearSavedResult();
    SetSharedStatus(0);
}

// Restarts the game count without touching the seating. With m_GameNumber at 0, IsFirstGame holds
// again, the per-table limit counts afresh and the next start sets the counter word to 1. The
// players' own GamesAtTable counts go on.
void CTableModel::ResetGame()
{
    m_AllFlag2 = m_AllSilver = m_AllFlag4000 = false;
    std::fill(std::begin(m_StartExtra), std::end(m_StartExtra), 0);
    m_BaseScore = m_SilverUnit = 0;
    std::fill(std::begin(m_StartParams), std::end(m_StartParams), 0);
    m_GameNumber = m_Banker = m_CounterWord = m_ContinuedWord = 0;
    m_Status = 0;
    m_StatusTime = Now();
    m_CurrentChair = -1;
    m_TurnStartTick = m_TurnAccountTick = m_GameStartTick = 0;
    m_EndFlags = 0;
    ClearSavedResult();
    m_ResetTick = Now();
    SetSharedStatus(0);
}

void CTableModel::ClearSavedResult()
{
    m_SavedResult.reset();
    m_SavedChair = -1;
    m_SavedWord = 0;
}

// The user is passed by value, so a refused one is destroyed on return and the caller can't use it
// again.
bool CTableModel::AddPlayer(std::unique_ptr<CTableUser> user, int chair)
{
    if (!user || !IsValidChair(chair) || m_Chairs[chair] != nullptr ||
        m_Users.count(user->UserId) != 0)
        return false;
    user->LookerOn = 0;
    // The plain pointer is taken while user still owns the object; moving the unique_ptr
    // afterwards doesn't move the object, so the pointer stays valid.
    m_Chairs[chair] = user.get();
    // std::move is just a cast here: the key is read before the assignment empties user.
    m_Users[user->UserId] = std::move(user);
    return true;
}

bool CTableModel::AddLookerOn(std::unique_ptr<CTableUser> user, int chair)
{
    if (!user || !IsValidChair(chair) || m_Users.count(user->UserId) != 0) return false;
    // A nonzero LookerOn is what IsLookerOn tests and what keeps IsPlayer false, so 0 is raised to
    // 1 and any other value is kept.
    if (user->LookerOn == 0) user->LookerOn = 1;
    m_LookerOns[chair][user->UserId] = user.get();
    m_Users[user->UserId] = std::move(user);
    return true;
}

bool CTableModel::RemoveLookerOnAt(int userId, int chair)
{
    if (!IsValidChair(chair) || m_LookerOns[chair].count(userId) == 0) return false;
    const auto found = m_Users.find(userId);
    if (found == m_Users.end() || found->second->LookerOn == 0) return false;
    // The key leaves the chair's map before the user is freed, so no pointer to it remains there.
    m_LookerOns[chair].erase(userId);
    m_Users.erase(found);
    return true;
}

bool CTableModel::RemoveLookerOn(int userId)
{
    const auto found = m_Users.find(userId);
    if (found == m_Users.end() || found->second->LookerOn == 0) return false;
    // No looker-on map may keep a pointer to the user once it is freed.
    for (auto& lookers : m_LookerOns) lookers.erase(userId);
    m_Users.erase(found);
    return true;
}

int CTableModel::RemovePlayer(int userId, std::unique_ptr<CTableUser>* kept)
{
    int chair = -1;
    for (int c = 0; c < m_ChairCount; ++c)
        if (m_Chairs[c] != nullptr && m_Chairs[c]->UserId == userId) chair = c;
    if (chair < 0) return -1;
    m_Chairs[chair] = nullptr;
    auto found = m_Users.find(userId);
    // Ownership is taken out before the map entry is erased, because the host handover below still
    // reads the user's group fields.
    std::unique_ptr<CTableUser> user = std::move(found->second);
    m_Users.erase(found);
    // With kept given, the user lives on with the caller and the host fields stay as they are. The
    // chair's values are reset in both cases.
    if (kept != nullptr) {
        *kept = std::move(user);
    } else {
        // Three cases: an empty table has no host; a leaving group host is followed by the first
        // group member in chair order; a leaving host outside a group is followed by another user
        // of the table. The leaver's chair is already null, so the search can't find the leaver.
        if (m_Users.empty()) {
            m_HostUserId = 0;
        } else if (user->InGroup && user->GroupHost == user->UserId) {
            // The first other seated user of the group becomes its host.
            for (int c = 0; c < m_ChairCount; ++c) {
                CTableUser* other = m_Chairs[c];
                if (other == nullptr || other->GroupHost != userId) continue;
                const int host = other->UserId;
                // Every seated member that named the leaver as its host is switched to the new id,
                // including the new host itself.
                for (int k = 0; k < m_ChairCount; ++k)
                    if (m_Chairs[k] != nullptr && m_Chairs[k]->GroupHost == userId)
                        m_Chairs[k]->GroupHost = host;
                m_HostUserId = host;
                m_HostChanged = true;
                break;
            }
        } else if (!user->InGroup && m_HostUserId == userId) {
            // The map is sorted by user id, so this is the lowest remaining id and not the lowest
            // chair: with users 12 and 7 left, 7 becomes host.
            m_HostUserId = m_Users.begin()->first;
            m_HostChanged = true;
        }
        user.reset();
    }
    ResetChair(chair);
    return chair;
}

// Clears pointers and values but frees nothing, since the user objects belong to m_Users.
// RemovePlayer therefore takes the user out of the map before calling it.
void CTableModel::ResetChair(int chair)
{
    if (!IsValidChair(chair)) return;
    m_Chairs[chair] = nullptr;
    m_LookerOns[chair].clear();
    m_Sides[chair] = -1;
    m_ChairFlags[chair] = m_ChairFlags2[chair] = 0;
    m_EntryTicks[chair] = 0;
    m_TurnTimes[chair] = 0;
    m_TrickPoints[chair] = m_SecondPoints[chair] = 0;
    m_RequestCounters[chair] = 0;
}

bool CTableModel::IsPlayer(int userId) const
{
    const auto found = m_Users.find(userId);
    return found != m_Users.end() && found->second->LookerOn == 0;
}

bool CTableModel::IsLookerOn(int userId) const
{
    const auto found = m_Users.find(userId);
    return found != m_Users.end() && found->second->LookerOn != 0;
}

bool CTableModel::IsUserAtChair(int userId, int chair) const
{
    return IsValidChair(chair) && m_Chairs[chair] != nullptr && m_Chairs[chair]->UserId == userId;
}

CTableUser* CTableModel::FindPlayer(int userId) const
{
    // The role test also proves that the id exists, so at() can't throw.
    return IsPlayer(userId) ? m_Users.at(userId).get() : nullptr;
}

CTableUser* CTableModel::FindLookerOn(int userId) const
{
    return IsLookerOn(userId) ? m_Users.at(userId).get() : nullptr;
}

int CTableModel::GetSeatedCount() const
{
    // A seated user with an id of 0 or less isn't counted, although its chair is taken for
    // AddPlayer and StartGame.
    int seated = 0;
    for (int c = 0; c < m_ChairCount; ++c)
        if (m_Chairs[c] != nullptr && m_Chairs[c]->UserId > 0) ++seated;
    return seated;
}

int CTableModel::GetUserValue(int userId) const
{
    const auto found = m_Users.find(userId);
    return found == m_Users.end() ? 0 : found->second->Value;
}

void CTableModel::SetStartExtra(int index, int word)
{
    if (index >= 0 && index < 4) m_StartExtra[index] = word;
}

// These flags outlast both ResetGame and the reset between games; a full reset or ResetChair
// clears them.
void CTableModel::SetChairFlags(int chair, uint32_t first, uint32_t second)
{
    if (!IsValidChair(chair)) return;
    m_ChairFlags[chair] = first;
    m_ChairFlags2[chair] = second;
}

// Replaces the whole word, so a SEAT_MARKED bit set earlier by SetChairFlag is lost unless flags
// contains it.
void CTableModel::SetSeatFlags(int chair, uint32_t flags)
{
    if (IsValidChair(chair)) m_SeatFlags[chair] = flags;
}

int CTableModel::SetChairFlag(int chair)
{
    if (IsValidChair(chair)) m_SeatFlags[chair] |= SEAT_MARKED;
    return chair;
}

void CTableModel::SetEntryTick(int chair, uint32_t tick)
{
    if (IsValidChair(chair)) m_EntryTicks[chair] = tick;
}

bool CTableModel::GetReadyList(ReadyList& out, const LevelTitleMap& titles) const
{
    // All seats are tested before out is written, so a seat that isn't ready leaves out untouched.
    for (int c = 0; c < m_ChairCount; ++c)
        if (!(m_SeatFlags[c] & SEAT_READY)) return false;
    out.ChairCount = m_ChairCount;
    for (int c = 0; c < m_ChairCount; ++c) {
        const CTableUser* user = m_Chairs[c];
        if (user == nullptr) return false;
        ReadyListEntry& entry = out.Entries[c];
        entry.UserId = user->UserId;
        entry.Chair = c;
        entry.Score = user->Score;
        entry.Silver = user->Silver;
        entry.Level = user->Level;
        const auto title = titles.find(user->Level);
        if (title != titles.end()) std::memcpy(entry.Title, title->second.Title, sizeof(entry.Title));
    }
    return true;
}

void CTableModel::FillSnapshot(TableSnapshot& snapshot) const
{
    snapshot.RoomId = m_RoomId;
    snapshot.LevelScale = m_LevelScale;
    snapshot.ChairCount = m_ChairCount;
    snapshot.Options = m_Options;
    snapshot.ChairRequestLimit = m_ChairRequestLimit;
    std::copy(m_ChairFlags, m_ChairFlags + MAX_CHAIRS, snapshot.ChairFlags);
    snapshot.AllChairFlags[0] = m_AllFlag2;
    snapshot.AllChairFlags[1] = m_AllSilver;
    snapshot.AllChairFlags[2] = m_AllFlag4000;
    // Just the first five start parameters are copied, SP_STAKE to SP_ESCAPE_FEE_PERCENT, so the
    // order of the SP_ enum matters here too.
    std::copy(m_StartParams, m_StartParams + 5, snapshot.StartParams);
    snapshot.CounterWord = m_CounterWord;
    snapshot.GameNumber = m_GameNumber;
    snapshot.Banker = m_Banker;
    std::copy(m_Sides, m_Sides + MAX_CHAIRS, snapshot.Sides);
    std::copy(m_Dice, m_Dice + 4, snapshot.Dice);
    snapshot.Status = m_Status;
    snapshot.CurrentChair = m_CurrentChair;
    std::copy(m_TurnTimes, m_TurnTimes + MAX_CHAIRS, snapshot.TurnTimes);
    std::copy(m_SeatFlags, m_SeatFlags + MAX_CHAIRS, snapshot.SeatFlags);
    snapshot.BaseScore = m_BaseScore;
    snapshot.SilverUnit = m_SilverUnit;
    snapshot.EndFlags = m_EndFlags;
    std::copy(m_TrickPoints, m_TrickPoints + MAX_CHAIRS, snapshot.TrickPoints);
    std::copy(m_SecondPoints, m_SecondPoints + MAX_CHAIRS, snapshot.SecondPoints);
    std::copy(m_RequestCounters, m_RequestCounters + MAX_CHAIRS, snapshot.RequestCounters);
    // Without a running turn the field isn't written and keeps the 0 that GetSnapshot put there.
    if (IsValidChair(m_CurrentChair) && m_TurnAccountTick != 0)
        snapshot.TurnMilliseconds = static_cast<int32_t>(Now() - m_TurnAccountTick);
    snapshot.ContinuedWord = m_ContinuedWord;
    snapshot.TitlesHidden = AreTitlesHidden() ? 1 : 0;
}

// bytes must not exceed size. GetSnapshot ensures this by first refusing a size below
// GetSnapshotSize(), and the min keeps the read inside the snapshot.
void CTableModel::CopySnapshot(const TableSnapshot& snapshot, int bytes, void* record, int size)
{
    std::memset(record, 0, size);
    std::memcpy(record, &snapshot, std::min<size_t>(bytes, sizeof(snapshot)));
}

int CTableModel::GetSnapshot(void* record, int size, int, bool) const
{
    if (record == nullptr || size < GetSnapshotSize()) return 0;
    TableSnapshot snapshot{};
    FillSnapshot(snapshot);
    CopySnapshot(snapshot, GetSnapshotSize(), record, size);
    return 1;
}

int CTableModel::GetGameInfo(void* record, int size, int, bool) const
{
    // The required size is 0 at this layer, so any non-null record with a size of 0 or more gives
    // 1. A derived class that raises GetGameInfoSize makes the same test refuse shorter buffers.
    if (record == nullptr || size < GetGameInfoSize()) return 0;
    if (size > 0) std::memset(record, 0, size);
    return 1;
}

int CTableModel::GetGameStart(void* record, int size, int, bool) const
{
    if (record == nullptr || size < GetGameStartSize()) return 0;
    if (size > 0) std::memset(record, 0, size);
    return 1;
}

bool CTableModel::AllChairsHave(uint32_t bits) const
{
    return AllHaveBits(m_ChairFlags, m_ChairCount, bits);
}

bool CTableModel::AnyChairHas(uint32_t bits) const
{
    return AnyHasBits(m_ChairFlags, m_ChairCount, bits);
}

void CTableModel::GetPlayersSilver(int* silver) const
{
    // silver needs room for m_ChairCount values; an empty chair gives 0.
    for (int c = 0; c < m_ChairCount; ++c) silver[c] = m_Chairs[c] ? m_Chairs[c]->Silver : 0;
}

// Seat readiness isn't tested here; GetReadyList answers that. On a refusal chair names the first
// chair that failed the check concerned.
int CTableModel::StartGame(int& chair, const GameStartParams& params)
{
    // Later loops use m_Chairs[c] without a null test, which this loop makes possible.
    for (int c = 0; c < m_ChairCount; ++c) {
        if (m_Chairs[c] == nullptr) {
            chair = c;
            return START_EMPTY_CHAIR;
        }
    }
    // The values must stand in the order of the SP_ enum, because StartParam reads them by that
    // index.
    const int startParams[SP_COUNT] = {
        params.Stake,        params.MinSilver,     params.FeeUnit,    params.EscapeLossCap,
        params.EscapeFeePercent, params.SilverChangeLimit, params.FeeMode, params.FeeAmount,
        params.StakeCap,     params.PlayTimeLimit, params.MinScore,   params.MaxScore,
        params.FeePercent,   params.FeeThreshold,
    };
    // Kept in locals until every check has passed, so a refused start leaves the members of the
    // previous game alone.
    const bool allFlag2 = AllChairsHave(CHF_ALL_2);
    const bool allSilver = AllChairsHave(CHF_SILVER);
    const bool checkSilver = allSilver && !(m_Options & TMO_NO_DEPOSIT_CHECK);
    const int stake = checkSilver ? ComputeStake(params.Stake, startParams, allFlag2) : 0;

    // Every limit is checked before anything is stored or counted.
    for (int c = 0; c < m_ChairCount; ++c) {
        chair = c;
        if (checkSilver && m_Chairs[c]->Silver < params.MinSilver) return START_DEPOSIT_LOW;
    }
    for (int c = 0; c < m_ChairCount; ++c) {
        chair = c;
        if (m_Chairs[c]->Score < params.MinScore) return START_SCORE_LOW;
        if (m_Chairs[c]->Score > params.MaxScore) return START_SCORE_HIGH;
    }
    for (int c = 0; c < m_ChairCount; ++c) {
        chair = c;
        // The game about to start is counted: with a limit of 10, a player with 9 games may start
        // and one with 10 may not.
        if (m_Chairs[c]->GamesAtTable + 1 > params.GamesPerPlayer) return START_PLAYER_LIMIT;
    }
    // The table limit concerns no single chair, hence -1. With GamesPerTable at 20, the start is
    // refused once m_GameNumber is 20.
    chair = -1;
    if (m_GameNumber >= params.GamesPerTable) return START_TABLE_LIMIT;

    m_AllFlag2 = allFlag2;
    m_AllSilver = allSilver;
    m_AllFlag4000 = AllChairsHave(CHF_ALL_4000);
    std::copy(std::begin(startParams), std::end(startParams), m_StartParams);
    // While the unit is 0, SettlesSilver answers false even if every chair carries CHF_SILVER.
    if (checkSilver) m_SilverUnit = stake;
    for (int c = 0; c < m_ChairCount; ++c) ++m_Chairs[c]->GamesAtTable;
    ++m_GameNumber;
    m_GameStartTick = Now();
    m_BaseScore = CalcBaseScore(params.RequestedBaseScore);
    SavePlayerSnapshot();

    // The order matters. The dice and the banker draw from the same generator, so swapping them
    // would change the game a given seed produces. PrepareRound picks the banker that
    // GiveTurnToBanker reads, and MarkFirstGame needs the game number already raised.
    ThrowDice();
    PrepareRound();
    OnAfterDeal();
    BeginPlay();
    GiveTurnToBanker();
    AssignSides();
    MarkFirstGame();
    // From the system's random source, not the table's generator, whose seed may be known.
    PvkMakeRandomId(m_GameId);
    return 1;
}

void CTableModel::ThrowDice()
{
    m_Random.RollTwoDice(m_Dice[0], m_Dice[1]);
    m_Random.RollTwoDice(m_Dice[2], m_Dice[3]);
}

void CTableModel::MarkFirstGame()
{
    // StartGame has already raised the number, so 1 means the first game; later games leave the
    // counter word alone.
    if (m_GameNumber == 1) m_CounterWord = 1;
}

void CTableModel::ContinueGame(const GameResultRecord& record)
{
    // Banker and continued word can be set ahead of Reset(false), because that reset keeps both.
    m_Banker = SelectBankerFor(record);
    OnContinueGame();
    ReadContinueRecord(record);
    m_ContinuedWord = GetRecordWord1(record);
    Reset(false);
}

int CTableModel::ReadContinueRecord(const GameResultRecord&)
{
    return m_CounterWord;
}

void CTableModel::BeginPlay()
{
    SetStatusBits(TS_PLAYING);
}

// TS_PLAYING stays set: storing the same word again just renews m_StatusTime, and IsPlaying stays
// true until the bit is cleared.
uint32_t CTableModel::EndPlay()
{
    SetStatus(m_Status);
    return m_Status;
}

int CTableModel::AssignSides()
{
    // Chairs beyond the chair count get -1, the mark for no side: a table of 3 gives 0, 1, 2 and
    // then five times -1.
    for (int c = 0; c < MAX_CHAIRS; ++c) m_Sides[c] = c < m_ChairCount ? c : -1;
    return m_ChairCount;
}

// Goes through the virtual SetStatus, as ClearStatusBits does, so an override there sees these
// changes and the status time is renewed.
uint32_t CTableModel::SetStatusBits(uint32_t bits)
{
    SetStatus(m_Status | bits);
    return m_Status;
}

uint32_t CTableModel::ClearStatusBits(uint32_t bits)
{
    SetStatus(m_Status & ~bits);
    return m_Status;
}

void CTableModel::SetStatus(uint32_t word)
{
    m_Status = word;
    m_StatusTime = Now();
}

// Success is reported through GetStatusExtra(), 120 at this layer; an override that returned 0
// would look like a refusal.
int CTableModel::GetTableStatus(void* out, int size) const
{
    if (out == nullptr || size < GetTableStatusSize()) return 0;
    std::memset(out, 0, size);
    TableStatus& record = *static_cast<TableStatus*>(out);
    record.TableNumber = m_TableNumber;
    record.RoomId = m_RoomId;
    record.ChairCount = m_ChairCount;
    record.BaseScore = m_BaseScore;
    record.SilverUnit = m_SilverUnit;
    // Entries beyond the chair count keep the 0 from the memset.
    std::copy(m_SeatFlags, m_SeatFlags + m_ChairCount, record.SeatFlags);
    record.GameNumber = m_GameNumber;
    record.StatusExtra = GetStatusExtra();
    return record.StatusExtra;
}

// Closes the old chair's time account and opens the new one: with the account opened at 1000 and
// now at 4500, the old chair gains 3500 ms. Passing -1 ends the turn without starting another.
// Naming the current chair again changes nothing, so a fresh time limit for it needs
// RestartTurnTimer, which moves m_TurnStartTick alone and leaves the account running.
void CTableModel::SetCurrentChair(int chair)
{
    if (chair == m_CurrentChair) return;
    const uint32_t now = Now();
    if (IsValidChair(m_CurrentChair))
        m_TurnTimes[m_CurrentChair] += static_cast<int>(now - m_TurnAccountTick);
    m_CurrentChair = chair;
    m_TurnStartTick = m_TurnAccountTick = now;
}

int CTableModel::GiveTurnToBanker()
{
    SetCurrentChair(m_Banker);
    return m_CurrentChair;
}

// Once the current turn has overrun, a request from another chair is taken as acting for the
// current one. With chair 2 to play and 30 seconds allowed, chair 0 gives 0 at exactly 30000 ms
// and 2 at 30001 ms. The answer can be -1 when no chair has the turn.
int CTableModel::ResolveActingChair(int chair, int seconds) const
{
    const bool expired = Now() - m_TurnStartTick > static_cast<uint32_t>(seconds) * 1000u;
    return chair != m_CurrentChair && expired ? m_CurrentChair : chair;
}

int CTableModel::GetSideCount() const
{
    int sides = 0;
    for (int c = 0; c < m_ChairCount; ++c) {
        if (m_Sides[c] == -1) continue;
        // A side counts at its first chair only: for sides 0, 1, 0, 1 chairs 2 and 3 find their
        // side earlier in the array, so the result is 2.
        if (std::find(m_Sides, m_Sides + c, m_Sides[c]) == m_Sides + c) ++sides;
    }
    return sides;
}

int CTableModel::GetSideSize(int side) const
{
    // Asking for side -1 counts the chairs without a side.
    return static_cast<int>(std::count(m_Sides, m_Sides + m_ChairCount, side));
}

int CTableModel::GetOtherSideSize(int side) const
{
    return static_cast<int>(std::count_if(m_Sides, m_Sides + m_ChairCount,
                                          [side](int s) { return s != -1 && s != side; }));
}

// Walks in play order, which is downwards at this layer, and never tests chair itself. With sides
// 0, 1, 0, 1, chair 0 and side 0, it passes chair 3 and returns 2. The step bound ends the walk
// even if an overridden GetNextChair doesn't come back to chair.
int CTableModel::FindNextOnSide(int chair, int side) const
{
    for (int c = GetNextChair(chair), steps = 1; c != chair && steps < m_ChairCount;
         c = GetNextChair(c), ++steps)
        if (m_Sides[c] == side) return c;
    return -1;
}

// A chair without a side (-1) counts as off the side here, whereas GetOtherSideSize leaves it out.
int CTableModel::FindNextOffSide(int chair, int side) const
{
    for (int c = GetNextChair(chair), steps = 1; c != chair && steps < m_ChairCount;
         c = GetNextChair(c), ++steps)
        if (m_Sides[c] != side) return c;
    return -1;
}

uint32_t CTableModel::GetSharedStatus()
{
    CPvkAutoLock lock(&m_SharedLock);
    return m_SharedStatus;
}

// Both resets come through here to set the word to 0; SetStatus doesn't touch it.
void CTableModel::SetSharedStatus(uint32_t word)
{
    CPvkAutoLock lock(&m_SharedLock);
    m_SharedStatus = word;
}

int CTableModel::CountActivePlayers()
{
    CPvkAutoLock lock(&m_SharedLock);
    int active = 0;
    for (int c = 0; c < m_ChairCount; ++c)
        if (m_Chairs[c] != nullptr && m_Chairs[c]->IsActive()) ++active;
    return active;
}

// With a limit of 3, three calls succeed and the fourth is refused without counting. Reset and
// ResetChair clear the counter, ResetGame doesn't, and a limit of 0 or less refuses every request.
bool CTableModel::CountChairRequest(int chair)
{
    if (!IsValidChair(chair) || m_RequestCounters[chair] >= m_ChairRequestLimit) return false;
    ++m_RequestCounters[chair];
    return true;
}
