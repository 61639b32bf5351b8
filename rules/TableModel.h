#pragma once
// The game-independent base of the rules engine: one table with its chairs, players and
// looker-ons, the status word, the turn, the start checks of a game, sides, end flags and the
// settlement machinery (scoring, fees, levels, escapes).
#include "net/PvkLock.h"
#include "rules/TableModelParams.h"
#include "rules/TableRandom.h"
#include "rules/TableSnapshot.h"
#include "rules/TableUser.h"
#include "rules/LevelTables.h"
#include "rules/protocol/ZelkRecords.h"
#include "rules/protocol/TableStatusBits.h"
#include "rules/protocol/WireUserRecord.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

constexpr int MAX_CHAIRS = 8;

// Option bits read by this layer.
constexpr uint32_t TMO_NO_DEPOSIT_CHECK = 0x400000;
constexpr uint32_t TMO_FLAG_100000_TEST = 0x1000000;
constexpr uint32_t TMO_SILVER_LIMIT_TEST = 0x2000000;
constexpr uint32_t TMO_LOSS_AT_OWN_SILVER = 0x4000000;

// First flag word bits of a chair (set by the table's owner).
constexpr uint32_t CHF_ALL_2 = 0x2;
constexpr uint32_t CHF_SILVER = 0x4;  // silver is checked and settled
constexpr uint32_t CHF_ALL_4000 = 0x4000;
// Second flag word bits.
constexpr uint32_t CHF2_NO_TITLES = 0x1;
constexpr uint32_t CHF2_SNAPSHOTS = 0x8000000;
// Seat flag word bits.
constexpr uint32_t SEAT_READY = 0x1;
constexpr uint32_t SEAT_MARKED = 0x2;

// Codes of a refused start.
constexpr int START_EMPTY_CHAIR = -10010;
constexpr int START_DEPOSIT_LOW = -10001;
constexpr int START_SCORE_LOW = -10100;
constexpr int START_SCORE_HIGH = -10200;
constexpr int START_PLAYER_LIMIT = -10300;
constexpr int START_TABLE_LIMIT = -10400;

// The values a game starts with.
struct GameStartParams {
    int Stake;               // stake parameter
    int MinSilver;
    int FeeUnit;
    int EscapeLossCap;
    int EscapeFeePercent;
    int SilverChangeLimit;
    int FeeMode;
    int FeeAmount;
    int StakeCap;
    int PlayTimeLimit;       // seconds; 60000 when not positive
    int MinScore;
    int MaxScore;
    int FeePercent;
    int FeeThreshold;
    int RequestedBaseScore;
    int GamesPerPlayer;
    int GamesPerTable;
};

// A level number's title (at most 15 bytes fit a result record's title field).
struct LevelTitleEntry {
    int32_t Word;
    char Title[32];
};
using LevelTitleMap = std::map<int, LevelTitleEntry>;

#pragma pack(push, 1)
// The table's status record.
struct TableStatus {
    int32_t TableNumber;
    int32_t RoomId;
    int32_t ChairCount;
    int32_t BaseScore;
    int32_t SilverUnit;
    uint32_t SeatFlags[MAX_CHAIRS];
    int32_t GameNumber;
    int32_t StatusExtra;
    int32_t Zeros[7];
};
// The players of a table whose seats are all ready.
struct ReadyListEntry {
    int32_t UserId;
    int32_t Chair;
    int32_t Score;
    int32_t Silver;
    int32_t Level;
    char Title[32];
};
struct ReadyList {
    int32_t ChairCount;
    int32_t Unwritten[4];
    ReadyListEntry Entries[MAX_CHAIRS];
};
// One player's result, handed to the table's owner.
struct PlayerResultEntry {
    int32_t UserId;
    int32_t TableNumber;
    int32_t RoomId;
    int32_t Chair;
    int32_t Value;
    int32_t BaseScore;
    int32_t SilverUnit;
    int32_t ScoreBefore;
    int32_t SilverBefore;
    int32_t PlayMinutes;
    int32_t PlaySeconds;
    int32_t One;
    int32_t Zero;
    int32_t Win;
    int32_t Loss;
    int32_t Draw;
    int32_t ScoreChange;
    int32_t SilverChange;
    int32_t Level;
    char Title[16];
    int32_t Fee;
    int32_t Zeros[5];
};
// The head of the result entries.
struct PlayerResultHeader {
    int32_t ChairCount;
    int32_t TableNumber;
    int32_t Value;
    int32_t Zero1;
    uint32_t Flags;  // 0x1 not every chair settles silver; 0x2 a silver change reached the limit
    int32_t Zero2;
    uint32_t ResetTick;
};
// What a chair was shown of another chair's anonymous appearance.
struct ChairRelation {
    int32_t Carried68;  // the word at 20 of the user record
    int32_t PortraitId;
    int32_t ClothingId;
    int32_t Spare[5];
};
// The head of the anonymous seat records: the records and the asking chair's table state follow.
struct AnonymousRecordsHead {
    int32_t Word;
    int32_t TableNumber;
    int32_t SeatedCount;
    uint32_t SeatFlags[MAX_CHAIRS];
    int32_t Zeros[4];
};
#pragma pack(pop)
static_assert(sizeof(TableStatus) == 88 && offsetof(TableStatus, GameNumber) == 0x34);
static_assert(sizeof(PlayerResultEntry) == 116 && offsetof(PlayerResultEntry, Title) == 76);
static_assert(sizeof(PlayerResultHeader) == 28);
static_assert(sizeof(ReadyListEntry) == 13 * 4 && offsetof(ReadyList, Entries) == 5 * 4);
static_assert(sizeof(ChairRelation) == 32 && offsetof(ChairRelation, ClothingId) == 8);
static_assert(sizeof(AnonymousRecordsHead) == 15 * 4 && offsetof(AnonymousRecordsHead, Zeros) == 44);

class CTableModel {
public:
    explicit CTableModel(const TableModelParams& params);
    virtual ~CTableModel();
    CTableModel(const CTableModel&) = delete;
    CTableModel& operator=(const CTableModel&) = delete;

    // full: a new table (users destroyed); otherwise the reset between two games.
    virtual void Reset(bool full);
    // The table starts its sequence of games again.
    virtual void ResetGame();
    // A fresh generator seed for reproducible tables.
    void SetRandomSeed(uint32_t seed) { m_Random.Seed(seed); }

    // Users. The table owns what it is given; a chair or id already taken is refused.
    bool AddPlayer(std::unique_ptr<CTableUser> user, int chair);
    bool AddLookerOn(std::unique_ptr<CTableUser> user, int chair);
    // Takes the looker-on out of every looker-on map, then destroys it.
    bool RemoveLookerOn(int userId);
    // Empties the player's chair and takes the user out of the table: into kept when given,
    // else the host role passes on and the user is destroyed. Returns the chair or -1.
    int RemovePlayer(int userId, std::unique_ptr<CTableUser>* kept = nullptr);
    void ResetChair(int chair);
    bool IsPlayer(int userId) const;
    bool IsLookerOn(int userId) const;
    bool IsValidChair(int chair) const { return chair >= 0 && chair < m_ChairCount; }
    bool IsUserAtChair(int userId, int chair) const;
    CTableUser* FindPlayer(int userId) const;
    CTableUser* FindLookerOn(int userId) const;
    CTableUser* GetPlayerAt(int chair) const { return IsValidChair(chair) ? m_Chairs[chair] : nullptr; }
    bool HasUsers() const { return !m_Users.empty(); }
    int GetHostUserId() const { return m_HostUserId; }
    void SetHostUserId(int userId) { m_HostUserId = userId; }
    bool IsHostChanged() const { return m_HostChanged; }
    int GetSeatedCount() const;

    // Per-chair words the table's owner sets.
    void SetChairFlags(int chair, uint32_t first, uint32_t second);
    void SetSeatFlags(int chair, uint32_t flags);
    int SetChairFlag(int chair);
    void SetEntryTick(int chair, uint32_t tick);
    // The seated players when every seat is ready (SEAT_READY), with their level titles (an
    // entry's title stays as it was when the map has none). false when a seat is not ready or,
    // after the entries before it, at the first empty chair.
    bool GetReadyList(ReadyList& out, const LevelTitleMap& titles) const;

    // A game: every check first, so a refused start changes nothing. 1, or a START_ code with
    // the chair concerned in chair.
    int StartGame(int& chair, const GameStartParams& params);
    int GetGameNumber() const { return m_GameNumber; }
    int GetBanker() const { return m_Banker; }
    int GetBaseScore() const { return m_BaseScore; }
    int GetSilverUnit() const { return m_SilverUnit; }
    const char* GetGameId() const { return m_GameId; }

    // Status.
    uint32_t GetStatus() const { return m_Status; }
    uint32_t SetStatusBits(uint32_t bits);
    uint32_t ClearStatusBits(uint32_t bits);
    void SetStatus(uint32_t word);
    bool IsIdle() const { return !(m_Status & TS_PLAYING); }
    bool IsPlaying() const { return (m_Status & TS_PLAYING) != 0; }
    // The play phase begins and ends (the climbing layer's status bits).
    virtual void BeginPlay() = 0;
    virtual uint32_t EndPlay() = 0;
    void SetStatusBit1000() { SetStatusBits(TS_EXTRA); }
    void ClearStatusBit1000() { ClearStatusBits(TS_EXTRA); }
    int GetTableStatus(TableStatus& record) const;
    static int GetStatusExtra() { return 120; }

    // Turn.
    int GetCurrentChair() const { return m_CurrentChair; }
    void SetCurrentChair(int chair);
    void RestartTurnTimer() { m_TurnStartTick = Now(); }
    int GetNextChair(int chair) const { return (chair + m_ChairCount - 1) % m_ChairCount; }
    int GetPrevChair(int chair) const { return (chair + 1) % m_ChairCount; }
    int GiveTurnToBanker();
    int ResolveActingChair(int chair, int seconds) const;
    int GetTurnTime(int chair) const { return IsValidChair(chair) ? m_TurnTimes[chair] : 0; }

    // Sides.
    int GetSide(int chair) const { return IsValidChair(chair) ? m_Sides[chair] : -1; }
    int GetSideCount() const;
    int GetSideSize(int side) const;
    int GetOtherSideSize(int side) const;
    int FindNextOnSide(int chair, int side) const;
    int FindNextOffSide(int chair, int side) const;
    virtual int AssignSides() = 0;

    // Shared with another thread, under its own lock.
    uint32_t GetSharedStatus();
    void SetSharedStatus(uint32_t word);
    int CountActivePlayers();

    // Ends and settlement.
    uint32_t GetEndFlags() const { return m_EndFlags; }
    void SetLeaveEnd(bool marked) { m_EndFlags = marked ? GE_LEAVE_MARKED : GE_LEAVE; }
    void SetDismissEnd() { m_EndFlags = GE_NO_REWARD; }
    bool CountChairRequest(int chair);
    // This game's settlement units per chair, winning chair and base score.
    virtual int CalcSettlement(const GameResultRecord& record, int* units) const = 0;
    virtual bool IsWinningChair(const GameResultRecord& record, int chair) const = 0;
    virtual int CalcBaseScore(int requested) const = 0;
    int CalcStake(int stakeParameter) const;
    int GetLevelValue(const int* values) const;
    void UpdateLevels(const int* scoresBefore, const int* changes, int* levels) const;
    void FillLevelTitles(GameResultRecord& record, const LevelTitleMap& titles) const;
    void FillStake(GameResultRecord& record) const;
    int ClampLosses(const int* silver, int* changes) const;
    int CalcFees(int* changes, int* fees) const;
    int CalcFeesByMode(const int* silver, int* silverLeft, int* fees) const;
    static int GetFeePercentCap() { return 5; }
    // false when the changes and fees would create silver: they are then all set to 0.
    bool CheckZeroSum(int* changes, int* fees, int totalFee) const;
    void ApplyResultToPlayers(const GameResultRecord& record);
    void ClearResultScores(GameResultRecord& record) const;
    // The result of the game for the chair, applied to the players (or not, with keep), with
    // titles and stake. 0 when the record's writer refused.
    int FinishGame(void* record, int size, int chair, bool keep, const LevelTitleMap& titles);
    int BuildResultEntries(const GameResultRecord& record, int value, PlayerResultHeader& header,
                           PlayerResultEntry* entries, int capacity) const;
    void AddChairTotals(const PlayerResultEntry* entries, int count);
    bool GetPlayTime(int& seconds, int& minutes) const;
    bool IsWithinSeconds(int seconds) const;
    bool IsSilverChangeOverLimit(const GameResultRecord& record) const;
    bool AreTitlesHidden() const;
    bool IsSnapshotMode() const;
    bool IsNotAllSilver() const;

    // Escapes: what a leaver pays and what the others receive.
    static int GetEscapeLoss(int amount) { return -amount; }
    int CalcEscapeLoss(int chair, int amount, int& fee) const;
    int GetEscapeCompensation(int leaver, int chair, int amount) const;

    // The records of the game; 0 when size is too small for them.
    virtual int GetGameInfoSize() const = 0;
    virtual int GetGameInfo(void* record, int size, int chair, bool noHands) const = 0;
    virtual int GetGameStartSize() const = 0;
    virtual int GetGameStart(void* record, int size, int chair, bool noHands) const = 0;
    virtual int GetGameResultSize() const = 0;
    virtual int GetGameResult(void* record, int size, int chair) = 0;

    int GetChairCount() const { return m_ChairCount; }

    // Anonymous seats: players shown under their chair's name with a random appearance.
    // "游戏玩家【甲】" for chair 0 ... "【辛】" for chair 7, "【-】" for any other number.
    static std::string GetAnonymousName(int chair);
    // Gives every listed chair (index = chair) but skipChair whose user id is positive a random
    // appearance, keeping its id and seat words, and remembers what skipChair was shown.
    void MakeAnonymousPlayers(WireUserRecord* users, int count, int skipChair);
    // Remembers in chair's row the appearance of every other listed chair.
    void StoreChairRelations(const WireUserRecord* users, int count, int chair);
    int GetRelationTableSize() const { return m_ChairCount * m_ChairCount * int(sizeof(ChairRelation)); }
    // The head, one anonymous record per seated player (as chair was shown them) and chair's
    // GameInfoRecord. 0, with nothing written, when size is too small; else GetGameInfo's result.
    int MakeAnonymousRecords(void* out, int size, int word, int tableNumber, int chair,
                             bool noHands);

protected:
    // The tick count in milliseconds; tests replace the clock.
    virtual uint32_t Now() const;

    // Shuffle, banker and deal; what this game does right after the deal; the banker.
    virtual void PrepareRound() = 0;
    virtual int OnAfterDeal() = 0;
    virtual int SelectBanker() = 0;
    // This game's rewards in the settlement.
    virtual int SettleRewards(const GameResultRecord& record, int* scoreChanges,
                              int* silverChanges) const = 0;
    // The generic part of the result record: flags, chairs, sides, scores before the game,
    // settlement units, the changes with rewards, fees and levels. false when the changes
    // would have created silver and were zeroed.
    bool FillGenericResult(GameResultRecord& record, int chair) const;
    int ComputeStake(int stakeParameter, const int* startParams, bool allFlag2) const;
    void GetPlayersSilver(int* silver) const;
    void SavePlayerSnapshot();
    // Score and silver of a chair's player before the game (from the snapshots in snapshot mode).
    void GetChairScore(int chair, int& score, int& silver) const;
    bool AllChairsHave(uint32_t bits) const;
    bool AnyChairHas(uint32_t bits) const;
    bool SettlesSilver() const { return AllChairsHave(CHF_SILVER) && m_SilverUnit != 0; }
    int StartParam(int index) const { return m_StartParams[index]; }

    // The table model's words of a snapshot.
    void FillSnapshot(TableSnapshot& snapshot) const;

    // Start parameter indexes.
    enum {
        SP_STAKE, SP_MIN_SILVER, SP_FEE_UNIT, SP_ESCAPE_LOSS_CAP, SP_ESCAPE_FEE_PERCENT,
        SP_SILVER_CHANGE_LIMIT, SP_FEE_MODE, SP_FEE_AMOUNT, SP_STAKE_CAP, SP_PLAY_TIME_LIMIT,
        SP_MIN_SCORE, SP_MAX_SCORE, SP_FEE_PERCENT, SP_FEE_THRESHOLD, SP_COUNT
    };

    int m_TableNumber;
    int m_RoomId;
    int m_LevelScale;
    int m_ChairCount;
    uint32_t m_Options;
    int m_Reserved;
    int m_ChairRequestLimit;
    CTableRandom m_Random;

    std::map<int, std::unique_ptr<CTableUser>> m_Users;
    std::map<int, CTableUser*> m_LookerOns[MAX_CHAIRS];
    CTableUser* m_Chairs[MAX_CHAIRS];
    uint32_t m_ChairFlags[MAX_CHAIRS];
    uint32_t m_ChairFlags2[MAX_CHAIRS];
    bool m_AllFlag2, m_AllSilver, m_AllFlag4000;
    int m_StartParams[SP_COUNT];
    int m_CounterWord;  // 1 from the first game on
    int m_ContinuedWord;  // taken from the record a game continues from
    int m_GameNumber;
    int m_Banker;
    int m_Sides[MAX_CHAIRS];
    uint32_t m_EntryTicks[MAX_CHAIRS];
    char m_GameId[32];
    int m_Dice[4];
    uint32_t m_Status;
    uint32_t m_StatusTime;
    int m_CurrentChair;
    uint32_t m_TurnStartTick;
    uint32_t m_TurnAccountTick;
    uint32_t m_GameStartTick;
    int m_TurnTimes[MAX_CHAIRS];
    uint32_t m_SeatFlags[MAX_CHAIRS];
    int m_BaseScore;
    int m_SilverUnit;
    uint32_t m_EndFlags;
    int m_TrickPoints[MAX_CHAIRS];
    int m_SecondPoints[MAX_CHAIRS];
    int m_RequestCounters[MAX_CHAIRS];
    uint32_t m_ResetTick;
    struct PlayerSnapshot {
        int UserId, Flags, LookerOn, Score, Silver, Level, GamesAtTable;
    } m_Snapshots[MAX_CHAIRS];
    int m_HostUserId;
    bool m_HostChanged;
    // Row of the asking chair, column of the chair shown; allocated on first use.
    std::vector<ChairRelation> m_Relations;

private:
    // An anonymous record of the chair: member flag drawn, name, silver, score and level.
    WireUserRecord MakeAnonymousUser(int chair);

    CPvkCriticalSection m_SharedLock;
    uint32_t m_SharedStatus;
};
