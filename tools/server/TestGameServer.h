#pragma once
// The test game server: accepts clients on 127.0.0.1, checks their greeting, and answers the
// framework's requests for the tables it keeps: version check, entering, leaving, chat and
// call relays, latency reports; and the game itself at every table (TestGameServerGame.cpp,
// CServerTable), with bot players where asked. Every awaited request is answered exactly once
// with its own sequence (unless the script says otherwise); a send-only request never is.
// Threads: one accepting, one reading and one writing per client (CClientSender), one for the
// bots. m_lock guards the clients, their places and the tables; it is never held across a
// blocking send, nor while a relay is encoded (once for all its recipients), so a client that
// stops reading or floods its table holds up no one but itself.
#include <winsock2.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "rules/protocol/GameRecords.h"
#include "net/PvkLock.h"
#include "tools/server/ClientSender.h"
#include "tools/server/KeptBodies.h"
#include "tools/server/RelayBudget.h"
#include "tools/server/ServerOptions.h"
#include "tools/server/ServerScript.h"
#include "tools/server/ServerTable.h"
#include "tools/server/WireChannel.h"

// Test-only requests, answered with --test-hooks only: a script line for the scripting hook
// (for the requests of the sender's table, or its own before it is at one), and the last body
// the server received on this connection for a request id (u32).
constexpr uint32_t REQ_TEST_SCRIPT = 299001;
constexpr uint32_t REQ_TEST_LAST_BODY = 299002;
// Test-only: fills free chairs of the sender's table with bots (u32 count); the reply holds
// the number seated.
constexpr uint32_t REQ_TEST_BOTS = 299003;
// Test-only: pushes notifications to the others at the sender's table, back to back in the
// order given; the body is a run of entries, each an id (u32), a length (u32) and that many
// bytes. RC_INVALID_PARAM, and nothing pushed, for a run that does not end on an entry.
constexpr uint32_t REQ_TEST_PUSH = 299004;

class CTestGameServer : private ITableSink {
public:
    explicit CTestGameServer(const ServerOptions& options);
    ~CTestGameServer();
    CTestGameServer(const CTestGameServer&) = delete;
    CTestGameServer& operator=(const CTestGameServer&) = delete;

    bool Listen();
    int GetPort() const { return m_port; }
    // Accepts clients until Stop; each one is served on a thread of its own.
    void Run();
    void Stop();

private:
    struct Client {
        Client(SOCKET socket, const uint8_t* key, bool overLimit, uint32_t relayRate);
        CWireChannel channel;
        CClientSender sender;
        CRelayBudget relayBudget;  // on the client's own thread
        const bool refused;  // over the connection limit: told so and closed
        // The table place, under m_lock; tableNo and chairNo are -1 while not at a table.
        bool entered = false;
        bool lookerOn = false;
        int32_t tableNo = -1;
        int32_t chairNo = -1;
        WireUserRecord user = {};
        CServerScript script;     // lines sent before it was at a table
        CKeptBodies lastBodies;   // with the test hooks only
        bool closed = false;  // the connection ended (a player stays seated in a running game)
        bool closing = false;  // refused: closed once its reply is out
    };
    using Body = std::vector<uint8_t>;

    static DWORD WINAPI ClientThread(void* parameter);
    void Serve(Client& client);
    bool ReadGreeting(Client& client);
    // Over the limit: the first awaited request is answered with the reason, then closed.
    void Refuse(Client& client);
    // Whether the client is at a table now (its place changes on other threads).
    bool IsEntered(const Client& client);
    // Whether the client plays in a game running at its table (its leaving would end it).
    bool IsInRunningGame(const Client& client);
    // The user id the client entered with; 0 before.
    int32_t SenderId(const Client& client);
    // Handles one request; an awaited one gets its code and body for Reply.
    void Handle(Client& client, const WireMessage& request, uint32_t& code, Body& body);
    void Reply(Client& client, const WireMessage& request, uint32_t code, Body body);

    void Enter(Client& client, const Body& data, uint32_t& code, Body& body);
    // Whether one more looker-on fits at the table and on the server; with the lock held.
    bool HasRoomForLooker(const Client& client, int32_t tableNo) const;
    // The sender leaves its table; for another user only as the table's rules allow.
    void LeaveTable(Client& client, const Body& data);
    // Tells the table but skip that the player of chair left; with the lock held.
    void PushPlayerLeft(int32_t tableNo, const Client* skip, int32_t userId, int32_t chair);
    void RemoveFromTable(Client& client);
    // Pushes to every client at the table but skip; with the lock held. The encoded one
    // answers the bytes queued for all of them.
    void PushToTable(int32_t tableNo, const Client* skip, uint32_t id, const void* data, uint32_t length);
    uint64_t PushToTable(int32_t tableNo, const Client* skip, uint32_t id, const EncodedMessage& message);
    // A relay from a client at a table to everyone there, itself included; encoded once, off
    // the lock, and within the client's relay budget.
    void RelayFrom(Client& from, uint32_t id, const void* data, uint32_t length);
    // The test hook's pushes to the others at the sender's table, as relays are; false for a
    // malformed run or a sender at no table.
    bool PushFromTest(Client& client, const Body& data);
    // Waits, on the client's thread, until its relay budget allows the next relay.
    void WaitForRelayBudget(Client& client);
    ScriptAction TakeScript(Client& client, uint32_t requestId);
    // Frees the tables no client is at and no player holds (bots alone do not keep one).
    void FreeEmptyTables();
    Body UserList(int32_t tableNo);
    Client* FindSeat(int32_t tableNo, int32_t chair);
    // The user record of a chair: its client's or its bot's.
    const WireUserRecord* FindSeatUser(int32_t tableNo, int32_t chair);

    // The game (GameServerGame.cpp), with the lock held.
    void HandleGame(Client& client, const WireMessage& request, uint32_t& code, Body& body);
    // A player entering: seated in the table's game (bots fill the table); false when the
    // chair is not free.
    bool SeatInGame(Client& client);
    // What follows the user list of an enter reply: the table state while a game runs.
    void AppendGameState(const Client& client, Body& body);
    // A player's client leaving the table; true when the player stays seated, offline.
    bool LeaveGameTable(Client& client);
    CServerTable* FindTable(int32_t tableNo);
    // The hands of a game that has just started, for the log.
    void LogHands(const CServerTable& table);
    void ToPlayer(int table, int chair, uint32_t id, const void* data, uint32_t length) override;
    void ToLookers(int table, int chair, uint32_t id, const void* data, uint32_t length,
                   const std::set<int>* allowed) override;
    static DWORD WINAPI BotThread(void* parameter);
    void StopBots();

    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));

    ServerOptions m_options;
    const PvkCodecSettings m_codec;  // what every client is sent with
    SOCKET m_listen = INVALID_SOCKET;
    int m_port = 0;
    CPvkCriticalSection m_lock;  // the clients, their table places, the tables and their scripts
    std::vector<Client*> m_clients;  // those served (not the refused)
    int m_refusing = 0;              // refused connections still being told so
    std::map<int32_t, std::unique_ptr<CServerTable>> m_tables;
    std::map<int32_t, CServerScript> m_tableScripts;
    HANDLE m_botThread = nullptr;
    volatile LONG m_stopping = 0;
    CPvkCriticalSection m_logLock;
    FILE* m_log = nullptr;
};
