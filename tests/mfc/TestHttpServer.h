#pragma once
// A small HTTP server on 127.0.0.1 for the tests: serves the texts it was given by path and
// 404 for the rest, one connection at a time, until it is destroyed.
#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class TestHttpServer {
public:
    TestHttpServer();
    ~TestHttpServer();
    int Port() const { return m_port; }
    void Serve(const std::string& path, const std::string& body);
    int Requests() const { return m_requests; }

private:
    void Run();
    SOCKET m_listener = INVALID_SOCKET;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_requests{0};
    std::mutex m_mutex;
    std::map<std::string, std::string> m_pages;
    std::thread m_thread;
};
