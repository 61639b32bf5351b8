// The application's side of the hall link: announcement, reports, signed addresses, the room
// switch and the checks of every incoming record.
#include "framework/GameApp.h"

#include <cstring>

#include "framework/DomainList.h"
#include "framework/GameCommThread.h"
#include "framework/GameHallLink.h"
#include "framework/GameMessages.h"
#include "framework/GameText.h"
#include "framework/GameUtil.h"
#include "net/PvkLog.h"
#include "platform/mfc/CWaitCursor.h"

namespace {
// Bounds each synchronous send to the hall: a hung hall window holds the calling thread up for
// about 5 seconds, not for good.
constexpr UINT HALL_SEND_TIMEOUT_MS = 5000;
constexpr DWORD SIGN_WAIT_MS = 6000;

// Hall records carry handles and addresses as 32-bit numbers, so the upper half of a wider value
// is dropped. AcceptSignReply compares request addresses in this same cut form.
uint32_t HandleValue(const void* handle)
{
    return static_cast<uint32_t>(reinterpret_cast<UINT_PTR>(handle));
}

// WM_COPYDATA has to be sent rather than posted, because data is borrowed from the caller just for
// the length of the call. True means that the hall's window handled the message in time; what it
// answered is dropped.
bool SendHallRecord(HWND hall, HWND sender, ULONG_PTR type, const void* data, DWORD length)
{
    if (!IsWindow(hall)) return false;
    COPYDATASTRUCT record = {type, length, const_cast<void*>(data)};
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(hall, WM_COPYDATA, reinterpret_cast<WPARAM>(sender), reinterpret_cast<LPARAM>(&record),
                               SMTO_NORMAL, HALL_SEND_TIMEOUT_MS, &result) != 0;
}
}  // namespace

void CGameApp::AnnounceMainWindow(HWND mainWnd)
{
    if (const DWORD thread = GetCommThreadId()) {
        ::PostThreadMessageA(thread, WM_COMM_SET_TARGET, reinterpret_cast<WPARAM>(mainWnd), 0);
    }
    if (m_standalone || !IsWindow(GetHallWnd())) return;
    DWORD_PTR result = 0;
    SendMessageTimeoutA(GetHallWnd(), WM_HALL_GAME_WINDOW, reinterpret_cast<WPARAM>(mainWnd), GetTableNo(), SMTO_NORMAL,
                        HALL_SEND_TIMEOUT_MS, &result);
}

// ConnectGameServer calls this with a null sender after a failed start. The required version is
// still 0.0 then if the failure came before CheckVersion.
void CGameApp::ReportToHall(HWND senderWnd)
{
    if (m_relaunchOnExit || m_standalone) return;
    HallReport report = {};
    report.senderWnd = HandleValue(senderWnd);
    report.userId = GetUserId();
    report.tableNo = GetTableNo();
    report.chairNo = GetChairNo();
    report.requiredMajor = m_requiredMajor;
    report.isLookerOn = IsLookerOn();
    report.droppedWhilePlaying = m_droppedWhilePlaying;
    report.gameId = GetGameId();
    report.requiredMinor = m_requiredMinor;
    report.roomId = GetRoomId();
    const ULONG_PTR type = m_droppedWhilePlaying ? COPYDATA_REPORT_DROPPED : COPYDATA_REPORT;
    PvkLogPrintf("report to hall: type %u, required %d.%d", static_cast<unsigned>(type), m_requiredMajor, m_requiredMinor);
    SendHallRecord(GetHallWnd(), senderWnd, type, &report, sizeof report);
}

// Blocks the calling thread until AcceptSignReply, run by the thread that owns the dialog window
// named in the post, fills the request and sets its event. A missing window or thread, a failed
// post and a time-out all give an empty string.
CString CGameApp::RequestHallSign()
{
    CGameCommThread* thread = GetCommThread();
    if (!IsWindow(GetHallWnd()) || !thread) return CString();
    CWaitCursor wait;
    auto* request = new SignRequest{};
    request->userId = GetUserId();
    // Manual reset: the event stays set, so a reply that arrives before the wait begins still ends
    // it.
    const HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    request->event = HandleValue(event);
    {
        CPvkAutoLock lock(&m_signLock);
        m_signRequests.push_back(request);
    }
    // The request stays listed until the end: a late reply may still write into it.
    CString answer;
    if (event && PostMessageA(GetHallWnd(), WM_HALL_SIGN_REQUEST, reinterpret_cast<WPARAM>(thread->GetDialogWindow()),
                              reinterpret_cast<LPARAM>(request)) &&
        WaitForSingleObject(event, SIGN_WAIT_MS) == WAIT_OBJECT_0) {
        CPvkAutoLock lock(&m_signLock);
        answer = request->answer;
    }
    return answer;
}

bool CGameApp::AcceptSignReply(const COPYDATASTRUCT* data)
{
    if (!data || data->dwData != COPYDATA_SIGN_REPLY) return false;
    std::vector<uint8_t> plain;
    if (!DecipherHallRecord(data->dwData, data->lpData, data->cbData, plain)) return false;
    SignReply reply;
    // This copy needs a whole SignReply in plain; the length check inside DecipherHallRecord is
    // the one it relies on.
    std::memcpy(&reply, plain.data(), sizeof reply);
    CPvkAutoLock lock(&m_signLock);
    for (SignRequest* request : m_signRequests) {
        // The address in the reply is compared with the listed requests and not followed, so an
        // unknown or already freed one matches nothing.
        if (HandleValue(request) != reply.request) continue;
        if (reply.userId == request->userId) {
            CopyTextField(request->answer, sizeof request->answer, reply.answer, sizeof reply.answer);
        }
        // Set even when the user id differs: the waiter then returns at once with an empty answer
        // instead of sitting out the 6 seconds.
        SetEvent(reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(request->event)));
        return true;
    }
    return false;
}

// Must not run while RequestHallSign is waiting, since that call still reads its request and event
// afterwards. A reply that comes later finds an empty list and is refused.
void CGameApp::FreeSignRequests()
{
    CPvkAutoLock lock(&m_signLock);
    for (SignRequest* request : m_signRequests) {
        if (request->event) CloseHandle(reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(request->event)));
        SecureZeroMemory(request->answer, sizeof request->answer);
        delete request;
    }
    m_signRequests.clear();
}

bool CGameApp::IsSignAllowedHost(const char* host)
{
    CStringList hosts;
    ReadDomainListWithSettings(GetDomainListPath(), GetGameIniPath(), hosts);
    return IsHostInDomainList(host, hosts);
}

CString CGameApp::MakeUrl(const char* address, BOOL sign)
{
    CString url(address ? address : "");
    if (!sign) return url;
    const CString host = GetAddressHost(url);
    if (host.IsEmpty() || !IsSignAllowedHost(host)) {
        PvkLogPrintf("no sign for host \"%s\"", host.GetString());
        return url;
    }
    CString query;
    // Without an answer from the hall the parameter is still appended, just empty: user 42 gives
    // "uid=42&sign=".
    query.Format("uid=%d&sign=%s", GetUserId(), RequestHallSign().GetString());
    AppendUrlQuery(url, query);
    SecureZeroMemory(query.GetBuffer(0), query.GetLength());
    return url;
}

// Returns the id of the room next to the own one in list order, or -1 during play, at either end
// of the list, when the own room is not listed, or when the user is outside the neighbour's
// bounds.
int CGameApp::FindNeighbourRoom(bool previous)
{
    if (IsGamePlaying()) return -1;
    const int count = static_cast<int>(m_roomList.size());
    int own = -1;
    for (int i = 0; i < count; ++i) {
        if (m_roomList[i].roomId == GetRoomId()) {
            own = i;
            break;
        }
    }
    if (own < 0) return -1;
    const int candidate = previous ? own - 1 : own + 1;
    if (candidate < 0 || candidate >= count) return -1;
    const RoomEntry& room = m_roomList[candidate];
    const UserRecord* seat = GetSeatRecord(GetChairNo());
    // Without a seat record both values count as 0.
    const int score = seat ? seat->score : 0;
    const int silver = seat ? seat->silver : 0;
    // The lower bound is exclusive and the upper inclusive: with bounds 100 and 500, a score of
    // 100 is refused while 101 and 500 pass. In a list mode other than these two, no bounds apply.
    if (m_roomListMode == ROOM_LIST_BY_SCORE && !(score > room.scoreLow && score <= room.scoreHigh)) return -1;
    if (m_roomListMode == ROOM_LIST_BY_SILVER && !(silver > room.silverLow && silver <= room.silverHigh)) return -1;
    return room.roomId;
}

// True means the request was enciphered and a send was tried; the main window is closed just when
// the send succeeded.
bool CGameApp::RequestRoomSwitch(int targetRoomId)
{
    if (IsGamePlaying() || !m_hallKeyLoaded) return false;
    bool listed = false;
    for (const RoomEntry& room : m_roomList) listed = listed || room.roomId == GetRoomId();
    if (!listed) return false;
    RoomSwitchRequest request = {};
    request.roomListMode = m_roomListMode;
    request.userId = GetUserId();
    request.gameId = GetGameId();
    request.roomId = GetRoomId();
    request.tableNo = GetTableNo();
    request.chairNo = GetChairNo();
    request.targetRoomId = targetRoomId;
    std::vector<uint8_t> enciphered(HallCipherOutputSize(sizeof request));
    if (!EncryptHallData(m_hallKey, sizeof request, &request, enciphered.data())) return false;
    if (SendHallRecord(GetHallWnd(), nullptr, COPYDATA_ROOM_SWITCH, enciphered.data(), sizeof request)) {
        // Posted, not sent, so the window closes from the message loop after this call has
        // returned to its caller.
        if (CWnd* main = AfxGetMainWnd(); main && main->m_hWnd) ::PostMessageA(main->m_hWnd, WM_CLOSE, 0, 0);
    }
    return true;
}

bool CGameApp::SwitchToPrevRoom()
{
    return RequestRoomSwitch(FindNeighbourRoom(true));
}

bool CGameApp::SwitchToNextRoom()
{
    return RequestRoomSwitch(FindNeighbourRoom(false));
}

// Looks the frame up by window class on each call, independent of the launch string's hall window,
// and does not wait for the message to be handled.
bool CGameApp::PostToHallFrame(UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND frame = FindWindowA(HALL_FRAME_CLASS, nullptr);
    return frame && PostMessageA(frame, message, wParam, lParam);
}

bool CGameApp::DecipherHallRecord(ULONG_PTR type, const void* payload, DWORD length, std::vector<uint8_t>& plain) const
{
    if (!payload || !IsReadableHallRecord(type, length) || !m_hallKeyLoaded) return false;
    // The cipher writes whole blocks, whatever length the hall passed.
    plain.assign(HallWholeBlocks(length), 0);
    if (!DecryptHallData(m_hallKey, length, plain.data(), payload)) return false;
    // Drops the block padding, so callers see exactly the length the hall passed.
    plain.resize(length);
    return true;
}

// A user id of 0 marks a free record. The result points into m_lookerOns itself, so changes
// through it alter the stored record. Users already present are not looked for: adding one twice
// takes two records.
UserRecord* CGameApp::AddLookerOn(const UserRecord& user)
{
    for (UserRecord& record : m_lookerOns) {
        if (record.userId == 0) {
            record = user;
            return &record;
        }
    }
    return nullptr;
}
