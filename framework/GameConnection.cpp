/*
 * Opens and closes the link to the game server and carries every request over it as one blocking
 * exchange. The proxy settings and the notify thread id are stored beforehand, since ConnectServer
 * only passes on what the members hold. Send wraps SendRequest and puts the outcome into a Reply,
 * which owns the returned bytes. Answered requests also feed the latency totals that ReportLatency
 * later averages and clears.
 */
#include "framework/GameConnection.h"

#include "framework/GameApp.h"
#include "framework/GameReplyText.h"
#include "net/PvkTextField.h"
#include "framework/GameUtil.h"
#include "platform/mfc/CWaitCursor.h"

#include <cstring>

namespace {

constexpr uint32_t kMaxPiece = 4000;
constexpr uint32_t kKeyBits = 128;
constexpr BOOL kAlwaysCrc = TRUE;           // every frame carries its CRC
constexpr HWND kNoOwnerWindow = nullptr;    // notices go to the notify thread
constexpr int kUnusedArgument = 0;
constexpr UINT kUnusedProxyArgument = 1;
// An attached tunnel is connected already: the socket neither connects nor waits for it.
constexpr const char* kTunnelHost = nullptr;
constexpr int kTunnelPort = 0;
constexpr int kTunnelTimeoutSeconds = 5;
// A request goes to the one peer of the connection.
constexpr const char* kFirstPeerHost = nullptr;
constexpr int kFirstPeerPort = 0;
constexpr char kProxySection[] = "PROXY";

}  // namespace

CGameConnection::CGameConnection(const uint8_t* key, uint32_t keyBits, uint32_t cipherMethod, uint32_t compressMethod)
    : CPvkSocket(key, keyBits, cipherMethod, compressMethod, kAlwaysCrc, kMaxPiece)
{
}

CGameConnection::~CGameConnection()
{
    // In a destructor the virtual call resolves to this class's own Disconnect, whatever a derived
    // class overrides.
    Disconnect();
    // Wiped only after the close, because the codec reads these bytes by pointer. SecureZeroMemory
    // is used because a plain memset on a dying object may be optimised away.
    SecureZeroMemory(m_messageKey.bytes, sizeof m_messageKey.bytes);
}

BOOL CGameConnection::InitCipher()
{
    // Without the key of the settings no message could be understood: better no codec at all.
    CGameApp* app = GetApp();
    if (!app || !app->IsMessageKeyLoaded()) return FALSE;
    m_messageKey = app->GetMessageKey();
    return ConfigureCodec(m_messageKey.bytes, kKeyBits, PVK_CIPHER_AES, PVK_COMPRESS_NONE);
}

void CGameConnection::Disconnect()
{
    // A tunnel's handle went to the socket base at connect time: the connector holds none.
    m_proxyConnector.Detach();
    Close();
}

// A missing entry gives no proxy, port 1080 and SOCKS5. Each text is cut to 31 characters plus the
// terminator. An iniPath without a directory is looked up in the Windows directory.
void CGameConnection::LoadProxySettings(const char* iniPath)
{
    m_proxy.need = static_cast<int>(GetPrivateProfileIntA(kProxySection, "Need", 0, iniPath));
    m_proxy.port = static_cast<int>(GetPrivateProfileIntA(kProxySection, "Port", 1080, iniPath));
    m_proxy.type = static_cast<int>(GetPrivateProfileIntA(kProxySection, "Sock", PROXY_TYPE_SOCKS5, iniPath));
    GetPrivateProfileStringA(kProxySection, "Host", "", m_proxy.host, sizeof m_proxy.host, iniPath);
    GetPrivateProfileStringA(kProxySection, "User", "", m_proxy.user, sizeof m_proxy.user, iniPath);
    GetPrivateProfileStringA(kProxySection, "pwd", "", m_proxy.password, sizeof m_proxy.password, iniPath);
}

// proxyFailed is only ever raised here, never cleared, so the caller sets it to 0 before the call.
BOOL CGameConnection::ConnectServer(const char*, const char* host, int port, int& proxyFailed)
{
    CWaitCursor wait;
    // A repeated call therefore drops the earlier connection before it opens a new one.
    Close();
    if (m_proxy.need) {
        if (!m_proxyConnector.ConnectViaProxy(host, static_cast<UINT>(port), static_cast<UINT>(m_proxy.type),
                                              m_proxy.host, static_cast<UINT>(m_proxy.port), m_proxy.user,
                                              m_proxy.password, CONNECT_TIMEOUT_SECONDS, kUnusedProxyArgument)) {
            proxyFailed = 1;
            return FALSE;
        }
        // Detach hands the connected socket over, so the connector no longer owns it. If Attach
        // fails, the result is FALSE with proxyFailed unchanged: the proxy itself was reached.
        return Attach(m_proxyConnector.Detach(), kNoOwnerWindow, m_notifyThreadId, PVK_GREETING_HELLO_FIRST,
                      GAME_GREETING, GAME_GREETING_SIZE, GREETING_WAIT_MS, kTunnelHost, kTunnelPort,
                      kTunnelTimeoutSeconds);
    }
    return Connect(host, port, CONNECT_TIMEOUT_SECONDS, kNoOwnerWindow, m_notifyThreadId, PVK_GREETING_HELLO_FIRST,
                   GAME_GREETING, GAME_GREETING_SIZE, GREETING_WAIT_MS, kUnusedArgument);
}

// When the request fails before a reply arrives, dataLength still holds the request's length and
// replyData is not written. Callers start with a null replyData and ignore the length after such a
// failure, as Send does.
BOOL CGameConnection::SendRequest(CString& text, uint32_t requestId, int& dataLength, const void* body,
                                  uint32_t& replyCode, uint8_t*& replyData, int expectReply)
{
    // The wait cursor stays until the function returns, by whichever path.
    CWaitCursor wait;
    if (!IsConnected()) {
        replyCode = RC_DISCONNECTED;
        text = "与服务器连接断开。";
        return FALSE;
    }
    MessageContext context = {};
    context.socket = static_cast<uint32_t>(GetSocket());
    context.responseExpected = expectReply ? 1 : 0;
    RequestRecord request = {};
    request.head.id = requestId;
    request.length = dataLength;
    request.data = static_cast<uint8_t*>(const_cast<void*>(body));
    RequestRecord response = {};
    BOOL timedOut = FALSE;
    const DWORD start = GetTickCount();
    // The virtual GetReplyTimeout answers in seconds, so 15 becomes 15000 ms here. timedOut is
    // what separates the two failure codes below.
    if (!Transact(context, request, &response, &timedOut, static_cast<DWORD>(GetReplyTimeout(requestId)) * 1000,
                  PVK_CODEC_DEFAULT, PVK_CODEC_DEFAULT, kAlwaysCrc, kFirstPeerHost, kFirstPeerPort)) {
        if (timedOut) {
            replyCode = RC_TIMEOUT;
            text = "请求处理超时。";
        } else {
            // Defined for every caller that looks at the code after a failure.
            replyCode = RC_REQUEST_FAILED;
            text = "请求发送失败。";
        }
        return FALSE;
    }
    if (expectReply) {
        // Only answered requests are counted; a time-out has returned already. The unsigned
        // subtraction survives the wrap of the tick count: start 0xFFFFFFF0 and now 0x10 give 32
        // ms.
        AddLatencySample(GetTickCount() - start);
        dataLength = response.length;
        replyCode = response.head.id;
        replyData = response.data;
    } else {
        dataLength = 0;
        replyCode = 0;
        replyData = nullptr;
    }
    // Here the reply data is itself the message. It is copied with its explicit length, so it
    // needs no terminator, then freed and nulled so that the caller's own delete[] does nothing.
    // replyCode keeps RC_SERVER_TEXT.
    if (replyCode == RC_SERVER_TEXT) {
        text = CString(reinterpret_cast<const char*>(replyData), dataLength);
        delete[] replyData;
        replyData = nullptr;
        dataLength = 0;
        return FALSE;
    }
    // This replaces whatever text held; callers with wording of their own write it after this
    // call.
    GetReplyText(text, replyCode);
    return TRUE;
}

int CGameConnection::GetReplyTimeout(uint32_t requestId)
{
    return GetDefaultReplyTimeout(requestId);
}

void CGameConnection::GetReplyText(CString& text, uint32_t code)
{
    LookupGeneralReplyText(code, text);
}

void CGameConnection::GetSafeBoxReplyText(CString& text, uint32_t code)
{
    LookupSafeBoxReplyText(code, text);
}

void CGameConnection::GetAccountReplyText(CString& text, uint32_t code)
{
    LookupAccountReplyText(code, text);
}

CGameApp* CGameConnection::GetApp()
{
    return CGameApp::GetCurrent();
}

// Copied with memcpy because the offset need not be aligned. With 8 bytes of data, offset 4 is
// read, while offset 5 would need 9 bytes and gives 0. A returned 0 can thus be a real value or a
// short reply.
int32_t CGameConnection::Reply::Word(int offset) const
{
    if (!data || offset < 0 || length < offset + 4) return 0;
    int32_t value;
    std::memcpy(&value, data + offset, sizeof value);
    return value;
}

// Pass a fresh Reply: its data pointer is overwritten without freeing what it held.
void CGameConnection::Send(CString& text, uint32_t requestId, const void* body, int length, bool expectReply,
                           Reply& reply)
{
    reply.length = length;
    reply.ok = SendRequest(text, requestId, reply.length, body, reply.code, reply.data, expectReply ? 1 : 0);
    // The length went in as the request's size and a failure can leave it so. Cleared, it lets
    // callers test the length alone.
    if (!reply.ok) reply.length = 0;
}

void CGameConnection::AddLatencySample(uint32_t elapsedMs)
{
    m_latencyTotalMs += elapsedMs;
    ++m_latencyCount;
    if (elapsedMs > m_latencyLongestMs) m_latencyLongestMs = elapsedMs;
}

// Without an application the seat stays as it was, which is all zero for the callers that start
// from an empty body.
void CGameConnection::FillSeatAddress(SeatAddress& seat)
{
    CGameApp* app = GetApp();
    if (!app) return;
    seat.userId = app->GetUserId();
    seat.roomId = app->GetRoomId();
    seat.tableNo = app->GetTableNo();
    seat.chairNo = app->GetChairNo();
}

// Fetched on first use and then kept. The pointer leads into this object and is valid only as long
// as it lives.
const char* CGameConnection::MachineId()
{
    if (m_machineId[0] == '\0') GetMachineId(m_machineId);
    return m_machineId;
}
