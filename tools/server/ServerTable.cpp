/*
 * Plays one table between the server's requests and the rules engine: a request is checked against
 * seat and turn, carried out on the engine, pushed through the sink, and then the game ends or the
 * next turn is armed. Seats exist both in m_seats and in the engine, and Seat and RemoveSeat
 * change the two together. After a turn moves, ArmBots has to run, because Tick acts solely on the
 * clock set there. EndGame and AbortGame reset the engine and let the bots press Start again. No
 * lock is taken here, so the caller must serialize the calls.
 */
#include "tools/server/ServerTable.h"

#include "rules/protocol/GameNotifications.h"
#include "net/PvkTextField.h"
#include "rules/Cards.h"
#include "tools/server/ServerBot.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kStartSilver = 100000;

GameStartParams StartParams()
{
    GameStartParams params{};
    params.Stake = 1;
    params.MinScore = -1000000000;
    params.MaxScore = 1000000000;
    params.GamesPerPlayer = 1000000000;
    params.GamesPerTable = 1000000000;
    params.RequestedBaseScore = 10;
    return params;
}

TableModelParams EngineParams(int tableNo)
{
    // A copy of the shared client parameters with one field changed, so the server's engine
    // otherwise runs on the same settings.
    TableModelParams params = CLIENT_TABLE_MODEL_PARAMS;
    params.TableNumber = tableNo;
    return params;
}

// The bottom cards go to the banker alone.
void HideBottomCards(GameStartRecord& start, int chair, int banker)
{
    if (chair != banker) std::fill(start.BottomCards, start.BottomCards + RECORD_BOTTOM_CARDS, NO_CARD);
}

}  // namespace

CServerTable::CServerTable(int tableNo, uint32_t seed, ITableSink& sink, uint32_t botDelayMs, int playLimit,
                           uint32_t absentWaitMs)
    : m_tableNo(tableNo), m_sink(sink), m_botDelayMs(botDelayMs), m_playLimit(playLimit), m_absentWaitMs(absentWaitMs),
      m_engine(std::make_unique<CZelkTableModel>(EngineParams(tableNo)))
{
    m_engine->SetRandomSeed(seed);
}

CServerTable::~CServerTable() = default;

bool CServerTable::IsPlaying() const
{
    return m_engine->IsGameRunning();
}

bool CServerTable::IsTaken(int chair) const
{
    // The range check comes first, so the queries built on this one accept a chair such as -1
    // without indexing m_seats. User id 0 marks a free chair.
    return m_engine->IsValidChair(chair) && m_seats[chair].userId != 0;
}

bool CServerTable::IsBot(int chair) const
{
    return IsTaken(chair) && m_seats[chair].bot;
}

bool CServerTable::HasPlayers() const
{
    // An offline player still counts, which keeps the table alive for a return while no client is
    // connected for that chair.
    return std::any_of(std::begin(m_seats), std::end(m_seats),
                       [](const SeatState& seat) { return seat.userId != 0 && !seat.bot; });
}

int CServerTable::GetUserId(int chair) const
{
    return IsTaken(chair) ? m_seats[chair].userId : 0;
}

bool CServerTable::IsOffline(int chair) const
{
    return IsTaken(chair) && m_seats[chair].offline;
}

const WireUserRecord* CServerTable::GetBotUser(int chair) const
{
    // The pointer leads into m_seats, so its contents change as soon as the seat is cleared or
    // given away.
    return IsBot(chair) ? &m_seats[chair].botUser : nullptr;
}

// Handles three cases in this order: a dropped player returning, a chair that is taken or a game
// that is running, and a new player on a free chair.
bool CServerTable::Seat(int chair, int userId)
{
    if (!m_engine->IsValidChair(chair) || userId == 0) return false;
    SeatState& seat = m_seats[chair];
    // Has to come before the check for a taken chair, which would answer true for the same user
    // but leave the seat offline.
    if (seat.userId == userId && seat.offline) {
        seat.offline = false;
        m_engine->SetChairFlagWord(chair, 0);
        PlayerOfflineNotice notice = {{userId, 0, m_tableNo, chair}, OFFLINE_BACK};
        PushToTable(NTF_PLAYER_OFFLINE, &notice, sizeof notice, chair);
        // The clock may be running to play this very turn for the absent player; arming again with
        // offline cleared calls that off.
        if (chair == m_engine->GetCurrentChair()) ArmBots();
        return true;
    }
    // True just for the player already sitting here. A bot's chair is refused even to a client
    // that uses the bot's user id.
    if (seat.userId != 0 || IsPlaying()) return seat.userId == userId && !seat.bot;
    auto user = std::make_unique<CTableUser>();
    user->UserId = userId;
    user->Silver = kStartSilver;
    // The engine decides before m_seats is touched, so a refusal leaves the chair as it was.
    if (!m_engine->AddPlayer(std::move(user), chair)) return false;
    m_engine->SetChairFlags(chair, CHF_SILVER, 0);
    seat = SeatState{};
    seat.userId = userId;
    return true;
}

// Works in two passes: seating bots, then pressing Start for the bots that are not ready. With
// count 0 the first pass does nothing, which is how EndGame and AbortGame get the seated bots
// ready again.
int CServerTable::AddBots(int count, bool announce)
{
    int seated = 0;
    for (int chair = 0; chair < ZELK_CHAIRS && seated < count && !IsPlaying(); ++chair) {
        if (IsTaken(chair)) continue;
        // Table 3, chair 2 gives 90000 + 30 + 2 = 90032.
        const int userId = BOT_USER_BASE + m_tableNo * 10 + chair;
        if (!Seat(chair, userId)) continue;
        SeatState& seat = m_seats[chair];
        // Set after Seat, which overwrites the whole SeatState and would wipe the flag.
        seat.bot = true;
        seat.botUser.userId = userId;
        seat.botUser.tableNo = m_tableNo;
        seat.botUser.chairNo = chair;
        char name[32];
        std::snprintf(name, sizeof name, "机器人%d", chair);
        CopyTextToField(seat.botUser.name, name);
        if (announce) PushToTable(NTF_PLAYER_ENTERED, &seat.botUser, sizeof seat.botUser, chair);
        ++seated;
    }
    for (int chair = 0; chair < ZELK_CHAIRS; ++chair) {
        if (IsBot(chair) && !m_seats[chair].ready) Start(chair, SeatAddressBody{});
    }
    return seated;
}

// Outside a game the chair is freed at once. During one the seat stays, marked offline, so that
// Seat can recognize the same user coming back.
void CServerTable::Disconnect(int chair)
{
    if (!IsTaken(chair) || IsBot(chair)) return;
    if (!IsPlaying()) {
        RemoveSeat(chair);
        return;
    }
    m_seats[chair].offline = true;
    // The engine's flag word follows the offline flag: 1 here, back to 0 in Seat.
    m_engine->SetChairFlagWord(chair, 1);
    PlayerOfflineNotice notice = {{m_seats[chair].userId, 0, m_tableNo, chair}, OFFLINE_DROPPED};
    PushToTable(NTF_PLAYER_OFFLINE, &notice, sizeof notice, chair);
    const bool anyoneLeft = std::any_of(std::begin(m_seats), std::end(m_seats), [](const SeatState& seat) {
        return seat.userId != 0 && !seat.bot && !seat.offline;
    });
    if (!anyoneLeft) {
        EndGame();  // no one is left to play it or to come back to it
    } else if (chair == m_engine->GetCurrentChair()) {
        ArmBots();
    }
}

void CServerTable::Leave(int chair)
{
    if (!IsTaken(chair)) return;
    // The leaver still holds the chair while AbortGame lets the bots press Start, but a player's
    // ready flag is cleared by then, so no new game can begin with the leaver in it.
    if (IsPlaying()) AbortGame(chair);
    RemoveSeat(chair);
}

void CServerTable::RemoveSeat(int chair)
{
    // The engine needs the user id, so it is told before the seat is cleared. Clearing also drops
    // the looker-on permissions, and the next occupant starts with none.
    m_engine->RemovePlayer(m_seats[chair].userId);
    m_seats[chair] = SeatState{};
}

void CServerTable::Start(int chair, const SeatAddressBody& body)
{
    if (!IsTaken(chair) || IsPlaying() || m_seats[chair].ready) return;
    m_seats[chair].ready = true;
    SeatAddressBody relayed = body;
    // User, table and chair come from the seat, not from the request, so a client cannot press
    // Start in another's name.
    relayed.seat.userId = m_seats[chair].userId;
    relayed.seat.tableNo = m_tableNo;
    relayed.seat.chairNo = chair;
    PushToTable(REQ_START_GAME, &relayed, sizeof relayed, chair);
    TryStartGame();
}

// Starts a game once the last chair is taken, ready and online. If the engine refuses, the ready
// flags stay set and the next call tries again.
void CServerTable::TryStartGame()
{
    for (const SeatState& seat : m_seats) {
        if (seat.userId == 0 || !seat.ready || seat.offline) return;
    }
    int refused = -1;
    if (m_engine->StartGame(refused, StartParams()) != 1) return;
    m_plays = 0;
    const int banker = m_engine->GetBanker();
    // The start record is fetched twice per chair, since the player and the looker-ons get
    // different forms of it; the bottom cards are blanked in both unless the chair is the banker.
    // Permitted looker-ons get the hand after the start notice, not before it.
    for (int chair = 0; chair < ZELK_CHAIRS; ++chair) {
        m_seats[chair].ready = false;
        GameStartRecord start;
        m_engine->GetGameStart(&start, sizeof start, chair, false);
        HideBottomCards(start, chair, banker);
        m_sink.ToPlayer(m_tableNo, chair, NTF_GAME_START, &start, sizeof start);
        m_engine->GetGameStart(&start, sizeof start, chair, true);
        HideBottomCards(start, chair, banker);
        m_sink.ToLookers(m_tableNo, chair, NTF_GAME_START, &start, sizeof start, nullptr);
        SendLookOnCards(chair);
    }
    ArmBots();
}

// A next chair of -1 in the reply means that the throw was refused; Tick relies on this too.
ThrowReply CServerTable::Throw(int chair, const CardId* cards, uint32_t type)
{
    if (!IsPlaying() || chair != m_engine->GetCurrentChair()) return ThrowReply{-1, 0, 0, {}};
    return PlayThrow(chair, cards, type, false);
}

PassReply CServerTable::Pass(int chair)
{
    // At a free lead there is nothing to pass on, so a pass is refused there.
    if (!IsPlaying() || chair != m_engine->GetCurrentChair() || m_engine->IsFreeLead()) return PassReply{-1, 0};
    return PlayPass(chair, false);
}

// Expects the throw or pass to be recorded already. When a new round begins, the cards on the
// table and the duty to beat them are cleared before the next player's clock starts.
int CServerTable::AdvanceTurn(bool& newRound)
{
    const int next = m_engine->AdvanceAfterThrow(newRound);
    if (newRound) {
        m_engine->ClearTable();
        m_engine->ClearMustBeat();
    }
    m_engine->RestartTurnTimer();
    return next;
}

// Does not check the turn: Throw has done so, and the other callers pass the chair whose turn it
// is. Once ValidateThrow accepts, the steps below work on the cards in played rather than on the
// request.
ThrowReply CServerTable::PlayThrow(int chair, const CardId* cards, uint32_t type, bool onBehalf)
{
    CardId played[THROW_SLOTS];
    if (!m_engine->ValidateThrow(chair, cards, type, played)) return ThrowReply{-1, 0, 0, {}};
    m_engine->RemoveCards(chair, played);
    m_engine->RecordThrow(chair, played, type);
    m_engine->SetStatusBits(TS_MUST_BEAT);
    const int rewards = m_engine->CountRewards(chair, played, THROW_SLOTS);

    ThrowNotice notice = {};
    notice.Chair = chair;
    // Read after RemoveCards, so it is the count that remains, and 0 means that the chair has just
    // finished.
    notice.CardsLeft = m_engine->GetHandCount(chair);
    notice.Type = m_engine->GetTableType();
    notice.Rewards = rewards;
    std::fill(notice.Cards, notice.Cards + NOTICE_MAX_CARDS, NO_CARD);
    for (CardId id : played) {
        // Closes the gaps: slots holding 7, NO_CARD, 9 become 7, 9 with CardCount 2.
        if (id != NO_CARD && notice.CardCount < NOTICE_MAX_CARDS) notice.Cards[notice.CardCount++] = id;
    }
    // RecordFinisher changes the engine, so it must run just when the hand is empty. A finisher
    // does not have to end the game; without GE_OVER the turn moves on as usual.
    const bool over = notice.CardsLeft == 0 && (m_engine->RecordFinisher(chair, false) & GE_OVER);
    bool newRound = false;
    notice.NextChair = over ? m_engine->GetNextChair(chair) : AdvanceTurn(newRound);
    notice.NewRound = newRound ? 1 : 0;
    // The player's own throw is answered by the reply. When it was played on the chair's behalf
    // there is no such reply, so the notice goes to that chair as well.
    PushToTable(NTF_CARDS_THROWN, &notice, sizeof notice, onBehalf ? -1 : chair);
    // The notice is out before EndGame sends the result, so clients see the last throw first.
    if (over || ReachesPlayLimit()) {
        EndGame();
    } else {
        ArmBots();
    }
    return ThrowReply{notice.NextChair, notice.NewRound, rewards, {}};
}

PassReply CServerTable::PlayPass(int chair, bool onBehalf)
{
    bool newRound = false;
    PassNotice notice = {};
    notice.Chair = chair;
    notice.NextChair = AdvanceTurn(newRound);
    notice.NewRound = newRound ? 1 : 0;
    PushToTable(NTF_PASSED, &notice, sizeof notice, onBehalf ? -1 : chair);
    if (ReachesPlayLimit()) EndGame();
    else ArmBots();
    return PassReply{notice.NextChair, notice.NewRound};
}

void CServerTable::ActFor(int sender, int chair, bool isThrow)
{
    // Only the chair whose turn it is, and only once: the turn moves on with the first request.
    if (!IsPlaying() || chair == sender || !IsTaken(sender) || chair != m_engine->GetCurrentChair() ||
        !m_engine->IsTurnTimedOut(chair)) {
        return;
    }
    // A throw for a free lead, a pass otherwise.
    if (isThrow == m_engine->IsFreeLead()) PlayFor(chair);
}

// Expects the chair whose turn it is. Off a free lead it passes; at one it gives up when the hand
// is all jokers and otherwise throws what MakeAutoPlay picks.
void CServerTable::PlayFor(int chair)
{
    if (!m_engine->IsFreeLead()) {
        PlayPass(chair, true);
        return;
    }
    CardId hand[THROW_SLOTS];
    // GetHand has room for HAND_SLOTS cards while IsAllWild looks at THROW_SLOTS, so the unused
    // places must hold NO_CARD.
    std::fill(hand, hand + THROW_SLOTS, NO_CARD);
    m_engine->GetHand(chair, hand, HAND_SLOTS);
    if (m_engine->IsAllWild(THROW_SLOTS, hand)) {
        GiveUpJokersBody body = {{m_seats[chair].userId, 0, m_tableNo, chair}, 0};
        GiveUpJokers(chair, body);
        return;
    }
    ThrowRequest request{};
    request.Head.Chair = chair;
    if (m_engine->MakeAutoPlay(request)) PlayThrow(chair, request.Cards, request.Type, true);
}

void CServerTable::GiveUpJokers(int chair, const GiveUpJokersBody& body)
{
    // Turn, free lead and hand are checked here again because a client's request can arrive here
    // directly, not just through PlayFor or Tick.
    if (!IsPlaying() || chair != m_engine->GetCurrentChair() || !m_engine->IsFreeLead()) return;
    CardId hand[THROW_SLOTS];
    std::fill(hand, hand + THROW_SLOTS, NO_CARD);
    m_engine->GetHand(chair, hand, HAND_SLOTS);
    if (!m_engine->IsAllWild(THROW_SLOTS, hand)) return;
    GiveUpJokersBody relayed = body;
    relayed.Seat = {m_seats[chair].userId, body.Seat.RoomId, m_tableNo, chair};
    const bool over = (m_engine->RecordFinisher(chair, true) & GE_OVER) != 0;
    bool newRound = false;
    relayed.NextChair = over ? m_engine->GetNextChair(chair) : AdvanceTurn(newRound);
    // Goes to the giving-up chair too, which learns the next chair from it.
    PushToTable(REQ_GIVE_UP_JOKERS, &relayed, sizeof relayed, -1);
    if (over || ReachesPlayLimit()) {
        EndGame();
    } else {
        ArmBots();
    }
}

// Counts as well as tests, so it must be called once per play. With a limit of 3 it answers false,
// false, true; with 0 nothing is counted.
bool CServerTable::ReachesPlayLimit()
{
    return m_playLimit > 0 && ++m_plays >= m_playLimit;
}

// Settles the game as it stands, whether decided or cut short. The results are read per chair
// before Reset, and the chairs of dropped players are freed before the bots press Start.
void CServerTable::EndGame()
{
    GameResultRecord result;
    m_engine->FinishGame(&result, sizeof result, 0, false, {});
    m_lastResult = result;
    for (int chair = 0; chair < ZELK_CHAIRS; ++chair) {
        GameResultRecord own;
        m_engine->GetGameResult(&own, sizeof own, chair);
        m_engine->FillLevelTitles(own, {});
        m_engine->FillStake(own);
        m_sink.ToPlayer(m_tableNo, chair, NTF_GAME_END, &own, sizeof own);
        m_sink.ToLookers(m_tableNo, chair, NTF_GAME_END, &own, sizeof own, nullptr);
    }
    ++m_gamesPlayed;
    m_engine->Reset(false);
    // The clock belongs to the game that has just ended; left on, it could fire in a later one.
    m_botWaiting = false;
    // A player who dropped and did not come back leaves with the game.
    for (int chair = 0; chair < ZELK_CHAIRS; ++chair) {
        if (!m_seats[chair].offline) continue;
        uint8_t notice[PLAYER_LEFT_BODY_SIZE] = {};
        // Layout: user id at 0, chair at 4, table at its own offset, as in the server's
        // PushPlayerLeft. The id must be copied before RemoveSeat clears it.
        std::memcpy(notice, &m_seats[chair].userId, 4);
        std::memcpy(notice + 4, &chair, 4);
        std::memcpy(notice + PLAYER_LEFT_TABLE_OFFSET, &m_tableNo, 4);
        RemoveSeat(chair);
        PushToTable(NTF_PLAYER_LEFT, notice, sizeof notice, chair);
    }
    AddBots(0, false);  // the bots press Start for the next game
}

// Ends the game without a result: the last result and the number of games played stay as they
// were.
void CServerTable::AbortGame(int leaver)
{
    GameAbortedNotice notice = {};
    notice.Chair = leaver;
    notice.Forced = 1;
    PushToTable(NTF_GAME_ABORTED, &notice, sizeof notice, leaver);
    m_engine->Reset(false);
    m_botWaiting = false;
    for (SeatState& seat : m_seats) seat.ready = false;
    AddBots(0, false);  // the bots press Start for the next game
}

void CServerTable::GetInfo(int chair, bool noHands, GameInfoRecord& record) const
{
    m_engine->GetGameInfo(&record, sizeof record, chair, noHands);
}

void CServerTable::SetLookPermission(int chair, int lookerUserId, bool allow)
{
    if (!IsTaken(chair)) return;
    if (allow) {
        m_seats[chair].allowedLookers.insert(lookerUserId);
    } else {
        m_seats[chair].allowedLookers.erase(lookerUserId);
    }
}

bool CServerTable::IsLookAllowed(int chair, int lookerUserId) const
{
    return IsTaken(chair) && m_seats[chair].allowedLookers.count(lookerUserId) != 0;
}

void CServerTable::SendLookOnCards(int chair)
{
    if (!IsPlaying() || !IsTaken(chair) || m_seats[chair].allowedLookers.empty()) return;
    LookOnCardsNotice notice = {};
    notice.Chair = chair;
    std::fill(notice.Cards, notice.Cards + NOTICE_MAX_CARDS, NO_CARD);
    notice.CardCount = static_cast<uint32_t>(m_engine->GetHand(chair, notice.Cards, NOTICE_MAX_CARDS));
    // Passing the set makes the sink skip looker-ons of this chair that have no permission.
    m_sink.ToLookers(m_tableNo, chair, NTF_LOOKON_CARDS, &notice, sizeof notice, &m_seats[chair].allowedLookers);
}

// Call it whenever the turn or the presence of its player changes. A turn of an online player, or
// of an offline one with a wait of 0, switches the clock off.
void CServerTable::ArmBots()
{
    const int chair = IsPlaying() ? m_engine->GetCurrentChair() : -1;
    const bool absent = chair >= 0 && IsTaken(chair) && m_seats[chair].offline && m_absentWaitMs > 0;
    m_botWaiting = absent || (chair >= 0 && IsBot(chair));
    m_botDue = GetTickCount() + (absent ? m_absentWaitMs : m_botDelayMs);
}

bool CServerTable::Tick()
{
    // The signed difference survives the wrap of the tick count: due at 0x10 and now 0xFFFFFFF0
    // gives -32, not yet due, where a plain comparison would fire early.
    if (!m_botWaiting || static_cast<int32_t>(GetTickCount() - m_botDue) < 0) return false;
    // Cleared before acting, because the play below arms the clock for the next turn and clearing
    // it afterwards would undo that.
    m_botWaiting = false;
    const int chair = m_engine->GetCurrentChair();
    if (!IsPlaying()) return false;
    if (IsTaken(chair) && m_seats[chair].offline) {
        PlayFor(chair);
        return true;
    }
    if (!IsBot(chair)) return false;
    CardId hand[THROW_SLOTS];
    std::fill(hand, hand + THROW_SLOTS, NO_CARD);
    m_engine->GetHand(chair, hand, HAND_SLOTS);
    if (m_engine->IsFreeLead() && m_engine->IsAllWild(THROW_SLOTS, hand)) {
        GiveUpJokers(chair, GiveUpJokersBody{{m_seats[chair].userId, 0, m_tableNo, chair}, 0});
        return true;
    }
    CardId cards[THROW_SLOTS];
    uint32_t type = 0;
    if (FindBotThrow(*m_engine, chair, cards, type)) {
        // A refused throw falls through to the pass below. The second test covers a throw that
        // ended the game.
        if (PlayThrow(chair, cards, type, true).NextChair >= 0 || !IsPlaying()) return true;
    }
    if (!m_engine->IsFreeLead()) PlayPass(chair, true);
    return true;
}

void CServerTable::PushToTable(uint32_t id, const void* data, uint32_t length, int except)
{
    for (int chair = 0; chair < ZELK_CHAIRS; ++chair) {
        if (chair != except) m_sink.ToPlayer(m_tableNo, chair, id, data, length);
        // The exception applies to the player alone; looker-ons of that chair got no reply and
        // still need the push.
        m_sink.ToLookers(m_tableNo, chair, id, data, length, nullptr);
    }
}
