#pragma once
// The client's one connection to the game server: a framed socket with CRC on every frame,
// pieces of at most 4000 bytes, AES-128 on every message, an optional proxy from the hall's
// settings and the greeting; one synchronous request call that every request goes through,
// with its time-out by request id, latency statistics and reply texts; and the framework's
// request wrappers.
#include <winsock2.h>
#include <windows.h>

#include <cstdint>

#include "framework/GameKeySettings.h"
#include "net/PvkProxyConnector.h"
#include "net/PvkSocket.h"
#include "platform/mfc/afx.h"
#include "rules/protocol/GameRequests.h"

class CGameApp;

// The hall's [PROXY] settings.
struct ProxyConfig {
    int need = 0;  // non-zero: connect through the proxy
    int port = 0;
    int type = 0;  // PROXY_TYPE_SOCKS4 .. PROXY_TYPE_HTTP
    char host[32] = {};
    char user[32] = {};
    char password[32] = {};
};

constexpr int CONNECT_TIMEOUT_SECONDS = 10;
constexpr DWORD GREETING_WAIT_MS = 10000;

class CGameConnection : public CPvkSocket {
public:
    // The game passes no key and 0 for the methods; InitCipher sets the real ones.
    CGameConnection(const uint8_t* key = nullptr, uint32_t keyBits = 0, uint32_t cipherMethod = 0,
                    uint32_t compressMethod = 0);
    ~CGameConnection() override;

    // The message key of the application's settings, AES-128, no compression; FALSE when the
    // application has not loaded that key.
    virtual BOOL InitCipher();
    virtual void Disconnect();
    // Connects directly or through the proxy and sends the greeting. proxyFailed becomes 1
    // when the proxy could not be reached; a direct failure leaves it alone.
    virtual BOOL ConnectServer(const char* name, const char* host, int port, int& proxyFailed);
    virtual const char* GetProxyHost() const { return m_proxy.host; }
    virtual void SetNotifyThreadId(DWORD threadId) { m_notifyThreadId = threadId; }
    virtual void LoadProxySettings(const char* iniPath);

    // Sends one request. dataLength is the body length in and the reply length out. Returns
    // non-zero with the server's reply code, data (the caller's, free with delete[]) and the
    // general table's text; 0 with a text of the client's (not connected, time-out, send
    // failure) or of the server (RC_SERVER_TEXT). expectReply 0 only sends: code 0, no data.
    virtual BOOL SendRequest(CString& text, uint32_t requestId, int& dataLength, const void* body,
                             uint32_t& replyCode, uint8_t*& replyData, int expectReply);
    virtual int GetReplyTimeout(uint32_t requestId);
    virtual void GetReplyText(CString& text, uint32_t code);
    virtual CGameApp* GetApp();

    // --- Requests ---
    virtual BOOL QueryLeave();
    virtual BOOL GetTableState();
    virtual BOOL CheckVersion(CString& text, int& requiredMajor, int& requiredMinor);
    virtual BOOL EnterGame(CString& text);
    virtual BOOL ClaimSilverReward(CString& text, int amount);
    virtual BOOL StartGame(CString& text);
    virtual BOOL LeaveTable(int userId, int chair);
    // Non-zero when the server refuses the leave (text says why); 0 when the client may go.
    virtual BOOL LeaveGame(CString& text, int userId, int chair);
    virtual BOOL SendChat(const char* chat);
    virtual BOOL SendTableChat(const char* chat);
    virtual BOOL CallPlayer(int targetUserId);
    virtual BOOL SetTableOption(int value);
    virtual BOOL ReportLatency();
    virtual BOOL DrawLottery();
    virtual BOOL ReportLottery();
    virtual BOOL FillEnterPart(EnterGameRecord& record);
    virtual BOOL FillEnterUserRecord(EnterGameRecord& record);
    // Copies a reply into the application's table-state buffer.
    virtual void OnStoreReply(const uint8_t* data, int length);
    virtual BOOL StartGameChecked(CString& text);
    virtual BOOL ChangeTable(CString& text);
    virtual BOOL RandomTable(CString& text);
    virtual BOOL OpenSafeBox(CString& text, uint8_t* block32);
    virtual BOOL SafeBoxDeposit(CString& text, int& amount, uint32_t& code);
    virtual BOOL SafeBoxWithdraw(CString& text, int amount, int protectionAnswer);
    virtual BOOL QuerySafeBox(CString& text, uint8_t* block24, uint32_t& code);
    virtual void GetSafeBoxReplyText(CString& text, uint32_t code);
    virtual void GetAccountReplyText(CString& text, uint32_t code);
    virtual BOOL GetSubsidyConfig(CString& text, int value, uint8_t* block124);
    virtual BOOL ClaimSubsidy(CString& text, int value, int flag, int& outValue);
    virtual BOOL ClaimSubsidyEx(CString& text, int value, int flag, int& outValue);

    // Latency statistics of the awaited requests since the last report.
    uint32_t GetLatencyTotal() const { return m_latencyTotalMs; }
    uint32_t GetLatencyCount() const { return m_latencyCount; }
    uint32_t GetLatencyLongest() const { return m_latencyLongestMs; }
    const ProxyConfig& GetProxyConfig() const { return m_proxy; }

protected:
    // One awaited or send-only exchange whose reply data this object frees.
    struct Reply {
        BOOL ok = FALSE;
        uint32_t code = 0;
        int length = 0;
        uint8_t* data = nullptr;
        ~Reply() { delete[] data; }
        // The u32 at offset of the data, 0 when the data is shorter.
        int32_t Word(int offset) const;
    };
    void Send(CString& text, uint32_t requestId, const void* body, int length, bool expectReply, Reply& reply);
    // One awaited request's time from sending to its reply, into the latency statistics.
    void AddLatencySample(uint32_t elapsedMs);
    // A send-only request whose text nobody shows; the send result.
    BOOL Post(uint32_t requestId, const void* body, int length);
    void FillSeatAddress(SeatAddress& seat);
    const char* MachineId();

private:
    BOOL ClaimSubsidyOf(uint32_t requestId, int size, CString& text, int value, int flag, int& outValue);
    BOOL SendSeatOnly(uint32_t requestId, bool expectReply, CString& text, Reply& reply);
    // The two requests whose RC_OK stops the idle timer and whose silver codes prompt.
    BOOL SendTableStart(uint32_t requestId, CString& text);
    BOOL SendChatOf(uint32_t requestId, const char* chat);
    BOOL SendLottery(uint32_t requestId);
    void FillLeaveBody(LeaveRequestBody& body, int userId, int chair);
    // Into the application's table-state buffer, at most its size.
    void CopyToTableState(const uint8_t* data, int length);
    // The texts that the deposit and the withdrawal share; false for any other code.
    bool SafeBoxTransferText(CString& text, const Reply& reply);

    ProxyConfig m_proxy;
    DWORD m_notifyThreadId = 0;
    CPvkProxyConnector m_proxyConnector;
    uint32_t m_latencyTotalMs = 0;
    uint32_t m_latencyCount = 0;
    uint32_t m_latencyLongestMs = 0;
    GameKey m_messageKey;  // the codec reads it by pointer for the life of the connection
    char m_machineId[MACHINE_ID_FIELD] = {};
};
