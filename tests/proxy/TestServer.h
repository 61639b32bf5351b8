#pragma once
// A scripted loopback peer for the proxy tests: it listens on 127.0.0.1 (a free port) and serves
// one connection after another on its own thread. On each it plays its script (read exactly the
// expected bytes, then send the reply), then echoes, or only waits, until the client closes.
#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct ScriptStep {
    std::string expect;   // the bytes the client must send next
    std::string reply;    // sent once they came
    bool closeAfter = false;  // the server ends the connection after the reply
};

class CTestServer {
public:
    explicit CTestServer(std::vector<ScriptStep> script = {}, bool echo = true);
    ~CTestServer();
    CTestServer(const CTestServer&) = delete;
    CTestServer& operator=(const CTestServer&) = delete;

    u_short Port() const { return m_port; }
    int Accepted() const { return m_accepted; }
    // Connections that ended by the client's close.
    int ClientClosed() const { return m_clientClosed; }
    // The first difference from the script, empty when the client kept to it.
    std::string Failure() const;

private:
    void Run();
    void Serve(SOCKET client);
    // Reads exactly count bytes; false when the client closed, failed or took over 5 s.
    bool ReadExactly(SOCKET client, std::string& bytes, size_t count);
    bool WaitReadable(SOCKET handle, int milliseconds);
    void SetFailure(const std::string& text);

    std::vector<ScriptStep> m_script;
    bool m_echo;
    SOCKET m_listener = INVALID_SOCKET;
    u_short m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_accepted{0};
    std::atomic<int> m_clientClosed{0};
    mutable std::mutex m_lock;
    std::string m_failure;
    std::thread m_thread;
};

// Bytes as text for the scripts: b({5, 1, 0}).
std::string b(std::initializer_list<int> bytes);
// A port in network order, as bytes.
std::string PortBytes(u_short port);
std::string Hex(const std::string& bytes);
