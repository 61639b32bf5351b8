/*
 * Plays a scripted proxy on a loopback port from a thread of its own. Clients are served one after
 * another: each scripted request must arrive byte for byte before its reply goes out, and the
 * first mismatch is kept for the test to read. After the script the connection stays open until
 * the client closes or the server stops, with or without echo. Waits are cut into 20 ms slices so
 * that the destructor can end the thread soon.
 */
#include "tests/proxy/TestServer.h"

#include <algorithm>
#include <cstdio>

CTestServer::CTestServer(std::vector<ScriptStep> script, bool echo) : m_script(std::move(script)), m_echo(echo)
{
    m_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    // Port 0 lets the system choose a free port, and getsockname then tells which one it was.
    if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        listen(m_listener, 8) == 0 &&
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        m_port = ntohs(address.sin_port);
    }
    m_thread = std::thread([this] { Run(); });
}

CTestServer::~CTestServer()
{
    // The order matters: the thread uses the listener until it ends, so the flag comes first, then
    // the join, then the close.
    m_stop = true;
    m_thread.join();
    closesocket(m_listener);
}

std::string CTestServer::Failure() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_failure;
}

void CTestServer::SetFailure(const std::string& text)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // Later failures tend to follow from the first, so the first one stays.
    if (m_failure.empty()) m_failure = text;
}

bool CTestServer::WaitReadable(SOCKET handle, int milliseconds)
{
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(handle, &readable);
    // 20 ms becomes 0 s and 20000 microseconds. Winsock ignores the first argument of select; a
    // time-out and an error both count as not readable.
    timeval wait = {milliseconds / 1000, (milliseconds % 1000) * 1000};
    return select(0, &readable, nullptr, nullptr, &wait) == 1;
}

void CTestServer::Run()
{
    while (!m_stop) {
        if (!WaitReadable(m_listener, 20)) continue;
        const SOCKET client = accept(m_listener, nullptr, nullptr);
        if (client == INVALID_SOCKET) continue;
        ++m_accepted;
        Serve(client);
        closesocket(client);
    }
}

// On a stop, a close or after 5 s this returns false but leaves the bytes read so far, which Serve
// puts into its failure text.
bool CTestServer::ReadExactly(SOCKET client, std::string& bytes, size_t count)
{
    const ULONGLONG deadline = GetTickCount64() + 5000;
    bytes.clear();
    while (bytes.size() < count) {
        if (m_stop || GetTickCount64() > deadline) return false;
        if (!WaitReadable(client, 20)) continue;
        char chunk[512];
        // Never asks for more than the step still lacks, so bytes sent ahead stay in the socket
        // for the next step.
        const int n = recv(client, chunk, static_cast<int>(std::min(sizeof chunk, count - bytes.size())), 0);
        if (n <= 0) return false;
        bytes.append(chunk, n);
    }
    return true;
}

void CTestServer::Serve(SOCKET client)
{
    for (size_t i = 0; i < m_script.size(); ++i) {
        const ScriptStep& step = m_script[i];
        std::string got;
        if (!ReadExactly(client, got, step.expect.size()) || got != step.expect) {
            SetFailure("step " + std::to_string(i) + ": expected " + Hex(step.expect) + ", got " + Hex(got));
            return;
        }
        if (!step.reply.empty() && send(client, step.reply.data(), static_cast<int>(step.reply.size()), 0) !=
                                       static_cast<int>(step.reply.size())) {
            SetFailure("step " + std::to_string(i) + ": reply not sent");
            return;
        }
        if (step.closeAfter) {
            // The end follows the reply in order; the socket is closed once the client has
            // closed its end, so that no unread byte turns the close into a reset.
            shutdown(client, SD_SEND);
            std::string rest;
            // SIZE_MAX is never reached, so this reads until the client closes, the 5 s are over
            // or the server stops.
            ReadExactly(client, rest, SIZE_MAX);
            return;
        }
    }
    while (!m_stop) {
        if (!WaitReadable(client, 20)) continue;
        char chunk[4096];
        const int n = recv(client, chunk, sizeof chunk, 0);
        if (n <= 0) {
            // Zero is an orderly close; a reset gives an error and is not counted.
            if (n == 0) ++m_clientClosed;
            return;
        }
        if (m_echo) send(client, chunk, n, 0);
    }
}

std::string b(std::initializer_list<int> bytes)
{
    std::string text;
    for (int byte : bytes) text += static_cast<char>(byte);
    return text;
}

std::string PortBytes(u_short port)
{
    // 4321 gives 0x10 and 0xE1.
    return b({port >> 8, port & 0xFF});
}

std::string Hex(const std::string& bytes)
{
    std::string text;
    // Two digits, a space and the terminator. The loop takes unsigned characters, as a negative
    // one would print as more than two digits.
    char digits[4];
    for (unsigned char c : bytes) {
        snprintf(digits, sizeof digits, "%02x ", c);
        text += digits;
    }
    return "[" + text + "]";
}
