#pragma once
// One table of the test server playing this game on the rules engine: players and bot seats,
// starts, the deal, judging throws and passes (the own ones and those for an absent chair),
// giving up with jokers, the end with its result, offline players and aborted games. What the
// table pushes goes out through its sink; it never echoes a player's own action to that player.
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "rules/protocol/GameRequests.h"
#include "rules/ZelkTableModel.h"
#include "rules/protocol/GameNotices.h"
#include "tools/server/TableSink.h"

constexpr int BOT_USER_BASE = 90000;  // a bot's user id: base + table * 10 + chair

class CServerTable {
public:
    // playLimit: a game ends after that many plays, settled as it stands (0: when decided).
    // absentWaitMs: how long the others' clients have to play for an offline player's turn
    // before the table plays it itself (0: never).
    CServerTable(int tableNo, uint32_t seed, ITableSink& sink, uint32_t botDelayMs, int playLimit = 0,
                 uint32_t absentWaitMs = 0);
    ~CServerTable();

    int GetTableNo() const { return m_tableNo; }
    bool IsPlaying() const;
    bool IsTaken(int chair) const;
    bool IsBot(int chair) const;
    // Some chair is held by a player, online or not (bots do not count).
    bool HasPlayers() const;
    int GetUserId(int chair) const;
    // The chair's player dropped during the running game and has not come back.
    bool IsOffline(int chair) const;
    // The user records of the bot seats, by chair (user id 0 where no bot sits).
    const WireUserRecord* GetBotUser(int chair) const;
    int GetGamesPlayed() const { return m_gamesPlayed; }
    const GameResultRecord& GetLastResult() const { return m_lastResult; }

    // A player's client sits down; the same user coming back to its chair during a game is
    // back online. false when the chair is someone else's.
    bool Seat(int chair, int userId);
    // Fills up to count free chairs with bots (announced to the table when asked) and lets
    // every bot press Start; the number seated.
    int AddBots(int count, bool announce);
    // The player's client went away: offline during a game, else the chair is free. A game
    // whose players have all gone ends at once, settled as it stands.
    void Disconnect(int chair);
    // The player leaves the table: a running game is aborted for the others.
    void Leave(int chair);

    void Start(int chair, const SeatAddressBody& body);
    // The own throw or pass of chair's player; the reply says whether it was accepted.
    ThrowReply Throw(int chair, const CardId* cards, uint32_t type);
    PassReply Pass(int chair);
    // A throw without cards or a pass for an absent chair, by the player at sender; taken only
    // when the chair has the turn and is offline or out of time.
    void ActFor(int sender, int chair, bool isThrow);
    void GiveUpJokers(int chair, const GiveUpJokersBody& body);
    // The table state as the chair's player (or a looker-on without the hand) sees it.
    void GetInfo(int chair, bool noHands, GameInfoRecord& record) const;

    void SetLookPermission(int chair, int lookerUserId, bool allow);
    bool IsLookAllowed(int chair, int lookerUserId) const;
    // The hand of chair for the looker-ons it lets see it (or one of them).
    void SendLookOnCards(int chair);

    // Lets the bot whose turn it is act once its delay has passed, or plays for an offline
    // player whose turn no one played for in time; answers whether it acted.
    bool Tick();
    // Pushes to every player but except (-1: all of them) and to every looker-on.
    void PushToTable(uint32_t id, const void* data, uint32_t length, int except);

private:
    void TryStartGame();
    // Judges and plays a throw of chair; onBehalf notifies the chair's own client too.
    ThrowReply PlayThrow(int chair, const CardId* cards, uint32_t type, bool onBehalf);
    PassReply PlayPass(int chair, bool onBehalf);
    // After a throw or pass: the next chair, the new round, the turn's clock.
    int AdvanceTurn(bool& newRound);
    void EndGame();
    // Counts a play that did not end the game; true when it reaches the play limit.
    bool ReachesPlayLimit();
    void AbortGame(int leaver);
    void RemoveSeat(int chair);
    // The turn of an absent chair: at a free lead the automatic throw (or giving up when only
    // jokers are left), else a pass.
    void PlayFor(int chair);
    // Sets the clock of the turn that the table plays itself: a bot's, or an offline player's.
    void ArmBots();

    struct SeatState {
        int userId = 0;
        bool bot = false;
        bool ready = false;
        bool offline = false;
        std::set<int> allowedLookers;
        WireUserRecord botUser = {};
    };

    int m_tableNo;
    ITableSink& m_sink;
    uint32_t m_botDelayMs;
    int m_playLimit;
    uint32_t m_absentWaitMs;
    int m_plays = 0;  // of the running game
    std::unique_ptr<CZelkTableModel> m_engine;
    SeatState m_seats[ZELK_CHAIRS];
    bool m_botWaiting = false;  // a bot or an offline player has the turn
    uint32_t m_botDue = 0;      // tick after which the table plays it
    int m_gamesPlayed = 0;
    GameResultRecord m_lastResult = {};
};
