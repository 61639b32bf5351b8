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
    // A full reset: every user destroyed.
    virtual ~CTableModel();
    CTableModel(const CTableModel&) = delete;
    CTableModel& operator=(const CTableModel&) = delete;

    // What a derived table does once it is built.
    virtual void OnInit() {}
    // full: a new table (users destroyed); otherwise the reset between two games.
    virtual void Reset(bool full);
    virtual void ResetAll() { Reset(true); }
    virtual void ResetChair(int chair);
    // The table starts its sequence of games again.
    virtual void ResetGame();
    // A fresh generator seed for reproducible tables.
    void SetRandomSeed(uint32_t seed) { m_Random.Seed(seed); }

    // Users. The table owns what it is given; a chair or id already taken is refused.
    bool AddPlayer(std::unique_ptr<CTableUser> user, int chair);
    bool AddLookerOn(std::unique_ptr<CTableUser> user, int chair);
    // Destroys a looker-on of that chair; false (nothing changed) for any other user, as a map
    // of another chair would keep a pointer to the freed user.
    virtual bool RemoveLookerOnAt(int userId, int chair);
    // Takes the looker-on out of every looker-on map, then destroys it.
    virtual bool RemoveLookerOn(int userId);
    // Empties the player's chair and takes the user out of the table: into kept when given,
    // else the host role passes on and the user is destroyed. Returns the chair or -1.
    virtual int RemovePlayer(int userId, std::unique_ptr<CTableUser>* kept = nullptr);
    virtual bool IsPlayer(int userId) const;
    virtual bool IsLookerOn(int userId) const;
    virtual bool IsValidChair(int chair) const { return chair >= 0 && chair < m_ChairCount; }
    virtual bool IsUserAtChair(int userId, int chair) const;
    virtual CTableUser* FindPlayer(int userId) const;
    virtual CTableUser* FindLookerOn(int userId) const;
    CTableUser* GetPlayerAt(int chair) const { return IsValidChair(chair) ? m_Chairs[chair] : nullptr; }
    virtual bool HasUsers() const { return !m_Users.empty(); }
    int GetHostUserId() const { return m_HostUserId; }
    void SetHostUserId(int userId) { m_HostUserId = userId; }
    bool IsHostChanged() const { return m_HostChanged; }
    virtual int GetSeatedCount() const;
    // A word of the user (CTableUser::Value); 0 when the user is not at the table.
    virtual int GetUserValue(int userId) const;

    // Per-chair words the table's owner sets.
    void SetChairFlags(int chair, uint32_t first, uint32_t second);
    void SetSeatFlags(int chair, uint32_t flags);
    virtual int SetChairFlag(int chair);
    void SetEntryTick(int chair, uint32_t tick);
    // The start summary's four further words (the third enables the leave grace).
    void SetStartExtra(int index, int word);
    // The seated players when every seat is ready (SEAT_READY), with their level titles (an
    // entry's title stays as it was when the map has none). false when a seat is not ready or,
    // after the entries before it, at the first empty chair.
    virtual bool GetReadyList(ReadyList& out, const LevelTitleMap& titles) const;

    // A game: every check first, so a refused start changes nothing. 1, or a START_ code with
    // the chair concerned in chair.
    virtual int StartGame(int& chair, const GameStartParams& params);
    // Both pairs of dice.
    virtual void ThrowDice();
    // A game continued from a stored result: a banker, the record's words, then the reset
    // between two games.
    virtual void ContinueGame(const GameResultRecord& record);
    virtual int OnContinueGame() { return 0; }
    // Adds nothing here; answers the counter word.
    virtual int ReadContinueRecord(const GameResultRecord& record);
    virtual int GetRecordWord0(const GameResultRecord& record) const { return static_cast<int>(record.EndFlags); }
    virtual int GetRecordWord1(const GameResultRecord& record) const { return static_cast<int>(record.EndFlags2); }
    virtual bool IsSameValue(int a, int b) const { return a == b; }
    // The counter word starts at 1 in the table's first game.
    virtual void MarkFirstGame();
    virtual bool IsFirstGame() const { return m_GameNumber == 0; }
    int GetGameNumber() const { return m_GameNumber; }
    int GetBanker() const { return m_Banker; }
    int GetBaseScore() const { return m_BaseScore; }
    int GetSilverUnit() const { return m_SilverUnit; }
    int GetCounterWord() const { return m_CounterWord; }
    int GetContinuedWord() const { return m_ContinuedWord; }
    const int* GetDice() const { return m_Dice; }
    const char* GetGameId() const { return m_GameId; }

    // Status.
    uint32_t GetStatus() const { return m_Status; }
    virtual uint32_t SetStatusBits(uint32_t bits);
    virtual uint32_t ClearStatusBits(uint32_t bits);
    virtual void SetStatus(uint32_t word);
    virtual bool IsIdle() const { return !(m_Status & TS_PLAYING); }
    virtual bool IsPlaying() const { return (m_Status & TS_PLAYING) != 0; }
    // The play phase begins (TS_PLAYING) and ends (only the status time here).
    virtual void BeginPlay();
    virtual uint32_t EndPlay();
    virtual void SetStatusBit1000() { SetStatusBits(TS_EXTRA); }
    virtual void ClearStatusBit1000() { ClearStatusBits(TS_EXTRA); }
    virtual int GetTableStatusSize() const { return sizeof(TableStatus); }
    // Zeroes size bytes and writes the TableStatus; answers its status word, 0 (nothing
    // written) when size is too small.
    virtual int GetTableStatus(void* record, int size) const;
    int GetTableStatus(TableStatus& record) const { return GetTableStatus(&record, sizeof(record)); }
    virtual int GetStatusExtra() const { return 120; }
    // The table as the asking chair may see it; 0 when size is too small.
    virtual int GetSnapshotSize() const { return TABLE_SNAPSHOT_BYTES; }
    virtual int GetSnapshot(void* record, int size, int chair, bool noHands) const;

    // Turn.
    virtual int GetCurrentChair() const { return m_CurrentChair; }
    virtual void SetCurrentChair(int chair);
    virtual void RestartTurnTimer() { m_TurnStartTick = Now(); }
    // Play goes to the next lower chair number.
    virtual int GetNextChair(int chair) const { return (chair + m_ChairCount - 1) % m_ChairCount; }
    virtual int GetPrevChair(int chair) const { return (chair + 1) % m_ChairCount; }
    virtual int GiveTurnToBanker();
    virtual int ResolveActingChair(int chair, int seconds) const;
    int GetTurnTime(int chair) const { return IsValidChair(chair) ? m_TurnTimes[chair] : 0; }

    // Sides.
    int GetSide(int chair) const { return IsValidChair(chair) ? m_Sides[chair] : -1; }
    virtual int GetSideCount() const;
    virtual int GetSideSize(int side) const;
    virtual int GetOtherSideSize(int side) const;
    virtual int FindNextOnSide(int chair, int side) const;
    virtual int FindNextOffSide(int chair, int side) const;
    // Every chair its own side; returns the number of sides.
    virtual int AssignSides();

    // Shared with another thread, under its own lock.
    virtual uint32_t GetSharedStatus();
    void SetSharedStatus(uint32_t word);
    virtual int CountActivePlayers();

    // Ends and settlement.
    uint32_t GetEndFlags() const { return m_EndFlags; }
    virtual void SetLeaveEnd(bool marked) { m_EndFlags = marked ? GE_LEAVE_MARKED : GE_LEAVE; }
    virtual void SetDismissEnd() { m_EndFlags = GE_NO_REWARD; }
    virtual bool CountChairRequest(int chair);
    // Settlement units per chair: none here (0).
    virtual int CalcSettlement(const GameResultRecord& record, int* units) const;
    // With GE_OVER the banker's side wins; a leave ends in a win of the other side.
    virtual bool IsWinningChair(const GameResultRecord& record, int chair) const;
    // The points lying on the table: none at this layer.
    virtual int AwardTrickPoints() { return 1; }
    virtual int SpareCheck() const { return 1; }
    virtual int SpareResultCheck() const { return 1; }
    // requested when positive, else the level value of the players' scores.
    virtual int CalcBaseScore(int requested) const;
    virtual int CalcStake(int stakeParameter) const;
    virtual int GetLevel(int value, int scale) const { return GetLevelIndex(value, scale); }
    virtual void UpdateLevels(const int* scoresBefore, const int* changes, int* levels) const;
    virtual int GetLevelValue(const int* values) const;
    virtual int GetDepositFactor(const int* values, int a) const;
    virtual void FillLevelTitles(GameResultRecord& record, const LevelTitleMap& titles) const;
    virtual void FillStake(GameResultRecord& record) const;
    virtual int SumChairValues(const int* values) const;
    virtual int ClampLosses(const int* silver, int* changes) const;
    virtual int CalcFees(int* changes, int* fees) const;
    virtual int CalcFeesByMode(const int* silver, int* silverLeft, int* fees) const;
    virtual int GetFeePercentCap() const { return 5; }
    // false when the changes and fees would create silver: they are then all set to 0.
    virtual bool CheckZeroSum(int* changes, int* fees, int totalFee) const;
    virtual void ApplyResultToPlayers(const GameResultRecord& record);
    virtual void ClearResultScores(GameResultRecord& record) const;
    // One entry per chair with a player (a snapshot with a user id in snapshot mode), at most
    // capacity; answers the number written.
    virtual int BuildPlayerResults(const GameResultRecord& record, int value,
                                   PlayerResultEntry* entries, int capacity) const;
    virtual bool GetPlayTime(int& seconds, int& minutes) const;
    // This game's rewards in the settlement: none here.
    virtual int SettleRewards(const GameResultRecord& record, int* scoreChanges,
                              int* silverChanges) const;
    // The luck bonus when it is enabled; 0.
    virtual int ApplyBonusHook(GameResultRecord& record);
    virtual void AccumulateResults(const int* pointScores, const int* pointSilver,
                                   int* scoreChanges, int* silverChanges) const;
    // Scores and silver before the game, from the players or (snapshot mode) the snapshots.
    virtual void FillChairScores(GameResultRecord& record) const;
    virtual void SavePlayerSnapshot();
    virtual void SavePlayerSnapshotOf(int chair);
    // A chair that entered less than seconds ago and may leave without penalty, before the
    // table's first game only and when the start summary enables it.
    virtual bool IsInLeaveGrace(int chair, int seconds) const;
    // The result of the game for the chair, applied to the players (or not, with keep), with
    // titles and stake. 0 when the record's writer refused.
    virtual int FinishGame(void* record, int size, int chair, bool keep, const LevelTitleMap& titles);
    virtual int BuildResultEntries(const GameResultRecord& record, int value, PlayerResultHeader& header,
                                   PlayerResultEntry* entries, int capacity) const;
    virtual void AddChairTotals(const PlayerResultEntry* entries, int count);
    // The result the table's owner saved for the game (SetSavedResult), written back into the
    // entries and applied to the players. false without a saved result of this chair count.
    virtual bool ApplySavedResult(PlayerResultEntry* entries, int count, const LevelTitleMap& titles);
    void SetSavedResult(const GameResultRecord& record, int chair, int word);
    void ClearSavedResult();
    bool HasSavedResult() const { return m_SavedResult != nullptr; }
    virtual bool IsWithinSeconds(int seconds) const;
    virtual bool IsSilverChangeOverLimit(const GameResultRecord& record) const;
    virtual bool HasChairFlag100000() const;
    virtual bool HasChairFlag400() const { return AnyChairHas(0x400); }
    virtual bool HasChairFlag80000() const { return AnyChairHas(0x80000); }
    virtual bool HasChairFlag200() const { return AnyChairHas(0x200); }
    virtual bool AreTitlesHidden() const;
    virtual int GetTitlesHiddenFlag() const { return AreTitlesHidden() ? 1 : 0; }
    virtual bool IsSnapshotMode() const;
    virtual bool IsNotAllSilver() const;
    // Extra bits ORed into the result's second flag word.
    virtual uint32_t GetExtraResultFlags() const { return 0; }
    virtual uint32_t GetExtraResultFlags2() const { return 0; }

    // The luck bonus: part of a loss given back by chance to players who take part. This
    // engine leaves it disabled.
    virtual bool IsBonusEnabled() const { return false; }
    virtual void ApplyLuckBonus(GameResultRecord& record, int* silverChanges);
    // The part of a loss (negative) given back, 0 when the draw fails.
    virtual int RollBonus(int loss);
    virtual void GetBonusTable(int& chance, int* weights, int* percents, int n) const;
    // The players given a bonus in the last game and their amounts; false when none.
    virtual bool GetBonusList(int* users, int* amounts) const;
    int GetLuckChange(int chair) const { return IsValidChair(chair) ? m_LuckChanges[chair] : 0; }

    // Escapes: what a leaver pays and what the others receive.
    virtual int GetEscapeShare(int leaver, int chair, int amount) const;
    virtual int GetEscapeLoss(int amount) const { return -amount; }
    virtual int CalcEscapeLoss(int chair, int amount, int& fee) const;
    virtual int GetEscapeCompensation(int leaver, int chair, int amount) const;

    // The records of the game; 0 when size is too small for them. This layer has no game
    // information and no start record: both are only zeroed.
    virtual int GetGameInfoSize() const { return 0; }
    virtual int GetGameInfo(void* record, int size, int chair, bool noHands) const;
    virtual int GetGameStartSize() const { return 0; }
    virtual int GetGameStart(void* record, int size, int chair, bool noHands) const;
    // The generic part of the result record.
    virtual int GetGameResultSize() const { return GENERIC_RESULT_BYTES; }
    virtual int GetGameResult(void* record, int size, int chair);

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

    // The sizes of the generic records (the card and climbing layers extend them).
    static constexpr int TABLE_SNAPSHOT_BYTES = offsetof(TableSnapshot, CardValues);
    static constexpr int GENERIC_RESULT_BYTES = offsetof(GameResultRecord, CounterStep);

protected:
    // The tick count in milliseconds; tests replace the clock.
    virtual uint32_t Now() const;

    // The round before the play: here only the banker.
    virtual void PrepareRound() { m_Banker = SelectBanker(); }
    // What a game does right after the deal.
    virtual int OnAfterDeal() { return 1; }
    // A random chair.
    virtual int SelectBanker() { return m_Random.RandomBelow(m_ChairCount); }
    virtual int SelectBankerFor(const GameResultRecord&) { return m_Random.RandomBelow(m_ChairCount); }
    // The generic part of the result record: flags, chairs, sides, scores before the game,
    // settlement units, the changes with rewards, fees and levels. false when the changes
    // would have created silver and were zeroed.
    bool FillGenericResult(GameResultRecord& record, int chair);
    // Writes the generic result into size bytes of record (at least GetGameResultSize).
    int WriteGenericResult(void* record, int size, int chair);
    int ComputeStake(int stakeParameter, const int* startParams, bool allFlag2) const;
    void GetPlayersSilver(int* silver) const;
    bool AllChairsHave(uint32_t bits) const;
    bool AnyChairHas(uint32_t bits) const;
    bool SettlesSilver() const { return AllChairsHave(CHF_SILVER) && m_SilverUnit != 0; }
    int StartParam(int index) const { return m_StartParams[index]; }

    // The table model's words of a snapshot.
    void FillSnapshot(TableSnapshot& snapshot) const;
    // Zeroes size bytes of record and copies the first bytes of the snapshot into it.
    static void CopySnapshot(const TableSnapshot& snapshot, int bytes, void* record, int size);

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
    CTableRandom m_BonusRandom;  // the luck bonus, seeded with the tick count each time

    std::map<int, std::unique_ptr<CTableUser>> m_Users;
    std::map<int, CTableUser*> m_LookerOns[MAX_CHAIRS];
    CTableUser* m_Chairs[MAX_CHAIRS];
    uint32_t m_ChairFlags[MAX_CHAIRS];
    uint32_t m_ChairFlags2[MAX_CHAIRS];
    bool m_AllFlag2, m_AllSilver, m_AllFlag4000;
    int m_StartExtra[4];  // [2] enables the leave grace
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
    int m_LuckChanges[MAX_CHAIRS];
    uint32_t m_ResetTick;
    // A result the table's owner saved, with its chair and word.
    std::unique_ptr<GameResultRecord> m_SavedResult;
    int m_SavedChair;
    int m_SavedWord;
    struct PlayerSnapshot {
        int UserId, Flags, Value, LookerOn, Score, Silver, Level, Value2, GamesAtTable;
        int Zeros[8];
    } m_Snapshots[MAX_CHAIRS];
    static_assert(sizeof(PlayerSnapshot) == 17 * 4);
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
