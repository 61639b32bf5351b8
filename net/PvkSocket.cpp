#include "net/PvkSocket.h"

#include "net/PvkAddress.h"
#include "net/PvkLog.h"

namespace {

volatile LONG g_lastObjectId = 0;
// How long a start waits for its worker to answer the ready message, and how often a post that
// found no queue yet is tried again.
constexpr DWORD kReadyPostBound = 5000;
constexpr DWORD kReadyPostRetry = 5;

}  // namespace

uint32_t PvkNextObjectId()
{
    LONG id;
    do {
        id = InterlockedIncrement(&g_lastObjectId);
    } while (id == 0);
    return static_cast<uint32_t>(id);
}

CPvkSocket::CPvkSocket(const uint8_t* key, uint32_t keyBits, uint32_t cipherMethod, uint32_t compressMethod,
                       BOOL alwaysCrc, uint32_t maxPiece)
    : m_codec{key, keyBits, cipherMethod, compressMethod},
      m_alwaysCrc(alwaysCrc),
      m_maxPiece(maxPiece == 0 || maxPiece > PVK_MAX_PIECE ? PVK_MAX_PIECE : maxPiece),
      m_exitEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      m_writeReadyEvent(CreateEventA(nullptr, FALSE, FALSE, nullptr)),
      m_readyEvent(CreateEventA(nullptr, TRUE, FALSE, nullptr))
{
}

CPvkSocket::~CPvkSocket()
{
    Close();
    for (HANDLE event : {m_exitEvent, m_writeReadyEvent, m_readyEvent}) {
        if (event) CloseHandle(event);
    }
}

BOOL CPvkSocket::ConfigureCodec(const uint8_t* key, uint32_t keyBits, uint32_t cipherMethod, uint32_t compressMethod)
{
    m_codec = PvkCodecSettings{key, keyBits, cipherMethod, compressMethod};
    return TRUE;
}

uint32_t CPvkSocket::GetObjectId() const
{
    return static_cast<uint32_t>(InterlockedCompareExchange(const_cast<volatile LONG*>(&m_objectId), 0, 0));
}

uint32_t CPvkSocket::SetObjectId(uint32_t id)
{
    return static_cast<uint32_t>(InterlockedExchange(&m_objectId, static_cast<LONG>(id)));
}

BOOL CPvkSocket::IsConnected() const
{
    return PvkIsConnected(m_handle);
}

SOCKET CPvkSocket::CreateSocket()
{
    return socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
}

BOOL CPvkSocket::Connect(const char* host, int port, int timeout, HWND ownerWindow, DWORD ownerThread,
                         int greetingMode, const void* hello, int helloLength, DWORD greetingWait, int)
{
    Close();
    const SOCKET handle = CreateSocket();
    if (handle == INVALID_SOCKET) return FALSE;
    return Start(handle, ownerWindow, ownerThread, greetingMode, hello, helloLength, greetingWait, host, port, timeout,
                 FALSE);
}

BOOL CPvkSocket::Attach(SOCKET handle, HWND ownerWindow, DWORD ownerThread, int greetingMode, const void* hello,
                        int helloLength, DWORD greetingWait, const char* host, int port, int timeout)
{
    Close();
    return Start(handle, ownerWindow, ownerThread, greetingMode, hello, helloLength, greetingWait, host, port, timeout,
                 TRUE);
}

BOOL CPvkSocket::Start(SOCKET handle, HWND ownerWindow, DWORD ownerThread, int greetingMode, const void* hello,
                       int helloLength, DWORD greetingWait, const char* host, int port, int timeout,
                       BOOL alreadyConnected)
{
    m_ownerWindow = ownerWindow;
    m_ownerThread = ownerThread;
    m_greetingMode = greetingMode;
    if (!m_exitEvent || !m_writeReadyEvent || !m_readyEvent) {
        closesocket(handle);
        return FALSE;
    }
    ResetEvent(m_exitEvent);
    ResetEvent(m_readyEvent);
    m_handle = handle;
    // Small writes go out at once, not ~40 ms later on the peer's delayed ACK of the one before.
    const BOOL noDelay = TRUE;
    setsockopt(handle, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof(noDelay));
    m_bytesReceived = 0;
    m_readNotifications = 0;
    m_errorNotified = 0;
    m_closedNotified = 0;
    m_workerObjectId = PvkNextObjectId();
    SetObjectId(m_workerObjectId);

    if (!ConnectSocket(host, port, timeout, alreadyConnected) || !AddPeer(host, port) ||
        (greetingMode == 0 && !SendRaw(hello, helloLength))) {
        Close();
        return FALSE;
    }
    m_worker = CreateThread(nullptr, 0, WorkerThreadProc, this, 0, &m_workerId);
    if (!m_worker || !WaitThreadReady(m_workerId)) {
        Close();
        return FALSE;
    }
    return greetingMode == 0 ? TRUE : WaitPeerEvent(greetingWait, host, port);
}

BOOL CPvkSocket::ConnectSocket(const char* host, int port, int timeout, BOOL alreadyConnected)
{
    if (alreadyConnected) return TRUE;
    sockaddr_in address;
    if (!PvkResolveAddress(host, port, &address)) return FALSE;
    u_long nonBlocking = 1;
    if (ioctlsocket(m_handle, FIONBIO, &nonBlocking) != 0) return FALSE;
    if (connect(m_handle, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        if (WSAGetLastError() != WSAEWOULDBLOCK) return FALSE;
        fd_set writable, failed;
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        FD_SET(m_handle, &writable);
        FD_SET(m_handle, &failed);
        timeval limit{timeout > 0 ? timeout : 0, 0};
        if (select(0, nullptr, &writable, &failed, &limit) != 1 || !FD_ISSET(m_handle, &writable)) return FALSE;
        int error = 0;
        int size = sizeof(error);
        if (getsockopt(m_handle, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &size) != 0 || error != 0) {
            return FALSE;
        }
    }
    // The greeting goes out on a blocking handle; the worker's event selection makes it
    // non-blocking again.
    nonBlocking = 0;
    return ioctlsocket(m_handle, FIONBIO, &nonBlocking) == 0;
}

BOOL CPvkSocket::Bind(const char* host, int port)
{
    sockaddr_in address;
    return PvkResolveAddress(host, port, &address) &&
           bind(m_handle, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
}

BOOL CPvkSocket::WaitThreadReady(DWORD threadId)
{
    // The worker's queue exists only once it runs: a post that finds none is retried every few
    // ms for about five seconds; the first post goes out at once, as every connect waits on it.
    // A worker that ended (it could not set up its window) will never be ready.
    const HANDLE stops[] = {m_exitEvent, m_worker};
    for (DWORD waited = 0; waited <= kReadyPostBound; waited += kReadyPostRetry) {
        if (PostThreadMessageA(threadId, WM_SOCKET_THREAD_READY, 0, 0)) {
            const HANDLE events[] = {m_readyEvent, m_worker};
            return WaitForMultipleObjects(2, events, FALSE, kReadyPostBound) == WAIT_OBJECT_0;
        }
        if (WaitForMultipleObjects(2, stops, FALSE, kReadyPostRetry) != WAIT_TIMEOUT) return FALSE;
    }
    return FALSE;
}

void CPvkSocket::StopWorker()
{
    if (!m_worker) return;
    PostThreadMessageA(m_workerId, WM_QUIT, 0, 0);
    // A worker that closes its own socket cannot wait for itself: it ends at the quit message
    // once the operation that called Close has returned.
    if (GetCurrentThreadId() != m_workerId && WaitForSingleObject(m_worker, PVK_SOCKET_STOP_NOTICE_MS) == WAIT_TIMEOUT) {
        PvkLogPrintf("socket worker still running %lu ms after close", PVK_SOCKET_STOP_NOTICE_MS);
        WaitForSingleObject(m_worker, INFINITE);
    }
    CloseHandle(m_worker);
    m_worker = nullptr;
    m_workerId = 0;
}

void CPvkSocket::WaitForRequests()
{
    const auto running = [this] { return InterlockedCompareExchange(&m_runningRequests, 0, 0) > 0; };
    const ULONGLONG start = GetTickCount64();
    bool logged = false;
    while (running()) {
        if (!logged && GetTickCount64() - start >= PVK_SOCKET_STOP_NOTICE_MS) {
            PvkLogPrintf("socket requests still running %lu ms after close", PVK_SOCKET_STOP_NOTICE_MS);
            logged = true;
        }
        Sleep(1);
    }
}

void CPvkSocket::Close()
{
    // The exit event ends every wait of the requests and the worker; the closing peers refuse
    // new requests. Only when nothing runs on the handle any more is it closed: a request still
    // sending would otherwise send on a closed handle, or on one the system has since given to
    // another socket.
    if (m_exitEvent) SetEvent(m_exitEvent);
    MarkPeersClosing();
    WaitForRequests();
    StopWorker();
    if (m_handle != INVALID_SOCKET) {
        closesocket(m_handle);
        m_handle = INVALID_SOCKET;
    }
    SetObjectId(0);
    m_bytesReceived = 0;
    m_readNotifications = 0;
    RemoveAllPeers();
}

uint32_t CPvkSocket::GetBytesReceived() const
{
    return static_cast<uint32_t>(InterlockedCompareExchange(const_cast<volatile LONG*>(&m_bytesReceived), 0, 0));
}

void CPvkSocket::MarkPeersClosing()
{
    CPvkAutoLock lock(&m_socketLock);
    for (auto& [key, peer] : m_peers) InterlockedIncrement(&peer->closing);
}

void CPvkSocket::RemoveAllPeers()
{
    CPvkAutoLock lock(&m_socketLock);
    m_peers.clear();
}

BOOL CPvkSocket::AddPeer(const char* host, int port)
{
    auto peer = std::make_shared<PeerRecord>(this, m_maxPiece);
    if (!peer->IsValid()) return FALSE;
    peer->receiver.SetIdentity(static_cast<uint32_t>(m_handle), m_workerObjectId);
    SetPeer(host, port, std::move(peer));
    return TRUE;
}

void CPvkSocket::SetPeer(const char* host, int port, PeerPointer record)
{
    CPvkAutoLock lock(&m_socketLock);
    m_peers[PvkMakePeerKey(host, port)] = std::move(record);
}

CPvkSocket::PeerPointer CPvkSocket::FindPeer(const char* host, int port)
{
    CPvkAutoLock lock(&m_socketLock);
    const auto found = m_peers.find(PvkMakePeerKey(host, port));
    return found == m_peers.end() ? nullptr : found->second;
}

CPvkSocket::PeerPointer CPvkSocket::GetFirstPeer()
{
    CPvkAutoLock lock(&m_socketLock);
    return m_peers.empty() ? nullptr : m_peers.begin()->second;
}
