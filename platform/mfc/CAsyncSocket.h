#pragma once
// A non-blocking Windows socket whose events arrive as virtual calls on the thread that
// created it (or attached the handle): each such thread has one hidden window that receives the
// WSAAsyncSelect notices of all its sockets and dispatches them by handle.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

class CAsyncSocket {
public:
    static constexpr long kAllEvents = FD_READ | FD_WRITE | FD_OOB | FD_ACCEPT | FD_CONNECT | FD_CLOSE;

    CAsyncSocket() = default;
    virtual ~CAsyncSocket();
    CAsyncSocket(const CAsyncSocket&) = delete;
    CAsyncSocket& operator=(const CAsyncSocket&) = delete;

    // A new TCP stream socket, non-blocking, with the given events selected.
    BOOL Create(long events = kAllEvents);
    // Takes over a handle: it is selected for the given events and belongs to this object.
    BOOL Attach(SOCKET handle, long events = kAllEvents);
    // Lets go of the handle without closing it: the event selection is cancelled and the handle
    // is blocking again, as a new owner expects. INVALID_SOCKET when none was held.
    SOCKET Detach();
    // Changes the selected events (0 cancels every notice).
    BOOL AsyncSelect(long events = kAllEvents);

    // Starts a connection: a dotted address is used as it is, any other name is looked up.
    // FALSE with WSAEWOULDBLOCK means it is under way and OnConnect tells the outcome.
    BOOL Connect(const char* host, UINT port);
    BOOL Connect(const SOCKADDR* address, int length);
    // The local address: a dotted address (any when none) and a port (the system's choice for 0).
    BOOL Bind(UINT port, const char* address = nullptr);
    BOOL Listen(int backlog = 5);
    // Takes a waiting connection into connected, which must hold no handle; it belongs to this
    // thread and has every event selected. address, when given, receives the peer's address.
    virtual BOOL Accept(CAsyncSocket& connected, SOCKADDR* address = nullptr, int* length = nullptr);

    virtual int Send(const void* data, int length, int flags = 0);
    virtual int Receive(void* data, int length, int flags = 0);
    virtual void Close();

    static int GetLastError() { return WSAGetLastError(); }
    operator SOCKET() const { return m_hSocket; }

    SOCKET m_hSocket = INVALID_SOCKET;

protected:
    friend class CAsyncSocketWindow;
    virtual void OnReceive(int error);
    virtual void OnSend(int error);
    virtual void OnAccept(int error);
    virtual void OnConnect(int error);
    virtual void OnClose(int error);
};

// IPv4 address of a dotted text or a name (first address of the name service), network order.
BOOL AfxResolveIPv4(const char* host, IN_ADDR& address);
