/*
 * Makes an event-driven proxy handshake behave like one blocking call. ConnectViaProxy opens a new
 * socket, starts the connection and pumps messages, because CAsyncSocket delivers its callbacks
 * through the thread's message queue. Those callbacks run inside the pump and set m_tunnelEvent;
 * m_failed and IsTunnelReady then tell the outcome.
 */
#include "net/PvkProxyConnector.h"

CPvkProxyConnector::CPvkProxyConnector() : m_tunnelEvent(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

CPvkProxyConnector::~CPvkProxyConnector()
{
    if (m_tunnelEvent) CloseHandle(m_tunnelEvent);
}

BOOL CPvkProxyConnector::ConnectViaProxy(const char* host, UINT port, UINT proxyType, const char* proxyHost,
                                         UINT proxyPort, const char* user, const char* password,
                                         UINT timeoutSeconds, UINT)
{
    switch (proxyType) {
    case PROXY_TYPE_NONE:
        SetProxyType(PROXY_TYPE_NONE);
        break;
    case PROXY_TYPE_SOCKS4:
    case PROXY_TYPE_SOCKS4A:
        SetProxy(proxyType, proxyHost, proxyPort);
        break;
    case PROXY_TYPE_SOCKS5:
    case PROXY_TYPE_HTTP:
        // Null means no login; an empty string still selects one.
        if (user)
            SetProxyWithLogin(proxyType, proxyHost, proxyPort, user, password);
        else
            SetProxy(proxyType, proxyHost, proxyPort);
        break;
    default:
        return FALSE;
    }
    if (!m_tunnelEvent) return FALSE;
    Close();
    if (!Create(kAllEvents)) return FALSE;
    // A signal left from an earlier attempt would end the new wait at once.
    ResetEvent(m_tunnelEvent);
    m_failed = FALSE;
    // A connection that cannot even start, or a refused target, ends the call at once.
    if (!Connect(host, port) || !WaitForTunnel(timeoutSeconds * 1000) || m_failed || !IsTunnelReady()) {
        Close();
        return FALSE;
    }
    return TRUE;
}

BOOL CPvkProxyConnector::WaitForTunnel(DWORD timeoutMs)
{
    // One deadline for the whole wait, however many messages arrive meanwhile.
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        MSG msg;
        // The queue is emptied before waiting, because MsgWaitForMultipleObjects does not wake for
        // messages that an earlier peek already saw and left there.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                return FALSE;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        const ULONGLONG now = GetTickCount64();
        // Returning here keeps deadline - now above 0, so the unsigned subtraction cannot wrap
        // into a huge wait.
        if (now >= deadline) return FALSE;
        const DWORD result = MsgWaitForMultipleObjects(1, &m_tunnelEvent, FALSE, static_cast<DWORD>(deadline - now),
                                                       QS_ALLINPUT);
        if (result == WAIT_OBJECT_0) return TRUE;
        // WAIT_OBJECT_0 + 1 means new messages, so the loop goes round; a timeout or a failed wait
        // ends it.
        if (result != WAIT_OBJECT_0 + 1) return FALSE;
    }
}

void CPvkProxyConnector::OnSend(int error)
{
    CPvkProxySocket::OnSend(error);
    // OnSend also comes when the socket merely becomes writable during the handshake. The base
    // sets the ready flag before its own OnSend(0) call, so that call passes this test.
    if (IsTunnelReady()) SetEvent(m_tunnelEvent);
}

void CPvkProxyConnector::OnProxyError(UINT)
{
    // Set before the event, so the woken wait is read as a failure.
    m_failed = TRUE;
    SetEvent(m_tunnelEvent);
}
