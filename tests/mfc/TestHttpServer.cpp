/*
 * Runs a one-thread HTTP responder on loopback. The constructor prepares the listening socket and
 * starts the thread; Run then answers connections one after another from a page map that Serve
 * fills, with the mutex guarding the map between the two threads. Destruction sets the stop flag,
 * closes the listener to wake the accept, and joins the thread.
 */
#include "tests/mfc/TestHttpServer.h"

TestHttpServer::TestHttpServer()
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    m_listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still zero here, so the system picks a free one, and getsockname reports which.
    bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int length = sizeof address;
    getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    listen(m_listener, 8);
    m_thread = std::thread([this] { Run(); });
}

TestHttpServer::~TestHttpServer()
{
    m_stop = true;
    closesocket(m_listener);  // ends the accept
    m_thread.join();
    WSACleanup();
}

void TestHttpServer::Serve(const std::string& path, const std::string& body)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pages[path] = body;
}

void TestHttpServer::Run()
{
    while (!m_stop) {
        SOCKET client = accept(m_listener, nullptr, nullptr);
        if (client == INVALID_SOCKET) break;
        std::string request;
        char buffer[1024];
        // The header may arrive in pieces, so the blank line is searched for in all the text so
        // far.
        while (request.find("\r\n\r\n") == std::string::npos) {
            const int n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.append(buffer, static_cast<size_t>(n));
        }
        ++m_requests;
        // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so start is 4 and the path is "/a".
        const size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        std::string status = "404 Not Found", body = "<html>missing</html>";
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto it = m_pages.find(path);
            if (it != m_pages.end()) {
                status = "200 OK";
                body = it->second;
            }
        }
        const std::string response = "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
                                     "\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n" + body;
        send(client, response.data(), static_cast<int>(response.size()), 0);
        shutdown(client, SD_SEND);
        closesocket(client);
    }
}
