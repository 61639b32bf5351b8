#include "platform/mfc/CAsyncSocket.h"

#include <map>
#include <vector>

namespace {

constexpr UINT WM_ASYNC_SOCKET_EVENT = WM_USER + 0x2B0;
const char kWindowClass[] = "Async Socket Window";

}  // namespace

// The hidden window of one thread and the sockets whose notices it receives.
class CAsyncSocketWindow {
public:
    static CAsyncSocketWindow& ForThisThread()
    {
        thread_local CAsyncSocketWindow window;
        return window;
    }

    HWND Handle() const { return m_hwnd; }
    void Add(SOCKET handle, CAsyncSocket* socket) { m_sockets[handle] = socket; }

    void Remove(SOCKET handle)
    {
        // Erased before the queue is emptied, so a notice that is still dispatched finds no object
        // and is dropped.
        m_sockets.erase(handle);
        if (!m_hwnd) return;
        // Notices still queued for this handle must not reach a later socket that is given the
        // same handle value; the others keep their order.
        std::vector<MSG> others;
        MSG msg;
        while (PeekMessageA(&msg, m_hwnd, WM_ASYNC_SOCKET_EVENT, WM_ASYNC_SOCKET_EVENT, PM_REMOVE)) {
            if (static_cast<SOCKET>(msg.wParam) != handle) others.push_back(msg);
        }
        for (const MSG& other : others) PostMessageA(m_hwnd, other.message, other.wParam, other.lParam);
    }

private:
    CAsyncSocketWindow()
    {
        // The window class is shared by the whole process, so this static registers it once,
        // whichever thread comes first; each thread then creates its own window.
        static const ATOM registered = [] {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = WindowProc;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = kWindowClass;
            return RegisterClassA(&wc);
        }();
        // On failure m_hwnd stays null, which Attach reports as WSAENOBUFS.
        if (registered)
            m_hwnd = CreateWindowExA(0, kWindowClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                     GetModuleHandleA(nullptr), nullptr);
    }

    // Runs at thread exit, on the thread that created the window, as DestroyWindow requires.
    ~CAsyncSocketWindow()
    {
        if (m_hwnd) DestroyWindow(m_hwnd);
    }

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        // This test must precede ForThisThread: CreateWindowExA sends messages while the
        // constructor is still running, and they must not reach for the unfinished object.
        if (message != WM_ASYNC_SOCKET_EVENT) return DefWindowProcA(hwnd, message, wParam, lParam);
        ForThisThread().Dispatch(static_cast<SOCKET>(wParam), lParam);
        return 0;
    }

    void Dispatch(SOCKET handle, LPARAM lParam)
    {
        const auto found = m_sockets.find(handle);
        if (found == m_sockets.end()) return;
        CAsyncSocket* socket = found->second;
        const int error = WSAGETSELECTERROR(lParam);
        switch (WSAGETSELECTEVENT(lParam)) {
        case FD_READ: socket->OnReceive(error); break;
        case FD_WRITE: socket->OnSend(error); break;
        case FD_ACCEPT: socket->OnAccept(error); break;
        case FD_CONNECT: socket->OnConnect(error); break;
        case FD_CLOSE: socket->OnClose(error); break;
        default: break;
        }
    }

    HWND m_hwnd = nullptr;
    std::map<SOCKET, CAsyncSocket*> m_sockets;
};

BOOL AfxResolveIPv4(const char* host, IN_ADDR& address)
{
    if (!host || !*host) return FALSE;
    const unsigned long dotted = inet_addr(host);
    if (dotted != INADDR_NONE) {
        address.s_addr = dotted;
        return TRUE;
    }
    // The lookup blocks the calling thread. Its result lies in storage owned by Winsock, so the
    // address is copied out.
    const hostent* entry = gethostbyname(host);
    if (!entry || entry->h_addrtype != AF_INET || !entry->h_addr_list || !entry->h_addr_list[0]) return FALSE;
    memcpy(&address, entry->h_addr_list[0], sizeof address);
    return TRUE;
}

CAsyncSocket::~CAsyncSocket()
{
    // Named with its class because overrides in derived classes no longer take part during
    // destruction.
    CAsyncSocket::Close();
}

BOOL CAsyncSocket::Create(long events)
{
    const SOCKET handle = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (handle == INVALID_SOCKET) return FALSE;
    if (Attach(handle, events)) return TRUE;
    // Saved because closesocket may overwrite the error the caller is to read.
    const int error = WSAGetLastError();
    closesocket(handle);
    WSASetLastError(error);
    return FALSE;
}

BOOL CAsyncSocket::Attach(SOCKET handle, long events)
{
    // An object that already holds a socket refuses another, so the first handle is not lost.
    if (handle == INVALID_SOCKET || m_hSocket != INVALID_SOCKET) {
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    CAsyncSocketWindow& window = CAsyncSocketWindow::ForThisThread();
    if (!window.Handle()) {
        WSASetLastError(WSAENOBUFS);
        return FALSE;
    }
    m_hSocket = handle;
    window.Add(handle, this);
    if (AsyncSelect(events)) return TRUE;
    // A failed Attach undoes both steps and leaves the handle open with the caller; Create relies
    // on this when it closes the handle itself.
    window.Remove(handle);
    m_hSocket = INVALID_SOCKET;
    return FALSE;
}

SOCKET CAsyncSocket::Detach()
{
    const SOCKET handle = m_hSocket;
    if (handle == INVALID_SOCKET) return INVALID_SOCKET;
    AsyncSelect(0);  // before the purge, so that no notice can follow it
    u_long nonBlocking = 0;
    // WSAAsyncSelect made the socket non-blocking, and Winsock refuses to switch it back while
    // events are selected, so the cancellation above has to come first.
    ioctlsocket(handle, FIONBIO, &nonBlocking);
    CAsyncSocketWindow::ForThisThread().Remove(handle);
    m_hSocket = INVALID_SOCKET;
    return handle;
}

BOOL CAsyncSocket::AsyncSelect(long events)
{
    if (m_hSocket == INVALID_SOCKET) {
        WSASetLastError(WSAENOTSOCK);
        return FALSE;
    }
    HWND window = CAsyncSocketWindow::ForThisThread().Handle();
    // Each call replaces the earlier selection, so events must name everything still wanted.
    return WSAAsyncSelect(m_hSocket, window, events ? WM_ASYNC_SOCKET_EVENT : 0, events) == 0;
}

BOOL CAsyncSocket::Connect(const char* host, UINT port)
{
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    // Network order puts the high byte first: port 80 (0x0050) is stored as 0x5000 on a
    // little-endian machine.
    address.sin_port = htons(static_cast<u_short>(port));
    if (!AfxResolveIPv4(host, address.sin_addr)) {
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    return Connect(reinterpret_cast<const SOCKADDR*>(&address), sizeof address);
}

BOOL CAsyncSocket::Connect(const SOCKADDR* address, int length)
{
    return connect(m_hSocket, address, length) != SOCKET_ERROR;
}

BOOL CAsyncSocket::Bind(UINT port, const char* address)
{
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_port = htons(static_cast<u_short>(port));
    if (address && *address && !AfxResolveIPv4(address, local.sin_addr)) {
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    return bind(m_hSocket, reinterpret_cast<const SOCKADDR*>(&local), sizeof local) != SOCKET_ERROR;
}

BOOL CAsyncSocket::Listen(int backlog)
{
    return listen(m_hSocket, backlog) != SOCKET_ERROR;
}

BOOL CAsyncSocket::Accept(CAsyncSocket& connected, SOCKADDR* address, int* length)
{
    if (connected.m_hSocket != INVALID_SOCKET) {
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    const SOCKET handle = accept(m_hSocket, address, length);
    if (handle == INVALID_SOCKET) return FALSE;
    if (connected.Attach(handle, kAllEvents)) return TRUE;
    const int error = WSAGetLastError();
    closesocket(handle);
    WSASetLastError(error);
    return FALSE;
}

int CAsyncSocket::Send(const void* data, int length, int flags)
{
    // May accept fewer bytes than asked; the caller sends the rest. After WSAEWOULDBLOCK, OnSend
    // tells when to go on.
    return send(m_hSocket, static_cast<const char*>(data), length, flags);
}

int CAsyncSocket::Receive(void* data, int length, int flags)
{
    // 0 means the peer has closed its side; SOCKET_ERROR with WSAEWOULDBLOCK means nothing has
    // arrived yet.
    return recv(m_hSocket, static_cast<char*>(data), length, flags);
}

void CAsyncSocket::Close()
{
    // Makes a repeated Close harmless, including the one from the destructor.
    if (m_hSocket == INVALID_SOCKET) return;
    // Closed first, so that no notice for the handle can be queued after the purge.
    const SOCKET handle = m_hSocket;
    closesocket(handle);
    CAsyncSocketWindow::ForThisThread().Remove(handle);
    m_hSocket = INVALID_SOCKET;
}

void CAsyncSocket::OnReceive(int) {}
void CAsyncSocket::OnSend(int) {}
void CAsyncSocket::OnAccept(int) {}
void CAsyncSocket::OnConnect(int) {}
void CAsyncSocket::OnClose(int) {}
