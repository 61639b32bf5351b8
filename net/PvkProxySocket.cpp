#include "net/PvkProxySocket.h"

#include "net/PvkBase64.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t kSocks4Version = 4;
constexpr uint8_t kSocks4Granted = 90;
constexpr uint8_t kSocks5Version = 5;
constexpr uint8_t kSocks5LoginVersion = 1;
constexpr uint8_t kCommandConnect = 1;
constexpr uint8_t kCommandBind = 2;
constexpr uint8_t kMethodNone = 0;
constexpr uint8_t kMethodLogin = 2;
constexpr uint8_t kMethodRefused = 0xFF;
constexpr uint8_t kAddressIPv4 = 1;
constexpr uint8_t kAddressName = 3;
constexpr uint8_t kAddressIPv6 = 4;
constexpr size_t kSocks5FieldMax = 255;   // one length byte
constexpr size_t kSocks5ReplyHead = 5;    // up to the first address byte, which holds a name's length
const char kHttpVersion[] = "HTTP/";
const char kHttpHeadEnd[] = "\r\n\r\n";

// A target that goes into a request as it is: no control characters and no spaces, which could
// end it early or add lines to an HTTP request. A login needs no such test: it goes out
// length-prefixed (SOCKS5) or in base64 (HTTP).
bool IsSafeField(const char* text)
{
    if (!text) return false;
    for (; *text; ++text) {
        const auto c = static_cast<uint8_t>(*text);
        if (c <= ' ' || c == 0x7F) return false;
    }
    return true;
}

void Append(std::vector<uint8_t>& message, const void* bytes, size_t count)
{
    const auto* first = static_cast<const uint8_t*>(bytes);
    message.insert(message.end(), first, first + count);
}

// A SOCKS5 or login field: its length in one byte, then its bytes.
void AppendCounted(std::vector<uint8_t>& message, const CString& text)
{
    message.push_back(static_cast<uint8_t>(text.GetLength()));
    Append(message, text.GetString(), text.GetLength());
}

bool EndsWith(const std::string& text, const char* tail)
{
    const size_t n = strlen(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// Tests the reply head after each byte: it starts with "HTTP/", and once its status line is
// whole, the status after the first space is a success (2xx).
bool HttpReplyStillValid(const std::string& reply)
{
    if (reply.size() <= strlen(kHttpVersion)) return reply.compare(0, reply.size(), kHttpVersion, reply.size()) == 0;
    const size_t lineEnd = reply.find("\r\n");
    if (lineEnd != reply.size() - 2) return true;  // status line not whole yet, or already tested
    const size_t space = reply.find(' ');
    return space < lineEnd && reply[space + 1] == '2';
}

}  // namespace

void CPvkProxySocket::SetProxyType(UINT type)
{
    m_proxy.type = type;
}

void CPvkProxySocket::SetProxy(UINT type, const char* host, UINT port)
{
    m_proxy.type = type;
    m_proxy.host = host;
    m_proxy.port = port;
    m_proxy.user.Empty();
    m_proxy.password.Empty();
    m_credentials = FALSE;
}

void CPvkProxySocket::SetProxyWithLogin(UINT type, const char* host, UINT port, const char* user, const char* password)
{
    SetProxy(type, host, port);
    m_proxy.user = user;
    m_proxy.password = password;
    m_credentials = TRUE;
}

BOOL CPvkProxySocket::CheckTarget(const char* host)
{
    bool valid = IsSafeField(host) && *host;
    // SOCKS5 counts a name, user and password in one byte each: a longer one would be cut.
    if (valid && m_proxy.type == PROXY_TYPE_SOCKS5) {
        valid = strlen(host) <= kSocks5FieldMax &&
                (!m_credentials || (static_cast<size_t>(m_proxy.user.GetLength()) <= kSocks5FieldMax &&
                                    static_cast<size_t>(m_proxy.password.GetLength()) <= kSocks5FieldMax));
    }
    if (valid) return TRUE;
    m_lastError = PROXY_ERR_PROTOCOL;
    WSASetLastError(WSAEINVAL);
    return FALSE;
}

BOOL CPvkProxySocket::Connect(const char* host, UINT port)
{
    m_lastError = PROXY_ERR_NONE;
    m_tunnelReady = FALSE;
    if (!CheckTarget(host)) return FALSE;
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(port));
    if (AfxResolveIPv4(host, address.sin_addr)) {
        if (!ConnectToAddress(address)) return FALSE;
        m_targetHost = host;
        return TRUE;
    }
    if (m_proxy.type == PROXY_TYPE_NONE || m_proxy.type == PROXY_TYPE_SOCKS4) {
        // Without a proxy, and for SOCKS4, which carries only an address, a name must resolve here.
        m_lastError = m_proxy.type == PROXY_TYPE_NONE ? PROXY_ERR_CONNECT : PROXY_ERR_UNRESOLVED_HOST;
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    m_targetPort = address.sin_port;
    m_targetAddress = 0;
    m_targetHost = host;
    return StartProxyConnection(PROXY_OP_CONNECT);
}

BOOL CPvkProxySocket::ConnectToAddress(const sockaddr_in& address)
{
    m_lastError = PROXY_ERR_NONE;
    m_tunnelReady = FALSE;
    m_targetHost.Empty();
    m_targetPort = address.sin_port;
    m_targetAddress = address.sin_addr.s_addr;
    if (m_proxy.type != PROXY_TYPE_NONE) return StartProxyConnection(PROXY_OP_CONNECT);
    m_step = 0;
    m_operation = PROXY_OP_CONNECT;
    return Started(CAsyncSocket::Connect(reinterpret_cast<const SOCKADDR*>(&address), sizeof address));
}

BOOL CPvkProxySocket::BindViaProxy(const sockaddr_in& address)
{
    m_lastError = PROXY_ERR_NONE;
    m_tunnelReady = FALSE;
    if (m_proxy.type == PROXY_TYPE_NONE || m_proxy.type == PROXY_TYPE_HTTP) {
        // Only a SOCKS proxy listens on the client's behalf.
        m_lastError = m_proxy.type == PROXY_TYPE_NONE ? PROXY_ERR_CONNECT : PROXY_ERR_PROTOCOL;
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    m_targetHost.Empty();
    m_targetPort = 0;
    m_targetAddress = address.sin_addr.s_addr;
    return StartProxyConnection(PROXY_OP_LISTEN);
}

BOOL CPvkProxySocket::Listen()
{
    m_lastError = PROXY_ERR_NONE;
    return m_proxy.type != PROXY_TYPE_NONE || CAsyncSocket::Listen(5);
}

BOOL CPvkProxySocket::Accept(CAsyncSocket& connected, SOCKADDR* address, int* length)
{
    if (m_proxy.type == PROXY_TYPE_NONE) return CAsyncSocket::Accept(connected, address, length);
    if (!IsTunnelReady() || connected.m_hSocket != INVALID_SOCKET) {
        WSASetLastError(WSAEINVAL);
        return FALSE;
    }
    m_tunnelReady = FALSE;
    const SOCKET handle = Detach();
    if (connected.Attach(handle, kAllEvents)) return TRUE;
    const int error = WSAGetLastError();
    closesocket(handle);
    WSASetLastError(error);
    return FALSE;
}

BOOL CPvkProxySocket::StartProxyConnection(UINT operation)
{
    m_step = 0;
    m_operation = operation;
    return Started(CAsyncSocket::Connect(m_proxy.host, m_proxy.port));
}

BOOL CPvkProxySocket::Started(BOOL result)
{
    if (result || WSAGetLastError() == WSAEWOULDBLOCK) return TRUE;
    m_lastError = PROXY_ERR_CONNECT;
    ResetState();
    return FALSE;
}

BOOL CPvkProxySocket::HoldOwnerBytes()
{
    if (m_operation != PROXY_OP_NONE) {
        WSASetLastError(WSAEWOULDBLOCK);
        return TRUE;
    }
    m_lastError = PROXY_ERR_NONE;
    return FALSE;
}

int CPvkProxySocket::Send(const void* data, int length, int flags)
{
    return HoldOwnerBytes() ? SOCKET_ERROR : CAsyncSocket::Send(data, length, flags);
}

int CPvkProxySocket::Receive(void* data, int length, int flags)
{
    return HoldOwnerBytes() ? SOCKET_ERROR : CAsyncSocket::Receive(data, length, flags);
}

void CPvkProxySocket::Close()
{
    ResetReplyBuffer();
    ResetState();
    m_tunnelReady = FALSE;
    CAsyncSocket::Close();
}

void CPvkProxySocket::ResetReplyBuffer()
{
    m_httpReply.clear();
    m_reply.clear();
    m_replyReceived = 0;
}

void CPvkProxySocket::ResetState()
{
    m_step = 0;
    m_operation = PROXY_OP_NONE;
}

void CPvkProxySocket::ExpectReply(size_t size)
{
    m_reply.assign(size, 0);
    m_replyReceived = 0;
}

void CPvkProxySocket::OnConnect(int error)
{
    CAsyncSocket::OnConnect(error);
    m_lastError = PROXY_ERR_NONE;
    if (m_operation == PROXY_OP_NONE || m_step != 0) return;
    if (error) {
        Fail(PROXY_ERR_CONNECT);
        return;
    }
    ResetReplyBuffer();
    if (m_proxy.type == PROXY_TYPE_NONE)
        Succeed();
    else
        SendFirstMessage();
}

BOOL CPvkProxySocket::SendFirstMessage()
{
    std::vector<uint8_t> message;
    switch (m_proxy.type) {
    case PROXY_TYPE_SOCKS4:
    case PROXY_TYPE_SOCKS4A: {
        // Version, command, port, address (0.0.0.1 when only the name is known), empty user id,
        // and the name after it. A bind always names the peer by its address.
        const bool byName = !m_targetAddress && m_operation != PROXY_OP_LISTEN;
        const ULONG address = byName ? htonl(1) : m_targetAddress;
        message = {kSocks4Version, m_operation == PROXY_OP_LISTEN ? kCommandBind : kCommandConnect};
        Append(message, &m_targetPort, sizeof m_targetPort);
        Append(message, &address, sizeof address);
        message.push_back(0);
        if (byName) Append(message, m_targetHost.GetString(), m_targetHost.GetLength() + 1);
        return SendHandshake(message, 1, 8);
    }
    case PROXY_TYPE_SOCKS5:
        message = m_credentials ? std::vector<uint8_t>{kSocks5Version, 2, kMethodLogin, kMethodNone}
                                : std::vector<uint8_t>{kSocks5Version, 1, kMethodNone};
        return SendHandshake(message, 1, 2);
    case PROXY_TYPE_HTTP: {
        CString target;
        if (m_targetHost.IsEmpty()) {
            IN_ADDR address;
            address.s_addr = m_targetAddress;
            target.Format("%s:%u", inet_ntoa(address), ntohs(m_targetPort));
        } else {
            target.Format("%s:%u", m_targetHost.GetString(), ntohs(m_targetPort));
        }
        CString request = "CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n";
        if (m_credentials) {
            // One unbroken base64 line: a line break would end the header.
            const CString login = m_proxy.user + ":" + m_proxy.password;
            PvkBytes basic;
            CPvkBase64().EncodeBytes(PvkBytes(login.GetString(), login.GetString() + login.GetLength()), basic);
            const CString encoded(reinterpret_cast<const char*>(basic.data()), static_cast<int>(basic.size()));
            request += "Authorization: Basic " + encoded + "\r\nProxy-Authorization: Basic " + encoded + "\r\n";
        }
        request += "\r\n";
        Append(message, request.GetString(), request.GetLength());
        return SendHandshake(message, 1, 0);
    }
    default:
        Fail(PROXY_ERR_PROTOCOL);
        return FALSE;
    }
}

BOOL CPvkProxySocket::SendSocks5Request()
{
    std::vector<uint8_t> message = {kSocks5Version, m_operation == PROXY_OP_LISTEN ? kCommandBind : kCommandConnect, 0};
    if (m_targetAddress || m_operation == PROXY_OP_LISTEN) {
        message.push_back(kAddressIPv4);
        Append(message, &m_targetAddress, sizeof m_targetAddress);
    } else {
        message.push_back(kAddressName);
        AppendCounted(message, m_targetHost);
    }
    Append(message, &m_targetPort, sizeof m_targetPort);
    return SendHandshake(message, 3, kSocks5ReplyHead);
}

BOOL CPvkProxySocket::SendHandshake(const std::vector<uint8_t>& message, UINT nextStep, size_t replySize)
{
    const int length = static_cast<int>(message.size());
    if (CAsyncSocket::Send(message.data(), length) != length) {
        Fail(PROXY_ERR_PROTOCOL);
        return FALSE;
    }
    m_step = nextStep;
    ExpectReply(replySize);
    return TRUE;
}

UINT CPvkProxySocket::ReceiveFailure() const
{
    return m_proxy.type == PROXY_TYPE_SOCKS5 && m_step == 2 ? PROXY_ERR_AUTH_REJECTED : PROXY_ERR_PROTOCOL;
}

void CPvkProxySocket::OnReceive(int error)
{
    CAsyncSocket::OnReceive(error);
    if (m_operation == PROXY_OP_NONE) return;  // the tunnel's bytes belong to the owner
    if (error || m_step == 0) {
        Fail(ReceiveFailure());
        return;
    }
    ContinueHandshake();
}

void CPvkProxySocket::OnClose(int error)
{
    CAsyncSocket::OnClose(error);
    if (m_operation == PROXY_OP_NONE) return;
    // The proxy hung up during the handshake: what it sent before still counts, then the end of
    // its bytes fails the handshake at once instead of leaving the owner to wait.
    if (m_step != 0) ContinueHandshake();
    if (m_operation != PROXY_OP_NONE) Fail(ReceiveFailure());
}

void CPvkProxySocket::ContinueHandshake()
{
    if (m_proxy.type == PROXY_TYPE_HTTP) {
        ReceiveHttpReply();
        return;
    }
    // Only the bytes of the current reply are taken, so whatever the proxy sends after its last
    // reply stays in the socket for the owner.
    while (m_operation != PROXY_OP_NONE && ReceiveReply() > 0) OnReplyComplete();
}

int CPvkProxySocket::ReceiveReply()
{
    while (m_replyReceived < m_reply.size()) {
        const int count = CAsyncSocket::Receive(m_reply.data() + m_replyReceived,
                                                static_cast<int>(m_reply.size() - m_replyReceived));
        if (count > 0) {
            m_replyReceived += count;
            continue;
        }
        if (count == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) return 0;
        Fail(ReceiveFailure());  // a receive error, or the proxy closed before its reply was whole
        return -1;
    }
    return 1;
}

void CPvkProxySocket::ReceiveHttpReply()
{
    // The head is looked at before it is taken, so that the bytes behind its end stay in the
    // socket for the owner; a chunk a call, where a byte a call costs a system call each.
    for (;;) {
        char chunk[512];
        const int room = static_cast<int>(std::min(sizeof chunk, PROXY_HTTP_REPLY_MAX - m_httpReply.size()));
        const int peeked = CAsyncSocket::Receive(chunk, room, MSG_PEEK);
        if (peeked == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) return;
        if (peeked <= 0 || peeked > room) {
            Fail(PROXY_ERR_PROTOCOL);
            return;
        }
        int taken = 0;
        bool complete = false;
        while (taken < peeked && !complete) {
            m_httpReply += chunk[taken++];
            if (!HttpReplyStillValid(m_httpReply)) {
                Fail(PROXY_ERR_PROTOCOL);
                return;
            }
            complete = EndsWith(m_httpReply, kHttpHeadEnd);
        }
        if (CAsyncSocket::Receive(chunk, taken) != taken) {
            Fail(PROXY_ERR_PROTOCOL);
            return;
        }
        if (complete) {
            Succeed();
            return;
        }
        if (m_httpReply.size() >= PROXY_HTTP_REPLY_MAX) {
            Fail(PROXY_ERR_PROTOCOL);
            return;
        }
    }
}

void CPvkProxySocket::OnReplyComplete()
{
    const std::vector<uint8_t>& reply = m_reply;
    if (m_proxy.type != PROXY_TYPE_SOCKS5) {  // SOCKS4 and SOCKS4A: 8-byte replies
        if (reply[0] != 0 || reply[1] != kSocks4Granted) {
            Fail(PROXY_ERR_PROTOCOL);
        } else if (m_operation == PROXY_OP_LISTEN && m_step == 1) {
            u_short port;
            ULONG address;
            std::memcpy(&port, &reply[2], sizeof port);
            std::memcpy(&address, &reply[4], sizeof address);
            OnBound(address, port, 2, 8);
        } else {
            Succeed();
        }
        return;
    }
    switch (m_step) {
    case 1:
        OnSocks5MethodReply();
        break;
    case 2:
        if (reply[1] != 0)
            Fail(PROXY_ERR_AUTH_REJECTED);
        else
            SendSocks5Request();
        break;
    case 3:
    case 4:
        OnSocks5Reply();
        break;
    default:
        Fail(PROXY_ERR_PROTOCOL);
        break;
    }
}

void CPvkProxySocket::OnSocks5Reply()
{
    const std::vector<uint8_t>& reply = m_reply;
    if (reply.size() == kSocks5ReplyHead) {
        if (reply[0] != kSocks5Version || reply[1] != 0) {
            Fail(PROXY_ERR_PROTOCOL);
            return;
        }
        // The rest of the reply: the bound address as its type says, then the port.
        size_t size;
        switch (reply[3]) {
        case kAddressIPv4: size = 4 + 4 + 2; break;
        case kAddressName: size = 4 + 1 + reply[4] + 2; break;
        case kAddressIPv6: size = 4 + 16 + 2; break;
        default: Fail(PROXY_ERR_PROTOCOL); return;
        }
        m_reply.resize(size);
        return;
    }
    if (m_operation != PROXY_OP_LISTEN || m_step == 4) {
        Succeed();
        return;
    }
    // Where the proxy listens can only be told as an address.
    if (reply[3] != kAddressIPv4) {
        Fail(PROXY_ERR_PROTOCOL);
        return;
    }
    ULONG address;
    u_short port;
    std::memcpy(&address, &reply[4], sizeof address);
    std::memcpy(&port, &reply[8], sizeof port);
    OnBound(address, port, 4, kSocks5ReplyHead);
}

void CPvkProxySocket::OnBound(ULONG address, u_short port, UINT nextStep, size_t replySize)
{
    m_step = nextStep;
    ExpectReply(replySize);
    if (address == 0) {
        // A proxy that binds any address listens on the one it is reached at.
        sockaddr_in proxy = {};
        int size = sizeof proxy;
        if (getpeername(m_hSocket, reinterpret_cast<SOCKADDR*>(&proxy), &size) == 0) address = proxy.sin_addr.s_addr;
    }
    OnProxyBound(address, port);
}

void CPvkProxySocket::OnSocks5MethodReply()
{
    const uint8_t version = m_reply[0];
    const uint8_t method = m_reply[1];
    if (version != kSocks5Version || method == kMethodRefused) {
        Fail(PROXY_ERR_VERSION);
    } else if (method == kMethodNone) {
        SendSocks5Request();
    } else if (method != kMethodLogin) {
        Fail(PROXY_ERR_AUTH_METHOD);
    } else if (!m_credentials) {
        Fail(PROXY_ERR_NO_CREDENTIALS);
    } else {
        std::vector<uint8_t> login = {kSocks5LoginVersion};
        AppendCounted(login, m_proxy.user);
        AppendCounted(login, m_proxy.password);
        SendHandshake(login, 2, 2);
    }
}

void CPvkProxySocket::Succeed()
{
    const UINT operation = m_operation;
    ResetReplyBuffer();
    ResetState();
    m_tunnelReady = TRUE;
    // A bind's tunnel is the connection the proxy accepted from the peer.
    if (operation == PROXY_OP_LISTEN)
        OnAccept(0);
    else
        OnSend(0);
}

void CPvkProxySocket::Fail(UINT error)
{
    const UINT operation = m_operation;
    Close();
    m_lastError = error;
    OnProxyError(operation);
}

void CPvkProxySocket::OnProxyError(UINT) {}

void CPvkProxySocket::OnProxyBound(ULONG, u_short) {}
