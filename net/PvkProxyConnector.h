#pragma once
// Connects through a proxy and waits, pumping the thread's messages, until the tunnel stands,
// fails or the time runs out. On success the handle stays open for its next owner: Detach
// cancels this object's event selection and lets go of it without closing it.
#include "net/PvkProxySocket.h"

class CPvkProxyConnector : public CPvkProxySocket {
public:
    CPvkProxyConnector();
    ~CPvkProxyConnector() override;

    // 1 when the tunnel to host:port stands within timeoutSeconds, else 0 with the socket
    // closed. A user (an empty one too) sets a login for SOCKS5 and HTTP. A WM_QUIT taken from
    // the queue while waiting ends the wait and is posted again for the caller's loop.
    virtual BOOL ConnectViaProxy(const char* host, UINT port, UINT proxyType, const char* proxyHost, UINT proxyPort,
                                 const char* user, const char* password, UINT timeoutSeconds, UINT unused);

protected:
    void OnSend(int error) override;
    void OnProxyError(UINT operation) override;

private:
    // Dispatches the thread's messages until the tunnel event or the deadline: 1 at the event,
    // 0 at the deadline or a WM_QUIT.
    BOOL WaitForTunnel(DWORD timeoutMs);

    HANDLE m_tunnelEvent = nullptr;
    BOOL m_failed = FALSE;
};
