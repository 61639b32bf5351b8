// The test server's part of the game: the game's requests of the table's players and
// looker-ons, answered and relayed through the table's game, and the bots' clock.
#include "tools/server/TestGameServer.h"

#include "rules/protocol/GameNotifications.h"
#include "rules/protocol/GameRequests.h"
#include "net/PvkFrame.h"
#include "rules/Cards.h"
#include "tools/server/ServerBody.h"

#include <algorithm>
#include <cstring>

namespace {

// The sleep between two passes of BotThread. Each pass takes m_lock, so the time between passes is
// this value plus the wait for the lock and the work of the pass itself.
constexpr DWORD kBotTickMs = 10;

// The card ids of a list, up to its first empty entry, for the log.
std::string CardText(const int32_t* cards, int slots)
{
    std::string text;
    // The slots bound comes before the read, so a full list without an empty entry ends there. A
    // list of 5, 9, NO_CARD, 7 gives "5,9".
    for (int i = 0; i < slots && cards[i] != NO_CARD; ++i) {
        if (i > 0) text += ',';
        text += std::to_string(cards[i]);
    }
    return text;
}

}  // namespace

// Looks up without creating: operator[] would leave an empty entry for an unknown number. The
// table stays owned by m_tables, so the pointer holds only as long as its entry does.
CServerTable* CTestGameServer::FindTable(int32_t tableNo)
{
    const auto found = m_tables.find(tableNo);
    return found == m_tables.end() ? nullptr : found->second.get();
}

// A connected client at the chair comes first and a bot of the table second; null means that
// neither is there.
const WireUserRecord* CTestGameServer::FindSeatUser(int32_t tableNo, int32_t chair)
{
    if (const Client* seated = FindSeat(tableNo, chair)) return &seated->user;
    const CServerTable* table = FindTable(tableNo);
    return table ? table->GetBotUser(chair) : nullptr;
}

bool CTestGameServer::SeatInGame(Client& client)
{
    if (client.chairNo >= ZELK_CHAIRS) return true;  // outside the game's chairs: the framework's table only
    auto& table = m_tables[client.tableNo];
    if (!table) {
        const uint32_t seed = m_options.seeded ? m_options.seed : GetTickCount() ^ static_cast<uint32_t>(client.tableNo);
        table = std::make_unique<CServerTable>(client.tableNo, seed, static_cast<ITableSink&>(*this),
                                               static_cast<uint32_t>(m_options.botDelayMs),
                                               m_options.testHooks ? m_options.gamePlays : 0,
                                               static_cast<uint32_t>(m_options.absentWaitMs));
    }
    if (!table->Seat(client.chairNo, client.user.userId)) return false;
    if (m_options.bots > 0 && !table->IsPlaying()) {
        int bots = 0;
        for (int chair = 0; chair < ZELK_CHAIRS; ++chair) bots += table->IsBot(chair) ? 1 : 0;
        table->AddBots(m_options.bots - bots, false);
    }
    return true;
}

// Adds the game record to a body the caller has begun. Without a table or a running game the body
// stays as it is.
void CTestGameServer::AppendGameState(const Client& client, Body& body)
{
    CServerTable* table = FindTable(client.tableNo);
    if (!table || !table->IsPlaying()) return;
    GameInfoRecord record;
    // A looker-on without permission gets the record without hands.
    const bool noHands = client.lookerOn && !table->IsLookAllowed(client.chairNo, client.user.userId);
    table->GetInfo(client.chairNo, noHands, record);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    body.insert(body.end(), bytes, bytes + sizeof record);
}

// True only when the connection dropped in a running game: the table is then told of a
// disconnection rather than a leave. Other departures return false.
bool CTestGameServer::LeaveGameTable(Client& client)
{
    CServerTable* table = FindTable(client.tableNo);
    // The user id must match the one at the chair, since a looker-on has the same chair number as
    // the player watched and must not remove that player by leaving.
    if (!table || table->GetUserId(client.chairNo) != client.user.userId) return false;
    if (client.closed && table->IsPlaying()) {
        table->Disconnect(client.chairNo);
        return true;
    }
    table->Leave(client.chairNo);
    return false;
}

// Answers one game request under m_lock. Cases that have no reply leave code and body as the
// caller set them. ToPlayer takes m_lock again while it is held here, so the lock must be one that
// its owner can enter twice.
void CTestGameServer::HandleGame(Client& client, const WireMessage& request, uint32_t& code, Body& body)
{
    const Body& data = request.data;
    CPvkAutoLock lock(&m_lock);
    CServerTable* table = client.entered ? FindTable(client.tableNo) : nullptr;
    if (!table) return;
    const int chair = client.chairNo;
    // A player acts for the own chair only; a looker-on only asks to see the hand.
    const bool player = !client.lookerOn && table->GetUserId(chair) == client.user.userId;
    switch (request.id) {
    case REQ_START_GAME:
        if (player && !table->IsPlaying()) {
            table->Start(chair, ReadBody<SeatAddressBody>(data));
            // No game was running before Start, so a running one here was begun by this very call,
            // and its hands are logged once.
            if (table->IsPlaying()) LogHands(*table);
        }
        break;
    case REQ_GET_TABLE_STATE: {
        GameInfoRecord record;
        table->GetInfo(chair, !player && !table->IsLookAllowed(chair, client.user.userId), record);
        code = RC_OK;
        body = ToBody(record);
        break;
    }
    case REQ_THROW_CARDS: {
        // The size is checked before the fixed part is read, and before the sender's role, so a
        // short request gets RC_INVALID_PARAM from a looker-on too.
        if (data.size() < ThrowRequestSize(0)) {
            code = RC_INVALID_PARAM;
            break;
        }
        const auto throwRequest = ReadBody<ThrowRequest>(data);
        if (!player) break;
        // An action for another chair goes to ActFor and gets no ThrowReply. The last argument
        // tells the two uses apart: true here, false for a pass.
        if (throwRequest.Head.OnBehalf) {
            table->ActFor(chair, throwRequest.Head.Chair, true);
            break;
        }
        CardId cards[THROW_SLOTS];
        std::fill(cards, cards + THROW_SLOTS, NO_CARD);
        const size_t sent = (data.size() - ThrowRequestSize(0)) / 4;
        // Takes the smallest of the claimed count, the cards that really arrived and the slots. A
        // claim of 5 cards with 12 bytes after the fixed part copies at most 3, as a card takes 4
        // bytes; the other slots keep NO_CARD.
        const size_t count = std::min<size_t>({throwRequest.CardCount, sent, THROW_SLOTS});
        std::copy(throwRequest.Cards, throwRequest.Cards + count, cards);
        // The head must name the sender's own user id and chair. Otherwise the table is not asked,
        // and the reply carries a NextChair of -1, the mark of a refusal, still under RC_OK.
        const bool own = static_cast<int>(throwRequest.Head.UserId) == client.user.userId && throwRequest.Head.Chair == chair;
        const ThrowReply reply = own ? table->Throw(chair, cards, throwRequest.Type) : ThrowReply{-1, 0, 0, {}};
        if (reply.NextChair < 0) {
            Log("throw of chair %d refused: type 0x%x cards %s", chair, throwRequest.Type,
                CardText(cards, THROW_SLOTS).c_str());
        }
        code = RC_OK;
        body = ToBody(reply);
        break;
    }
    case REQ_PASS: {
        if (data.size() < sizeof(ActionHead)) {
            code = RC_INVALID_PARAM;
            break;
        }
        const auto head = ReadBody<ActionHead>(data);
        if (!player) break;
        if (head.OnBehalf) {
            table->ActFor(chair, head.Chair, false);
            break;
        }
        // Same rule as for a throw: a head that names someone else gets the refusal reply without
        // reaching the table.
        const bool own = static_cast<int>(head.UserId) == client.user.userId && head.Chair == chair;
        code = RC_OK;
        body = ToBody(own ? table->Pass(chair) : PassReply{-1, 0});
        break;
    }
    case REQ_GIVE_UP_JOKERS:
        if (player) table->GiveUpJokers(chair, ReadBody<GiveUpJokersBody>(data));
        break;
    case REQ_LOOK_ASK:
        // The question goes to the player at the watched chair, with the asker's id and place
        // taken from the connection and not from the request.
        if (client.lookerOn) {
            SeatAddressBody ask = {};
            ask.seat = {client.user.userId, 0, client.tableNo, chair};
            ToPlayer(client.tableNo, chair, REQ_LOOK_ASK, &ask, sizeof ask);
        }
        break;
    case REQ_LOOK_PERMISSION:
        if (player) {
            auto permission = ReadBody<LookPermissionBody>(data);
            // The seat is rebuilt from the connection, so the table sees the true sender; only
            // RoomId is kept from the request. The exit request and its answer do the same.
            permission.Seat = {client.user.userId, permission.Seat.RoomId, client.tableNo, chair};
            permission.Allow = permission.Allow ? 1 : 0;
            // The permission is recorded before it is announced and before the hand is sent to the
            // lookers.
            table->SetLookPermission(chair, permission.LookerUserId, permission.Allow != 0);
            table->PushToTable(NTF_LOOK_PERMISSION, &permission, sizeof permission, chair);
            if (permission.Allow) table->SendLookOnCards(chair);
        }
        break;
    case REQ_EXIT_REQUEST:
        if (player && table->IsPlaying()) {
            auto exit = ReadBody<ExitRequestBody>(data);
            exit.Seat = {client.user.userId, exit.Seat.RoomId, client.tableNo, chair};
            // The text comes from the client and may fill its field, so the last character is
            // forced to end it before it is relayed.
            exit.Reason[EXIT_REASON_FIELD - 1] = '\0';
            table->PushToTable(REQ_EXIT_REQUEST, &exit, sizeof exit, chair);
        }
        break;
    case REQ_EXIT_ANSWER:
        if (player && table->IsPlaying()) {
            auto answer = ReadBody<ExitAnswerBody>(data);
            answer.Seat = {client.user.userId, answer.Seat.RoomId, client.tableNo, chair};
            answer.Agree = answer.Agree ? 1 : 0;
            table->PushToTable(REQ_EXIT_ANSWER, &answer, sizeof answer, chair);
        }
        break;
    case REQ_TEST_BOTS: {
        if (!m_options.testHooks) break;
        const int32_t seated = table->AddBots(static_cast<int>(ReadBody<uint32_t>(data)), true);
        code = RC_OK;
        body = ToBody(seated);
        break;
    }
    default:
        break;
    }
}

// Asks for each chair's record with its hand, whatever the look permissions say; the result goes
// to the log and not to a client.
void CTestGameServer::LogHands(const CServerTable& table)
{
    for (int chair = 0; chair < ZELK_CHAIRS; ++chair) {
        GameInfoRecord record;
        table.GetInfo(chair, false, record);
        Log("hand of chair %d at table %d: %s", chair, table.GetTableNo(), CardText(record.OwnHand, RECORD_HAND_SLOTS).c_str());
    }
}

// Sends to the client connected at the chair. With no client there, as at a bot's chair, the
// message is dropped.
void CTestGameServer::ToPlayer(int table, int chair, uint32_t id, const void* data, uint32_t length)
{
    CPvkAutoLock lock(&m_lock);
    if (Client* seated = FindSeat(table, chair)) {
        seated->sender.Message(id, data, length);
        Log("pushed %u to chair %d of table %d", id, chair, table);
    }
}

void CTestGameServer::ToLookers(int table, int chair, uint32_t id, const void* data, uint32_t length,
                                const std::set<int>* allowed)
{
    CPvkAutoLock lock(&m_lock);
    EncodedMessage message;  // once for all of them
    for (Client* other : m_clients) {
        if (!other->entered || !other->lookerOn || other->tableNo != table || other->chairNo != chair) continue;
        if (allowed && !allowed->count(other->user.userId)) continue;
        if (!message) message = EncodeWireMessage(m_codec, id, data, length);
        other->sender.Message(message);
        Log("pushed %u to looker-on %d of table %d", id, other->user.userId, table);
    }
}

DWORD WINAPI CTestGameServer::BotThread(void* parameter)
{
    auto* server = static_cast<CTestGameServer*>(parameter);
    while (!server->m_stopping) {
        Sleep(kBotTickMs);
        // Declared inside the loop, after the sleep, so the lock is released at the end of each
        // pass and requests can run while the thread sleeps.
        CPvkAutoLock lock(&server->m_lock);
        for (auto& [number, table] : server->m_tables) table->Tick();
        server->FreeEmptyTables();  // a game's end lets go of the players who had dropped
    }
    return 0;
}

// Must not be called with m_lock held: the thread may need that lock to finish its pass, and the
// wait has no limit. A second call finds no handle and returns at once.
void CTestGameServer::StopBots()
{
    if (!m_botThread) return;
    // Set before the wait, because the loop ends only once it sees this flag.
    InterlockedExchange(&m_stopping, 1);
    WaitForSingleObject(m_botThread, INFINITE);
    CloseHandle(m_botThread);
    m_botThread = nullptr;
}
