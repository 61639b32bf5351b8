/*
 * Accepts connections on the loopback address and serves each on a thread of its own: the greeting
 * is checked, then requests are read, handled and answered in turn until the connection ends. Run
 * lists a client and its thread takes it off the list and deletes it. The client list, tables and
 * table scripts are shared between threads under m_lock, and helpers that walk them expect it to
 * be held. Waiting, such as reading, sleeping for the relay budget or flushing, happens outside
 * that lock. Pushes to a table are encoded once and queued on the senders of the clients there.
 */
#include "tools/server/TestGameServer.h"

#include "rules/protocol/GameNotifications.h"
#include "rules/protocol/GameRequests.h"
#include "net/PvkTextField.h"
#include "net/PvkFrame.h"
#include "net/PvkByteBuffer.h"
#include "net/PvkRequest.h"
#include "tools/server/ServerBody.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Covers the greeting, and for a refused connection also its first request.
constexpr int kGreetingWaitMs = 10000;
// What may be queued for one client: twice the largest message.
constexpr size_t kSendQueueLimit = 2 * PVK_MAX_MESSAGE_SIZE;
// How long a closing connection gets to take what is queued for it.
constexpr DWORD kFlushMs = 2000;
constexpr char kServerFullText[] = "服务器连接已满，请稍后再试";
constexpr char kLookersFullText[] = "旁观人数已满，请稍后再试";

}  // namespace

CTestGameServer::Client::Client(SOCKET socket, const uint8_t* key, bool overLimit, uint32_t relayRate)
    : channel(socket, key), sender(channel, kSendQueueLimit), relayBudget(relayRate), refused(overLimit)
{
}

// The codec takes its key from m_options rather than from the parameter, so m_options must be
// declared before m_codec. If the log file cannot be opened, m_log is null and Log does nothing.
CTestGameServer::CTestGameServer(const ServerOptions& options) : m_options(options), m_codec(WireCodec(m_options.key.bytes))
{
    if (!m_options.logPath.empty()) m_log = std::fopen(m_options.logPath.c_str(), "a");
}

CTestGameServer::~CTestGameServer()
{
    Stop();
    if (m_log) std::fclose(m_log);
}

void CTestGameServer::Log(const char* format, ...)
{
    if (!m_log) return;
    // The log has its own lock, so lines can be written with or without m_lock held. Nothing in
    // here takes m_lock, which keeps the order of the two locks one way.
    CPvkAutoLock lock(&m_logLock);
    SYSTEMTIME now;
    GetLocalTime(&now);
    std::fprintf(m_log, "%02d:%02d:%02d.%03d  ", now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(m_log, format, arguments);
    va_end(arguments);
    std::fputc('\n', m_log);
    // Flushed per line, so the log is complete up to the last line even if the process is
    // terminated.
    std::fflush(m_log);
}

// False when the socket cannot be made, bound or listened on; Winsock has to be started before.
// The bot thread is not started in those cases.
bool CTestGameServer::Listen()
{
    m_listen = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (m_listen == INVALID_SOCKET) return false;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<u_short>(m_options.port));
    if (bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(m_listen, SOMAXCONN) != 0) {
        return false;
    }
    int size = sizeof address;
    // With port 0 the system picks a free port, and asking the socket is the way to learn which
    // one.
    getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &size);
    m_port = ntohs(address.sin_port);
    Log("listening on 127.0.0.1:%d", m_port);
    m_botThread = CreateThread(nullptr, 0, BotThread, this, 0, nullptr);
    return true;
}

// Closing the listening socket makes the accept in Run fail, and that is what ends Run. The handle
// is reset, so the call from the destructor after an earlier Stop does not close it twice.
void CTestGameServer::Stop()
{
    StopBots();
    if (m_listen != INVALID_SOCKET) {
        closesocket(m_listen);
        m_listen = INVALID_SOCKET;
    }
}

// Carries two pointers through the single parameter of CreateThread. The new thread copies and
// deletes it; if no thread came up, Run does.
struct ClientStart {
    CTestGameServer* server;
    void* client;
};

// Blocks until the listening socket is closed. With maxClients 10, ten connections are served, up
// to ten more are told that the server is full, and further ones are closed at once.
void CTestGameServer::Run()
{
    for (;;) {
        const SOCKET accepted = accept(m_listen, nullptr, nullptr);
        if (accepted == INVALID_SOCKET) return;
        bool overLimit = false;
        {
            CPvkAutoLock lock(&m_lock);
            overLimit = static_cast<int>(m_clients.size()) >= m_options.maxClients;
            if (overLimit && m_refusing >= m_options.maxClients) {
                // Even the refusals are at their limit: closed without a word.
                Log("connection closed: %d served and %d being refused", m_options.maxClients, m_refusing);
                closesocket(accepted);
                continue;
            }
        }
        auto* client = new Client(accepted, m_options.key.bytes, overLimit, static_cast<uint32_t>(m_options.relayRate));
        if (!client->sender.Start()) {
            // The client is on no list and in no count yet, so deleting it is enough.
            delete client;
            continue;
        }
        {
            // Registered before its thread exists, because the thread undoes this at its end and
            // could otherwise get there first.
            CPvkAutoLock lock(&m_lock);
            if (overLimit) {
                ++m_refusing;
            } else {
                m_clients.push_back(client);
            }
        }
        auto* start = new ClientStart{this, client};
        HANDLE thread = CreateThread(nullptr, 0, ClientThread, start, 0, nullptr);
        if (thread) {
            // Closing the handle does not stop the thread; no one waits for it.
            CloseHandle(thread);
        } else {
            delete start;
            {
                // No thread will undo the registration, so it is taken back here before the client
                // is deleted.
                CPvkAutoLock lock(&m_lock);
                if (overLimit) {
                    --m_refusing;
                } else {
                    m_clients.erase(std::find(m_clients.begin(), m_clients.end(), client));
                }
            }
            delete client;
        }
    }
}

// Owns the client from here on and deletes it at the end. What it undoes depends on refused, since
// a refused client was counted in m_refusing and not listed.
DWORD WINAPI CTestGameServer::ClientThread(void* parameter)
{
    const ClientStart start = *static_cast<ClientStart*>(parameter);
    delete static_cast<ClientStart*>(parameter);
    auto* client = static_cast<Client*>(start.client);
    CTestGameServer& server = *start.server;
    if (client->refused) {
        server.Refuse(*client);
    } else {
        server.Serve(*client);
    }
    {
        // Leaving the table and the list happens under one lock. Afterwards no other thread can
        // find the client through m_clients, so it can be flushed and deleted without the lock.
        CPvkAutoLock lock(&server.m_lock);
        if (client->refused) {
            --server.m_refusing;
        } else {
            client->closed = true;
            server.RemoveFromTable(*client);
            auto& clients = server.m_clients;
            clients.erase(std::find(clients.begin(), clients.end(), client));
            // Comes after the client is off its table, or its own entry would keep the table in
            // use.
            server.FreeEmptyTables();
        }
    }
    // No one sends to it any more: what is queued gets a moment to go out.
    client->sender.Finish(kFlushMs);
    if (client->sender.WasOverrun()) {
        server.Log("client dropped: could not keep up (%u bytes queued at most)",
                   static_cast<unsigned>(client->sender.GetPeakBytes()));
    }
    delete client;
    return 0;
}

bool CTestGameServer::ReadGreeting(Client& client)
{
    std::vector<uint8_t> greeting;
    // The size is compared before the bytes, so memcmp does not read past a greeting that is too
    // short.
    if (!client.channel.ReadGreeting(greeting, 256, kGreetingWaitMs) || greeting.size() != GAME_GREETING_SIZE ||
        std::memcmp(greeting.data(), GAME_GREETING, GAME_GREETING_SIZE) != 0) {
        Log("greeting refused (%u bytes)", static_cast<unsigned>(greeting.size()));
        return false;
    }
    Log("greeting accepted");
    return true;
}

// Waits for the first request, because the text can reach the client just as the reply to one. A
// request that expects no answer gets none, and the connection is closed all the same.
void CTestGameServer::Refuse(Client& client)
{
    WireMessage request;
    if (!ReadGreeting(client) || client.channel.Read(request, kGreetingWaitMs) != WireReadResult::kMessage) return;
    Log("connection refused: %d connections served", m_options.maxClients);
    if (request.responseExpected) {
        // sizeof counts the closing zero, so the text goes out terminated.
        client.sender.Reply(request.sequence, RC_SERVER_TEXT, kServerFullText, sizeof kServerFullText);
    }
    client.sender.CloseAfterQueued();
}

bool CTestGameServer::IsEntered(const Client& client)
{
    CPvkAutoLock lock(&m_lock);
    return client.entered;
}

bool CTestGameServer::IsInRunningGame(const Client& client)
{
    CPvkAutoLock lock(&m_lock);
    const CServerTable* table = client.entered && !client.lookerOn ? FindTable(client.tableNo) : nullptr;
    // The user id is compared as well: the chair must still be held by this client's user, not
    // merely have been taken when it entered.
    return table && table->IsPlaying() && table->GetUserId(client.chairNo) == client.user.userId;
}

// 0 stands for a client at no table.
int32_t CTestGameServer::SenderId(const Client& client)
{
    CPvkAutoLock lock(&m_lock);
    return client.entered ? client.user.userId : 0;
}

void CTestGameServer::Serve(Client& client)
{
    if (!ReadGreeting(client)) return;
    for (;;) {
        WireMessage request;
        // Only a connection at a table may stay silent.
        const WireReadResult result = client.channel.Read(request, IsEntered(client) ? -1 : m_options.idleTimeoutMs);
        if (result != WireReadResult::kMessage) {
            Log(result == WireReadResult::kBroken    ? "frame rejected, connection dropped"
                : result == WireReadResult::kTimeout ? "idle connection not at a table closed"
                                                     : "connection closed");
            return;
        }
        // The sender's user once it is at a table, so that a test tells the clients apart.
        Log("request %u seq %u length %u%s from %d", request.id, request.sequence,
            static_cast<unsigned>(request.data.size()), request.responseExpected ? " awaited" : "", SenderId(client));
        // Stays in place when Handle sets no code, as with chat or a test request while the hooks
        // are off. It is seen just by a client that expects a reply.
        uint32_t code = RC_UNSUPPORTED;
        Body body;
        Handle(client, request, code, body);
        // Kept before the reply goes out, so a test that has its answer can already ask for the
        // body. Kept after Handle, so a query for the last body does not find itself.
        if (m_options.testHooks) client.lastBodies.Keep(request.id, request.data);
        if (request.responseExpected) Reply(client, request, code, std::move(body));
        // Checked after the reply, so a client that is to be closed still gets told why.
        if (client.closing) return;
    }
}

// Fills in code and body and leaves the sending to Serve. What is not dealt with here goes to
// HandleGame.
void CTestGameServer::Handle(Client& client, const WireMessage& request, uint32_t& code, Body& body)
{
    const Body& data = request.data;
    switch (request.id) {
    case REQ_CHECK_VERSION: {
        VersionReply version = {};
        version.requiredMajor = m_options.versionMajor;
        version.requiredMinor = m_options.versionMinor;
        code = RC_OK;
        body = ToBody(version);
        break;
    }
    case REQ_ENTER_GAME:
        Enter(client, data, code, body);
        break;
    case REQ_QUERY_LEAVE:
        // Merely answers whether leaving is possible; the seat is not touched. The same holds for
        // the next case, and it is LeaveTable or the end of the connection that frees it.
        code = IsInRunningGame(client) ? RC_GAME_IN_PROGRESS : RC_OK;
        break;
    case REQ_LEAVE_GAME:
        code = RC_OK;
        break;
    case REQ_LEAVE_TABLE:
        LeaveTable(client, data);
        break;
    case REQ_CHAT:
    case REQ_CALL_PLAYER:
        RelayFrom(client, request.id, data.data(), static_cast<uint32_t>(data.size()));
        break;
    case REQ_TABLE_CHAT: {
        const auto chat = ReadBody<ChatRequestBody>(data);
        // The request is rebuilt as the notice that clients receive: user id at 0, then line type
        // and text at their own offsets.
        uint8_t notice[TABLE_CHAT_BODY_SIZE] = {};
        std::memcpy(notice, &chat.seat.userId, 4);
        std::memcpy(notice + TABLE_CHAT_TYPE_OFFSET, &TABLE_CHAT_USER_LINE, 4);
        CopyTextField(reinterpret_cast<char*>(notice) + TABLE_CHAT_TEXT_OFFSET, TABLE_CHAT_BODY_SIZE - TABLE_CHAT_TEXT_OFFSET,
                      chat.text, sizeof chat.text);
        RelayFrom(client, NTF_TABLE_CHAT, notice, sizeof notice);
        break;
    }
    case REQ_REPORT_LATENCY: {
        const auto report = ReadBody<LatencyReport>(data);
        Log("latency of %d: average %d ms, longest %d ms", report.userId, report.averageMs, report.longestMs);
        break;
    }
    case REQ_TEST_SCRIPT: {
        if (!m_options.testHooks) break;
        // Takes the line up to the first zero byte, or the whole body if there is none.
        const std::string line(data.begin(), std::find(data.begin(), data.end(), 0));
        CPvkAutoLock lock(&m_lock);
        // At a table the line joins a script shared by the clients there, so one client can script
        // another's reply. Before entering, it belongs to the connection alone.
        CServerScript& script = client.entered ? m_tableScripts[client.tableNo] : client.script;
        code = script.Add(line) ? RC_OK : RC_INVALID_PARAM;
        break;
    }
    case REQ_TEST_LAST_BODY: {
        if (!m_options.testHooks) break;
        const Body* found = client.lastBodies.Find(ReadBody<uint32_t>(data));
        // A request id not seen yet on this connection gives RC_NOT_FOUND and an empty body.
        code = found ? RC_OK : RC_NOT_FOUND;
        if (found) body = *found;
        break;
    }
    case REQ_TEST_PUSH:
        if (!m_options.testHooks) break;
        code = PushFromTest(client, data) ? RC_OK : RC_INVALID_PARAM;
        break;
    default:
        HandleGame(client, request, code, body);
        break;
    }
}

// The body is a row of entries, each an id, a length and that many bytes, so an entry with 3 bytes
// takes 8 + 3 = 11. They are parsed and encoded before the first is sent, so a malformed one means
// that nothing goes out.
bool CTestGameServer::PushFromTest(Client& client, const Body& data)
{
    std::vector<std::pair<uint32_t, EncodedMessage>> entries;
    for (size_t at = 0; at < data.size();) {
        uint32_t head[2];
        if (data.size() - at < sizeof head) return false;
        std::memcpy(head, data.data() + at, sizeof head);
        at += sizeof head;
        // Compared with what is left rather than by adding to the position, so a huge length
        // cannot wrap around. The check above has made sure that the subtraction does not go below
        // zero.
        if (head[1] > data.size() - at) return false;
        entries.emplace_back(head[0], client.channel.Encode(head[0], data.data() + at, head[1]));
        at += head[1];
    }
    // May sleep, so it comes before the lock.
    WaitForRelayBudget(client);
    uint64_t sent = 0;
    {
        CPvkAutoLock lock(&m_lock);
        if (!client.entered) return false;
        // One lock for the whole row, so pushes made under the lock by other threads cannot fall
        // between the entries. The sending client itself is skipped.
        for (const auto& [id, message] : entries) sent += PushToTable(client.tableNo, &client, id, message);
    }
    client.relayBudget.Spend(sent);
    return true;
}

// The request has been carried out by now, so a script changes just what the client hears of it.
// Serve calls this for awaited requests alone, and the others use up no script line.
void CTestGameServer::Reply(Client& client, const WireMessage& request, uint32_t code, Body body)
{
    // Setting up a script or reading back a body must not consume a line meant for the request
    // under test.
    const bool scriptable = request.id != REQ_TEST_SCRIPT && request.id != REQ_TEST_LAST_BODY;
    const ScriptAction action = scriptable ? TakeScript(client, request.id) : ScriptAction{};
    switch (action.verb) {
    case ScriptVerb::kDelay:
        // Sleeps on this client's thread without the lock: its own next request waits, the other
        // clients go on.
        Sleep(action.value);
        break;
    case ScriptVerb::kOmit:
        Log("reply to seq %u omitted", request.sequence);
        return;
    case ScriptVerb::kClose:
        Log("connection closed instead of the reply to seq %u", request.sequence);
        client.sender.CloseAfterQueued();
        return;
    case ScriptVerb::kText:
        code = RC_SERVER_TEXT;
        body.assign(action.text.begin(), action.text.end());
        // The text from the script has no terminator, and the client gets one as with the server's
        // own texts.
        body.push_back(0);
        break;
    case ScriptVerb::kCode:
        code = action.value;
        body = action.body;
        break;
    case ScriptVerb::kShort:
        // Can shorten but not lengthen: a 10-byte body with a value of 4 becomes 4 bytes, with 20
        // it stays at 10.
        body.resize(std::min<size_t>(body.size(), action.value));
        break;
    case ScriptVerb::kBadFrame: {
        FrameHead head = {};
        head.kind = FRAME_KIND_RESPONSE;
        // Carries the sequence of the request, so the frame is well formed as its answer apart
        // from the checksum.
        head.sequence = request.sequence;
        head.pieceIndex = 1;
        head.lastPiece = 1;
        const uint8_t piece[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        CPvkByteBuffer frame;
        PvkBuildFrame(head, piece, sizeof piece, true, frame);
        frame.GetData(frame.GetSize() - 1)[0] ^= 0xFF;  // the CRC no longer matches
        client.sender.Raw(frame.GetData(), frame.GetSize());
        Log("bad frame sent for seq %u", request.sequence);
        return;
    }
    case ScriptVerb::kNone:
        break;
    }
    Log("reply %u to seq %u length %u", code, request.sequence, static_cast<unsigned>(body.size()));
    client.sender.Reply(request.sequence, code, body.data(), static_cast<uint32_t>(body.size()));
}

ScriptAction CTestGameServer::TakeScript(Client& client, uint32_t requestId)
{
    // The connection's own script goes first, then the one of its table. Lines added before
    // entering therefore still apply afterwards. Take removes the action it returns, so the
    // table's line is left for later when the connection had one.
    ScriptAction action = client.script.Take(requestId);
    if (action.verb != ScriptVerb::kNone) return action;
    CPvkAutoLock lock(&m_lock);
    if (!client.entered) return action;
    const auto found = m_tableScripts.find(client.tableNo);
    return found == m_tableScripts.end() ? action : found->second.Take(requestId);
}

// Needs the lock, and the pointer holds just as long. It finds connected players: looker-ons are
// skipped, and bots or dropped players have no client here.
CTestGameServer::Client* CTestGameServer::FindSeat(int32_t tableNo, int32_t chair)
{
    for (Client* other : m_clients) {
        if (other->entered && !other->lookerOn && other->tableNo == tableNo && other->chairNo == chair) return other;
    }
    return nullptr;
}

CTestGameServer::Body CTestGameServer::UserList(int32_t tableNo)
{
    // Record i is the player of chair i, so the list runs up to the highest chair taken.
    int32_t count = 0;
    // With chairs 0 and 2 taken the count is 3, and record 1 stays zero for the free chair. The
    // lock must be held throughout, or the list could change between counting and copying.
    for (int chair = 0; chair < MAX_SEATS; ++chair) {
        if (FindSeatUser(tableNo, chair)) count = chair + 1;
    }
    Body body(USER_LIST_RECORDS_OFFSET + count * sizeof(WireUserRecord), 0);
    std::memcpy(body.data() + USER_LIST_COUNT_OFFSET, &count, 4);
    for (int chair = 0; chair < count; ++chair) {
        if (const WireUserRecord* seated = FindSeatUser(tableNo, chair)) {
            std::memcpy(body.data() + USER_LIST_RECORDS_OFFSET + chair * sizeof(WireUserRecord), seated,
                        sizeof(WireUserRecord));
        }
    }
    return body;
}

// Checks the request, takes the client off its old table, seats it and answers with the user list
// and game state. Refusals before RemoveFromTable leave the old place untouched; a later one
// leaves the client at no table.
void CTestGameServer::Enter(Client& client, const Body& data, uint32_t& code, Body& body)
{
    if (data.size() < static_cast<size_t>(ENTER_GAME_PART_SIZE)) {
        code = RC_REQUEST_FAILED;
        return;
    }
    const auto enter = ReadBody<EnterGameRecord>(data);
    WireUserRecord user = enter.user;
    // A request without the full user record is accepted too; the user then gets an empty record
    // with a name made from the id.
    if (data.size() < sizeof enter) {
        user = WireUserRecord{};
        char name[32];
        std::snprintf(name, sizeof name, "玩家%d", enter.userId);
        CopyTextToField(user.name, name);
    }
    // The fields next to the record win over the same ones inside it, so the list and the table
    // agree on user and chair.
    user.userId = enter.userId;
    user.userFlags = enter.userFlags;
    user.tableNo = enter.tableNo;
    user.chairNo = enter.chairNo;

    CPvkAutoLock lock(&m_lock);
    const int32_t oldTable = client.entered ? client.tableNo : -1;
    const bool lookerOn = enter.isLookerOn != 0;
    const bool validChair = enter.chairNo >= 0 && enter.chairNo < MAX_SEATS;
    const Client* holder = validChair ? FindSeat(enter.tableNo, enter.chairNo) : nullptr;
    // A client may enter again on the chair that it holds itself. Chairs of bots and dropped
    // players have no holder here and are judged by SeatInGame.
    if (enter.userId == 0 || !validChair || (!lookerOn && holder && holder != &client)) {
        code = RC_ENTER_FAILED;
        return;
    }
    if (lookerOn && !HasRoomForLooker(client, enter.tableNo)) {
        // Told so and closed, so that it holds no connection a player could use.
        Log("looker-on %d refused: no room at table %d", enter.userId, enter.tableNo);
        code = RC_SERVER_TEXT;
        body.assign(kLookersFullText, kLookersFullText + sizeof kLookersFullText);
        client.closing = true;
        return;
    }
    RemoveFromTable(client);
    client.entered = true;
    client.lookerOn = lookerOn;
    client.tableNo = enter.tableNo;
    client.chairNo = enter.chairNo;
    client.user = user;
    // Runs after the client's fields are set, since it is given nothing but the client; that is
    // why they are taken back on failure.
    if (!lookerOn && !SeatInGame(client)) {
        // Refused: at no table, so nothing it sends reaches this one.
        client.entered = false;
        client.tableNo = -1;
        client.chairNo = -1;
        code = RC_ENTER_FAILED;
        FreeEmptyTables();
        return;
    }
    code = RC_ENTERED_USER_LIST;
    // Built after seating, so the newcomer is in its own list; the others learn of it by the push
    // below. A looker-on is not announced.
    body = UserList(enter.tableNo);
    AppendGameState(client, body);
    if (!lookerOn) PushToTable(client.tableNo, &client, NTF_PLAYER_ENTERED, &user, sizeof user);
    // Not done earlier, because between RemoveFromTable and the new entry a table could look empty
    // and be erased with its game.
    if (oldTable != client.tableNo) FreeEmptyTables();
}

bool CTestGameServer::HasRoomForLooker(const Client& client, int32_t tableNo) const
{
    // Without a set limit, half the connections may be looker-ons but at least one: 9 gives 4, and
    // 1 gives 1 instead of 0.
    const int most = m_options.maxLookers > 0 ? m_options.maxLookers : std::max(1, m_options.maxClients / 2);
    int atTable = 0, inAll = 0;
    for (const Client* other : m_clients) {
        // The client itself is left out, so a looker-on that changes tables or enters again does
        // not take up two places.
        if (other == &client || !other->entered || !other->lookerOn) continue;
        ++inAll;
        atTable += other->tableNo == tableNo ? 1 : 0;
    }
    return atTable < m_options.tableLookers && inAll < most;
}

void CTestGameServer::LeaveTable(Client& client, const Body& data)
{
    const auto leave = ReadBody<LeaveRequestBody>(data);
    CPvkAutoLock lock(&m_lock);
    if (!client.entered) return;
    if (leave.targetUserId == client.user.userId) {
        RemoveFromTable(client);
        FreeEmptyTables();
        return;
    }
    // For another: only a player whose client has gone, named by a player of the same table
    // (the hall tells the others when a player left). Anyone still connected leaves for itself.
    CServerTable* table = client.lookerOn ? nullptr : FindTable(client.tableNo);
    // The client must still hold its own chair before it may name another player.
    if (!table || table->GetUserId(client.chairNo) != client.user.userId) return;
    for (int chair = 0; chair < ZELK_CHAIRS; ++chair) {
        // A free chair also has user id 0, but it is not offline, so a target of 0 matches
        // nothing.
        if (table->GetUserId(chair) != leave.targetUserId || !table->IsOffline(chair)) continue;
        Log("player %d left for %d, who had dropped", client.user.userId, leave.targetUserId);
        // A running game is aborted first, so the others hear of the abort before the player's
        // leaving. The notice below skips no one, and the client that asked gets it too.
        table->Leave(chair);
        PushPlayerLeft(client.tableNo, nullptr, leave.targetUserId, chair);
        FreeEmptyTables();
        return;
    }
    Log("leave of %d for %d refused", client.user.userId, leave.targetUserId);
}

void CTestGameServer::PushPlayerLeft(int32_t tableNo, const Client* skip, int32_t userId, int32_t chair)
{
    uint8_t notice[PLAYER_LEFT_BODY_SIZE] = {};
    std::memcpy(notice, &userId, 4);
    std::memcpy(notice + 4, &chair, 4);
    std::memcpy(notice + PLAYER_LEFT_TABLE_OFFSET, &tableNo, 4);
    PushToTable(tableNo, skip, NTF_PLAYER_LEFT, notice, sizeof notice);
}

// Called with the lock held.
void CTestGameServer::RemoveFromTable(Client& client)
{
    if (!client.entered) return;
    // Cleared before anything is pushed, since PushToTable sends to entered clients; the leaving
    // one does not hear of its own departure.
    client.entered = false;
    const int32_t tableNo = client.tableNo;
    // True when the player keeps the seat in the game table; then no notice of leaving is sent. A
    // looker-on holds no seat and does not get that far.
    const bool stays = !client.lookerOn && LeaveGameTable(client);
    if (!stays && client.lookerOn) {
        PushToTable(tableNo, &client, NTF_LOOKER_LEFT, &client.user.userId, 4);
    } else if (!stays) {
        PushPlayerLeft(tableNo, &client, client.user.userId, client.chairNo);
    }
    client.tableNo = -1;
    client.chairNo = -1;
}

void CTestGameServer::PushToTable(int32_t tableNo, const Client* skip, uint32_t id, const void* data, uint32_t length)
{
    // Encoded with the server's own codec, for pushes that do not come from one client's channel.
    PushToTable(tableNo, skip, id, EncodeWireMessage(m_codec, id, data, length));
}

// Needs the lock. The encoded message is shared by the receivers, looker-ons included, and a null
// one reaches no one. Returns the bytes that the senders took: 100 bytes queued for three clients
// give 300, which is what a relaying client is charged.
uint64_t CTestGameServer::PushToTable(int32_t tableNo, const Client* skip, uint32_t id, const EncodedMessage& message)
{
    if (!message) return 0;
    uint64_t queued = 0;
    for (Client* other : m_clients) {
        if (other->entered && other->tableNo == tableNo && other != skip && other->sender.Message(message)) {
            queued += message->GetSize();
        }
    }
    Log("pushed %u to table %d", id, tableNo);
    return queued;
}

// Must be called without the lock: it may sleep, and the other clients would stand still
// meanwhile.
void CTestGameServer::WaitForRelayBudget(Client& client)
{
    const DWORD waitMs = client.relayBudget.GetWaitMs();
    if (waitMs == 0) return;
    Log("relays of %d held back %u ms", SenderId(client), static_cast<unsigned>(waitMs));
    Sleep(waitMs);
}

// Encodes and waits before taking the lock, and charges the sender afterwards for what was really
// queued. No one is skipped, so the sender gets its own line back. At no table nothing is sent and
// 0 is charged.
void CTestGameServer::RelayFrom(Client& from, uint32_t id, const void* data, uint32_t length)
{
    const EncodedMessage message = from.channel.Encode(id, data, length);
    WaitForRelayBudget(from);
    uint64_t sent = 0;
    {
        CPvkAutoLock lock(&m_lock);
        if (from.entered) sent = PushToTable(from.tableNo, nullptr, id, message);
    }
    from.relayBudget.Spend(sent);
}

// Called with the lock held.
void CTestGameServer::FreeEmptyTables()
{
    // A table is in use while a client is entered there, even just looking on, or while a player
    // holds a chair, even offline. One with nothing but bots is erased, and its script with it.
    std::set<int32_t> used;
    for (const Client* client : m_clients) {
        if (client->entered) used.insert(client->tableNo);
    }
    for (const auto& [number, table] : m_tables) {
        if (table->HasPlayers()) used.insert(number);
    }
    for (auto table = m_tables.begin(); table != m_tables.end();) {
        // erase returns the next entry; stepping on from the erased one would use a dead iterator.
        table = used.count(table->first) ? std::next(table) : m_tables.erase(table);
    }
    for (auto script = m_tableScripts.begin(); script != m_tableScripts.end();) {
        script = used.count(script->first) ? std::next(script) : m_tableScripts.erase(script);
    }
}
