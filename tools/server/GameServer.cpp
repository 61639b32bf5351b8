/*
 * Serves the game protocol on the loopback address, with one thread per client and replies that a
 * script can alter. Listen opens the port and Run accepts connections; each ClientThread passes
 * its connection to Serve, which checks the greeting and then reads, handles and answers one
 * request at a time. Handle fills a code and a body, and Reply sends, changes, delays or drops
 * them. The client list and the seats are shared between threads under m_lock. Listen has to
 * succeed before Run, and Stop ends Run by closing the listening socket.
 */
#include "tools/server/GameServer.h"

#include "framework/GameNotifications.h"
#include "framework/GameRequests.h"
#include "net/PvkTextField.h"
#include "net/PvkFrame.h"
#include "net/PvkByteBuffer.h"
#include "tools/server/ServerBody.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kGreetingWaitMs = 10000;

}  // namespace

CTestGameServer::CTestGameServer(const ServerOptions& options) : m_options(options)
{
    // When the file cannot be opened m_log is null and Log does nothing, so the server runs
    // without a log.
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
    // One line is written in several calls; the lock keeps lines from different threads from
    // mixing.
    CPvkAutoLock lock(&m_logLock);
    SYSTEMTIME now;
    GetLocalTime(&now);
    std::fprintf(m_log, "%02d:%02d:%02d.%03d  ", now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(m_log, format, arguments);
    va_end(arguments);
    std::fputc('\n', m_log);
    // Flushed line by line, so the log is complete up to the last event even if the process dies.
    std::fflush(m_log);
}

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
    // Reads back the port actually bound: with port 0 in the options the system picks a free one,
    // and m_port then holds that number.
    getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &size);
    m_port = ntohs(address.sin_port);
    Log("listening on 127.0.0.1:%d", m_port);
    m_botThread = CreateThread(nullptr, 0, BotThread, this, 0, nullptr);
    return true;
}

void CTestGameServer::Stop()
{
    StopBots();
    if (m_listen != INVALID_SOCKET) {
        closesocket(m_listen);
        m_listen = INVALID_SOCKET;
    }
}

// Carries two pointers through the single parameter of CreateThread. Run allocates it and
// ClientThread deletes it; when no thread starts, Run deletes it itself.
struct ClientStart {
    CTestGameServer* server;
    void* client;
};

void CTestGameServer::Run()
{
    for (;;) {
        const SOCKET accepted = accept(m_listen, nullptr, nullptr);
        // This is the way out of the loop: closing the listening socket in Stop makes the blocked
        // accept fail.
        if (accepted == INVALID_SOCKET) return;
        auto* client = new Client(accepted, m_options.key.bytes);
        {
            CPvkAutoLock lock(&m_lock);
            // The client is listed before its thread starts, because ClientThread erases the entry
            // it finds and relies on it being there.
            m_clients.push_back(client);
        }
        auto* start = new ClientStart{this, client};
        HANDLE thread = CreateThread(nullptr, 0, ClientThread, start, 0, nullptr);
        if (thread) {
            // Gives up only the handle; the thread runs on and frees its client itself.
            CloseHandle(thread);
        } else {
            delete start;
            CPvkAutoLock lock(&m_lock);
            m_clients.erase(std::find(m_clients.begin(), m_clients.end(), client));
            delete client;
        }
    }
}

DWORD WINAPI CTestGameServer::ClientThread(void* parameter)
{
    const ClientStart start = *static_cast<ClientStart*>(parameter);
    delete static_cast<ClientStart*>(parameter);
    auto* client = static_cast<Client*>(start.client);
    start.server->Serve(*client);
    client->closed = true;
    {
        // Leaving the table and leaving the list happen under one lock, so no other thread can
        // find this client in the list once it is about to be deleted. The delete has to come
        // after the erase.
        CPvkAutoLock lock(&start.server->m_lock);
        start.server->RemoveFromTable(*client);
        auto& clients = start.server->m_clients;
        clients.erase(std::find(clients.begin(), clients.end(), client));
    }
    delete client;
    return 0;
}

void CTestGameServer::Serve(Client& client)
{
    std::vector<uint8_t> greeting;
    // The greeting must match in length as well as in content; the length test comes first so that
    // memcmp does not read past a short one.
    if (!client.channel.ReadGreeting(greeting, 256, kGreetingWaitMs) || greeting.size() != GAME_GREETING_SIZE ||
        std::memcmp(greeting.data(), GAME_GREETING, GAME_GREETING_SIZE) != 0) {
        Log("greeting refused (%u bytes)", static_cast<unsigned>(greeting.size()));
        return;
    }
    Log("greeting accepted");
    for (;;) {
        WireMessage request;
        const WireReadResult result = client.channel.Read(request, -1);
        if (result != WireReadResult::kMessage) {
            Log(result == WireReadResult::kBroken ? "frame rejected, connection dropped" : "connection closed");
            return;
        }
        Log("request %u seq %u length %u%s", request.id, request.sequence, static_cast<unsigned>(request.data.size()),
            request.responseExpected ? " awaited" : "");
        // The answer when Handle sets no code: an awaited chat relay, for example, is answered
        // with RC_UNSUPPORTED.
        uint32_t code = RC_UNSUPPORTED;
        Body body;
        Handle(client, request, code, body);
        // Stored after Handle, so a REQ_TEST_LAST_BODY request sees the bodies of earlier requests
        // and not its own.
        client.lastBodies[request.id] = request.data;
        if (request.responseExpected) Reply(client, request, code, std::move(body));
    }
}

// Fills code and body but sends no reply itself; Serve does that afterwards, and only if the
// client awaits one. Pushes to the table do go out from here, so they precede the reply.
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
    case REQ_LEAVE_GAME:
        code = RC_OK;
        break;
    case REQ_LEAVE_TABLE:
        LeaveTable(client, data);
        break;
    case REQ_CHAT:
    case REQ_CALL_PLAYER:
        RelayToTable(client, request.id, data.data(), static_cast<uint32_t>(data.size()), true);
        break;
    case REQ_TABLE_CHAT: {
        const auto chat = ReadBody<ChatRequestBody>(data);
        // The zeroed buffer leaves no stray bytes in the parts that are not filled below.
        uint8_t notice[TABLE_CHAT_BODY_SIZE] = {};
        std::memcpy(notice, &chat.seat.userId, 4);
        std::memcpy(notice + TABLE_CHAT_TYPE_OFFSET, &TABLE_CHAT_USER_LINE, 4);
        CopyTextField(reinterpret_cast<char*>(notice) + TABLE_CHAT_TEXT_OFFSET, TABLE_CHAT_BODY_SIZE - TABLE_CHAT_TEXT_OFFSET,
                      chat.text, sizeof chat.text);
        RelayToTable(client, NTF_TABLE_CHAT, notice, sizeof notice, true);
        break;
    }
    case REQ_REPORT_LATENCY: {
        const auto report = ReadBody<LatencyReport>(data);
        Log("latency of %d: average %d ms, longest %d ms", report.userId, report.averageMs, report.longestMs);
        break;
    }
    case REQ_TEST_SCRIPT: {
        // The script line ends at the first zero byte, or at the end of the body when there is
        // none.
        const std::string line(data.begin(), std::find(data.begin(), data.end(), 0));
        code = m_script.Add(line) ? RC_OK : RC_INVALID_PARAM;
        break;
    }
    case REQ_TEST_LAST_BODY: {
        const auto found = client.lastBodies.find(ReadBody<uint32_t>(data));
        code = found == client.lastBodies.end() ? RC_NOT_FOUND : RC_OK;
        if (found != client.lastBodies.end()) body = found->second;
        break;
    }
    default:
        HandleGame(client, request, code, body);
        break;
    }
}

// Sends the answer Handle prepared, after applying the script action taken for this request id.
// Actions that break out of the switch still reach the normal send at the end; those that return
// have replaced or suppressed it.
void CTestGameServer::Reply(Client& client, const WireMessage& request, uint32_t code, Body body)
{
    // The requests that add script lines and read back bodies are exempt, so a script cannot
    // disturb the means of controlling it.
    const bool scriptable = request.id != REQ_TEST_SCRIPT && request.id != REQ_TEST_LAST_BODY;
    const ScriptAction action = scriptable ? m_script.Take(request.id) : ScriptAction{};
    switch (action.verb) {
    case ScriptVerb::kDelay:
        // Sleeps on this client's own thread, so its later requests wait too while other clients
        // are served.
        Sleep(action.value);
        break;
    case ScriptVerb::kOmit:
        Log("reply to seq %u omitted", request.sequence);
        return;
    case ScriptVerb::kClose:
        Log("connection closed instead of the reply to seq %u", request.sequence);
        client.channel.Shutdown();
        return;
    case ScriptVerb::kText:
        code = RC_SERVER_TEXT;
        body.assign(action.text.begin(), action.text.end());
        // The text goes out with a closing zero byte.
        body.push_back(0);
        break;
    case ScriptVerb::kCode:
        code = action.value;
        body = action.body;
        break;
    case ScriptVerb::kShort:
        // Only ever shortens: with a value of 40, a body of 100 bytes is cut to 40 and one of 10
        // stays as it is.
        body.resize(std::min<size_t>(body.size(), action.value));
        break;
    case ScriptVerb::kBadFrame: {
        FrameHead head = {};
        head.kind = FRAME_KIND_RESPONSE;
        head.sequence = request.sequence;
        head.pieceIndex = 1;
        head.lastPiece = 1;
        const uint8_t piece[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        CPvkByteBuffer frame;
        PvkBuildFrame(head, piece, sizeof piece, true, frame);
        frame.GetData(frame.GetSize() - 1)[0] ^= 0xFF;  // the CRC no longer matches
        client.channel.SendRaw(frame.GetData(), frame.GetSize());
        Log("bad frame sent for seq %u", request.sequence);
        return;
    }
    case ScriptVerb::kNone:
        break;
    }
    Log("reply %u to seq %u length %u", code, request.sequence, static_cast<unsigned>(body.size()));
    client.channel.Send(FRAME_KIND_RESPONSE, request.sequence, false, code, body.data(), static_cast<uint32_t>(body.size()));
}

// Finds the player on a chair and passes over lookers-on, who may share a chair number with a
// player. Returns null for a free chair. It walks m_clients, so the caller holds m_lock, and the
// pointer is good only while the lock is held.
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
    // With chairs 0 and 2 taken, count ends as 3 and record 1 stays all zeros, which keeps the
    // position of a record equal to its chair.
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

// Seats a client, or lets it look on, and answers with the table's user list followed by the game
// state. The request is checked before anything changes, so a refusal up to that point leaves the
// client where it was.
void CTestGameServer::Enter(Client& client, const Body& data, uint32_t& code, Body& body)
{
    if (data.size() < static_cast<size_t>(ENTER_GAME_PART_SIZE)) {
        code = RC_REQUEST_FAILED;
        return;
    }
    const auto enter = ReadBody<EnterGameRecord>(data);
    WireUserRecord user = enter.user;
    // A request may stop short of the whole record. The user part is then not relied on, and a
    // name is made from the id: user 7 becomes 玩家7.
    if (data.size() < sizeof enter) {
        user = WireUserRecord{};
        char name[32];
        std::snprintf(name, sizeof name, "玩家%d", enter.userId);
        CopyTextToField(user.name, name);
    }
    // The ids, flags and seat come from the head of the request in both cases, so the user record
    // cannot disagree with them.
    user.userId = enter.userId;
    user.userFlags = enter.userFlags;
    user.tableNo = enter.tableNo;
    user.chairNo = enter.chairNo;

    // Held to the end, so the seat cannot be taken between the check and the seating, and the list
    // matches the table.
    CPvkAutoLock lock(&m_lock);
    const bool lookerOn = enter.isLookerOn != 0;
    const bool validChair = enter.chairNo >= 0 && enter.chairNo < MAX_SEATS;
    const Client* holder = validChair ? FindSeat(enter.tableNo, enter.chairNo) : nullptr;
    // A looker-on needs a valid chair too, but it may be an occupied one. A player may enter again
    // on the chair it already holds, hence the comparison with the client itself.
    if (enter.userId == 0 || !validChair || (!lookerOn && holder && holder != &client)) {
        code = RC_ENTER_FAILED;
        return;
    }
    // Gives up the earlier place first, with its notices. If the game then refuses the new seat,
    // the client is at no table.
    RemoveFromTable(client);
    client.entered = true;
    client.lookerOn = lookerOn;
    client.tableNo = enter.tableNo;
    client.chairNo = enter.chairNo;
    client.user = user;
    if (!lookerOn && !SeatInGame(client)) {
        client.entered = false;
        code = RC_ENTER_FAILED;
        return;
    }
    code = RC_ENTERED_USER_LIST;
    body = UserList(enter.tableNo);
    AppendGameState(client, body);
    // Only players are announced, and the client itself is left out because its reply carries the
    // list.
    if (!lookerOn) RelayToTable(client, NTF_PLAYER_ENTERED, &user, sizeof user, false);
}

// Takes the user named in the request off the sender's table, which may be the sender or someone
// else there. The connection stays open, and an unknown user changes nothing.
void CTestGameServer::LeaveTable(Client& client, const Body& data)
{
    const auto leave = ReadBody<LeaveRequestBody>(data);
    CPvkAutoLock lock(&m_lock);
    for (Client* other : m_clients) {
        if (other->entered && other->user.userId == leave.targetUserId && other->tableNo == client.tableNo) {
            RemoveFromTable(*other);
            return;
        }
    }
}

// Called with the lock held.
void CTestGameServer::RemoveFromTable(Client& client)
{
    if (!client.entered) return;
    // Cleared before the notices, so a second call does nothing and RelayToTable passes over the
    // one who left.
    client.entered = false;
    // When LeaveGameTable returns true, no notice is pushed from here.
    if (!client.lookerOn && LeaveGameTable(client)) return;
    if (client.lookerOn) {
        RelayToTable(client, NTF_LOOKER_LEFT, &client.user.userId, 4, false);
    } else {
        // The user id fills bytes 0 to 3 and the chair bytes 4 to 7; the table goes to its own
        // offset, and bytes not written stay zero.
        uint8_t notice[PLAYER_LEFT_BODY_SIZE] = {};
        std::memcpy(notice, &client.user.userId, 4);
        std::memcpy(notice + 4, &client.chairNo, 4);
        std::memcpy(notice + PLAYER_LEFT_TABLE_OFFSET, &client.tableNo, 4);
        RelayToTable(client, NTF_PLAYER_LEFT, notice, sizeof notice, false);
    }
}

// Pushes to every client at the sender's table, to the sender too when asked.
void CTestGameServer::RelayToTable(const Client& from, uint32_t id, const void* data, uint32_t length, bool toSender)
{
    // RemoveFromTable and Enter call this with the lock already held, so one thread must be able
    // to take it twice.
    CPvkAutoLock lock(&m_lock);
    for (Client* other : m_clients) {
        if (!other->entered || other->tableNo != from.tableNo || (other == &from && !toSender)) continue;
        // The sequence number comes from the receiver's own channel, as each connection counts its
        // messages separately.
        other->channel.Send(FRAME_KIND_MESSAGE, other->channel.NextSequence(), false, id, data, length);
    }
    Log("pushed %u to table %d", id, from.tableNo);
}
