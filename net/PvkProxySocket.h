#pragma once
// An asynchronous socket that reaches its target through a SOCKS4, SOCKS4A, SOCKS5 (RFC 1928,
// login by RFC 1929) or HTTP CONNECT proxy. The handshake runs on the socket's own events; when
// the tunnel stands, OnSend (0) tells the owner, and from then on Send and Receive carry the
// owner's bytes. Through a SOCKS proxy it can also listen: the proxy binds a port for one
// expected peer (OnProxyBound tells where), and the peer's connection to it (OnAccept (0)) is
// the tunnel, which Accept hands to another socket.
#include "platform/mfc/CAsyncSocket.h"
#include "platform/mfc/CString.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr UINT PROXY_TYPE_NONE = 0;
constexpr UINT PROXY_TYPE_SOCKS4 = 1;
constexpr UINT PROXY_TYPE_SOCKS4A = 2;
constexpr UINT PROXY_TYPE_SOCKS5 = 3;
constexpr UINT PROXY_TYPE_HTTP = 4;

constexpr UINT PROXY_OP_NONE = 0;
constexpr UINT PROXY_OP_CONNECT = 1;
constexpr UINT PROXY_OP_LISTEN = 2;  // a bind through the proxy

constexpr UINT PROXY_ERR_NONE = 0;
constexpr UINT PROXY_ERR_CONNECT = 1;          // the connection cannot be started or fails
constexpr UINT PROXY_ERR_PROTOCOL = 2;         // a request cannot be sent or formed, a reply refuses or is malformed
constexpr UINT PROXY_ERR_VERSION = 3;          // SOCKS5 method reply of another version, or no method accepted
constexpr UINT PROXY_ERR_AUTH_METHOD = 4;      // SOCKS5 method other than none and user/password
constexpr UINT PROXY_ERR_AUTH_REJECTED = 5;    // SOCKS5 login refused or unanswered
constexpr UINT PROXY_ERR_NO_CREDENTIALS = 6;   // SOCKS5 asks for a login and none is set
constexpr UINT PROXY_ERR_UNRESOLVED_HOST = 7;  // SOCKS4 needs an address and the name does not resolve

// Longest HTTP reply head read; a proxy that sends more is in error.
constexpr size_t PROXY_HTTP_REPLY_MAX = 8192;

struct ProxySettings {
    UINT type = PROXY_TYPE_NONE;
    CString host;
    UINT port = 0;
    CString user;
    CString password;
};

class CPvkProxySocket : public CAsyncSocket {
public:
    CPvkProxySocket() = default;

    void SetProxyType(UINT type);
    void SetProxy(UINT type, const char* host, UINT port);
    void SetProxyWithLogin(UINT type, const char* host, UINT port, const char* user, const char* password);

    // Starts the connection to the target, through the proxy when one is set. FALSE when it
    // cannot start (GetProxyError tells why); TRUE when OnSend (0) or an error will follow.
    virtual BOOL Connect(const char* host, UINT port);
    virtual BOOL ConnectToAddress(const sockaddr_in& address);
    // With the proxy's connection: hands this socket's handle, the tunnel to the peer that
    // connected, to connected (address untouched); this socket has none afterwards. Without a
    // proxy, the system's accept.
    BOOL Accept(CAsyncSocket& connected, SOCKADDR* address = nullptr, int* length = nullptr) override;
    // Starts the connection to a SOCKS proxy that is to listen for the peer at address (port 0:
    // any). FALSE when it cannot start, without a SOCKS proxy too (GetProxyError tells why).
    virtual BOOL BindViaProxy(const sockaddr_in& address);
    // Listens with a backlog of 5; through a proxy the proxy listens, and this only succeeds.
    virtual BOOL Listen();

    // Refuse with WSAEWOULDBLOCK while the handshake runs.
    int Send(const void* data, int length, int flags = 0) override;
    int Receive(void* data, int length, int flags = 0) override;
    void Close() override;

    UINT GetProxyError() const { return m_lastError; }
    // The handshake (or, without a proxy, the connection) completed and the handle is still
    // this object's: Close and Detach end it.
    BOOL IsTunnelReady() const { return m_tunnelReady && m_hSocket != INVALID_SOCKET; }

protected:
    void OnReceive(int error) override;
    void OnConnect(int error) override;
    void OnClose(int error) override;
    // A failed connection or handshake; the socket is already closed.
    virtual void OnProxyError(UINT operation);
    // Where the proxy listens for the expected peer (both in network order).
    virtual void OnProxyBound(ULONG address, u_short port);

private:
    BOOL CheckTarget(const char* host);
    // While the handshake runs, the owner's Send and Receive wait (WSAEWOULDBLOCK); afterwards
    // they pass and clear the last error.
    BOOL HoldOwnerBytes();
    // Counts a connect call that returned result: started when it succeeded or is under way.
    BOOL Started(BOOL result);
    BOOL StartProxyConnection(UINT operation);
    void ResetReplyBuffer();
    void ResetState();
    void ExpectReply(size_t size);
    UINT ReceiveFailure() const;
    // Receives what is still missing of the current reply: 1 complete, 0 waiting, -1 failed.
    int ReceiveReply();
    void ReceiveHttpReply();
    void ContinueHandshake();
    void OnReplyComplete();
    void OnSocks5MethodReply();
    // The SOCKS5 request's reply: its head first, then the rest as its address type says.
    void OnSocks5Reply();
    // A bind's first reply: the next one tells that the peer connected.
    void OnBound(ULONG address, u_short port, UINT nextStep, size_t replySize);
    // Sends one handshake message and, when it went out whole, expects a reply of replySize.
    BOOL SendHandshake(const std::vector<uint8_t>& message, UINT nextStep, size_t replySize);
    BOOL SendFirstMessage();
    BOOL SendSocks5Request();
    void Succeed();
    void Fail(UINT error);

    CString m_targetHost;
    std::vector<uint8_t> m_reply;
    size_t m_replyReceived = 0;
    std::string m_httpReply;
    UINT m_step = 0;
    UINT m_operation = PROXY_OP_NONE;
    u_short m_targetPort = 0;     // network order
    ULONG m_targetAddress = 0;    // network order; 0 sends the name
    UINT m_lastError = PROXY_ERR_NONE;
    ProxySettings m_proxy;
    BOOL m_credentials = FALSE;
    BOOL m_tunnelReady = FALSE;
};
