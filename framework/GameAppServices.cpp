// The application's small services: paths, web addresses, countdown boxes, opening addresses,
// and the prompts for silver outside the room's range and for the subsidy results.
#include "framework/GameApp.h"

#include <process.h>

#include <cstring>

#include "framework/GameHallLink.h"
#include "framework/GameMessages.h"
#include "framework/GameModelessMsgBoxDlg.h"
#include "framework/GameMsgBoxDlg.h"
#include "framework/GameText.h"
#include "framework/GameUtil.h"
#include "net/PvkLog.h"
#include "platform/mfc/CFileFind.h"
#include "platform/mfc/CWaitCursor.h"

namespace {
// The platform's web site.
constexpr char WEB_BASE[] = "https://www.rarivero.com/";
constexpr int MODAL_BOX_SECONDS = 10;
constexpr int URL_WAIT_SECONDS = 15;

// Copies the bytes because a value inside a received block need not be aligned for an int32_t. The
// caller checks the length first: offset 12 reads bytes 12 to 15.
int32_t Word(const uint8_t* data, int offset)
{
    int32_t value;
    std::memcpy(&value, data + offset, sizeof value);
    return value;
}

// Opens the address away from the calling thread, which may be the one that runs the windows. If
// WM_URL_OPENED is posted, the job passes to the owner window, which has to free it; if not, the
// job is wiped and deleted here.
unsigned __stdcall OpenUrlThread(void* parameter)
{
    auto* job = static_cast<OpenUrlJob*>(parameter);
    OpenWebAddress(job->address);
    const HWND owner = reinterpret_cast<HWND>(static_cast<UINT_PTR>(job->owner));
    if (!IsWindow(owner) || !PostMessageA(owner, WM_URL_OPENED, reinterpret_cast<WPARAM>(job), 0)) {
        SecureZeroMemory(job->address, sizeof job->address);
        delete job;
    }
    return 0;
}
}  // namespace

// --- Paths ---

CString CGameApp::GetSkinIniPath() const
{
    // A missing setting gives an empty path, and the buffer holds at most 260 characters.
    char path[261] = "";
    GetPrivateProfileStringA("SKIN", "Path", "", path, sizeof path, GetGameIniPath());
    return path;
}

CString CGameApp::GetUserDataPath() const
{
    CString path;
    path.Format("%susers\\%d.dat", GetHallDir().GetString(), GetUserId());
    return path;
}

CString CGameApp::GetTempDir() const
{
    CString path;
    path.Format("%stemp\\", GetProgramDir().GetString());
    // The call fails when the directory is already there, which is the normal case after the first
    // time, so its result is not looked at.
    CreateDirectoryA(path, nullptr);
    return path;
}

// --- Web addresses and room properties ---

CString CGameApp::GetRulesUrl() const
{
    CString url;
    url.Format("%srules/%s.html", WEB_BASE, m_gameCode.GetString());
    return url;
}

CString CGameApp::GetSkinWebUrl() const
{
    CString url;
    url.Format("%sskin/%s/", WEB_BASE, m_gameCode.GetString());
    return url;
}

CString CGameApp::GetAdvertUrl() const
{
    char text[1024] = "";
    GetPrivateProfileStringA("ADVERT", "WWW3", "", text, sizeof text, GetGameIniPath());
    CString url(text);
    // Trimming makes a setting of blanks count as absent, so the address built from the room's
    // host is used instead.
    url.Trim();
    if (!url.IsEmpty()) return url;
    // One byte longer than the field, so that a host name filling the whole field still has room
    // for a terminating zero.
    char host[sizeof m_room.advertHost + 1] = {};
    CopyTextField(host, sizeof host, m_room.advertHost, sizeof m_room.advertHost);
    url.Format("%s/advert/window/%d/xy.htm", host, GetGameId());
    return url;
}

namespace {
CString FieldText(const char* field, int size)
{
    // Room for 64 characters and the terminating zero.
    char text[65] = {};
    CopyTextField(text, sizeof text, field, size);
    return text;
}
}  // namespace

CString CGameApp::GetAreaName() const
{
    return FieldText(m_room.areaName, sizeof m_room.areaName);
}

CString CGameApp::GetRoomName() const
{
    return FieldText(m_room.roomName, sizeof m_room.roomName);
}

CString CGameApp::GetNoticeHost() const
{
    return FieldText(m_room.noticeHost, sizeof m_room.noticeHost);
}

// --- Boxes ---

int CGameApp::ShowModalBox(const char* text, const char* ok, const char* cancel, int& countdown, int type, int extraHeight,
                           int extraWidth, BOOL hideCancel, BOOL focusOk)
{
    PvkLogPrintf("box: %s", text);
    CGameMsgBoxDlg box(AfxGetMainWnd());
    box.SetText(text);
    box.SetCaptions(ok, cancel);
    box.SetCountdown(countdown);
    box.SetType(type);
    box.SetExtraHeight(extraHeight);
    box.SetExtraWidth(extraWidth);
    box.SetHideCancel(hideCancel);
    box.SetFocusOnOk(focusOk);
    box.SetTextColor(RGB(0, 0, 0));
    const int result = static_cast<int>(box.DoModal());
    // The countdown goes both ways: the caller passes the starting value and gets back what the
    // box holds on closing. Callers that do not need it still have to supply a variable.
    countdown = box.GetCountdown();
    PvkLogPrintf("box closed: %d", result);
    return result;
}

// The plain form of ShowModelessUrlBox, with an empty address and no sign.
void CGameApp::ShowModelessBox(const char* text, const char* ok, const char* cancel, int countdown, int type,
                               int extraHeight, int extraWidth, BOOL hideCancel, BOOL focusOk)
{
    ShowModelessUrlBox(text, ok, cancel, "", FALSE, countdown, type, extraHeight, extraWidth, hideCancel, focusOk);
}

// Returns at once, while the box lives on by itself; the caller gets neither a pointer nor the
// user's choice.
void CGameApp::ShowModelessUrlBox(const char* text, const char* ok, const char* cancel, const char* address, BOOL sign,
                                  int countdown, int type, int extraHeight, int extraWidth, BOOL hideCancel,
                                  BOOL focusOk)
{
    PvkLogPrintf("modeless box: %s", text);
    CWnd* main = AfxGetMainWnd();
    auto* box = new CGameModelessMsgBoxDlg(main);
    box->SetText(text);
    box->SetCaptions(ok, cancel);
    box->SetUrl(address, sign);
    box->SetCountdown(countdown);
    box->SetType(type);
    box->SetExtraHeight(extraHeight);
    box->SetExtraWidth(extraWidth);
    box->SetHideCancel(hideCancel);
    box->SetFocusOnOk(focusOk);
    // A box whose window could not be made is deleted here; one that was made deletes itself.
    bool deleted = false;
    // A failed Create may already have destroyed the object on its way out. The flag tells the two
    // cases apart and prevents a second delete.
    box->WatchDeletion(&deleted);
    if (!box->Create(CGameBoxDlg::IDD, main)) {
        if (!deleted) delete box;
        return;
    }
    // The flag is a local variable, so the box must forget its address before this method returns.
    box->WatchDeletion(nullptr);
    box->ShowWindow(SW_SHOW);
}

// --- Addresses and chat lines ---

void CGameApp::OpenUrl(const char* address, BOOL sign)
{
    CWaitCursor wait;
    CString text;
    text.Format("正在打开%s...", CString(address, 32).GetString());
    ShowWaitTextFor(text, URL_WAIT_SECONDS);
    auto* job = new OpenUrlJob{};
    CWnd* main = AfxGetMainWnd();
    // Without a main window the owner is 0, the thread finds no valid window to notify, and it
    // frees the job itself.
    job->owner = static_cast<uint32_t>(reinterpret_cast<UINT_PTR>(main ? main->m_hWnd : nullptr));
    // The sign is fetched here on the calling thread, before the worker starts, so this step can
    // take seconds when sign is set.
    CString url = MakeUrl(address, sign);
    CopyTextToField(job->address, url.GetString());
    // The address may carry the sign, so this copy is wiped once the job has its own.
    SecureZeroMemory(url.GetBuffer(0), url.GetLength());
    // If the thread starts, the job belongs to it and must not be touched here any more. The
    // handle from _beginthreadex has to be closed by the caller, which does not stop the thread.
    const uintptr_t thread = _beginthreadex(nullptr, 0, &OpenUrlThread, job, 0, nullptr);
    if (thread) CloseHandle(reinterpret_cast<HANDLE>(thread));
    else delete job;
}

// Does the work of OpenUrl on the calling thread: no job, no wait text and no WM_URL_OPENED
// afterwards.
void CGameApp::OpenUrlNow(const char* address, BOOL sign)
{
    CString url = MakeUrl(address, sign);
    OpenWebAddress(url);
    SecureZeroMemory(url.GetBuffer(0), url.GetLength());
}

// Sorts the folders under Sound by the first character of their names: "01" goes to list0, "12" to
// list1, and a name such as "2a" to neither.
void CGameApp::ListSoundFolders(CStringList& list0, CStringList& list1)
{
    CFileFind finder;
    BOOL more = finder.FindFile(GetProgramDir() + "Sound\\*.*");
    while (more) {
        // FindNextFile has to run before an entry can be read, and it returns zero on the last
        // entry, which is still valid. That is why the result is tested only at the next turn of
        // the loop.
        more = finder.FindNextFile();
        if (!finder.IsDirectory() || finder.IsDots()) continue;
        const CString name = finder.GetFileName();
        if (name[0] == '0') list0.AddTail(name);
        else if (name[0] == '1') list1.AddTail(name);
    }
}

// --- Prompts ---

void CGameApp::PromptSilverTooLow(const uint8_t* data, int length)
{
    // The box without figures needs no data, so it comes before the length check and appears even
    // for an empty message.
    if (!IsSafeBoxEnabled()) {
        ShowModelessBox("客官您的银子不够啦，取点银子再来吧！", "确定", "取消", MODAL_BOX_SECONDS, 65, 0, 0, FALSE, FALSE);
        return;
    }
    // The two values read below sit at offsets 8 and 12, four bytes each, so 16 bytes are the
    // least that will do.
    if (!data || length < 16) return;
    const int own = Word(data, 8);
    const int minimum = Word(data, 12);
    CString text;
    // With a minimum of 1000 and 300 carried, the text shows 1000, 300 and the missing 700.
    text.Format("本房间最少需携带银子%d两\r\n您只携带了%d两\r\n仍少了%d两,是否从保险箱划银？", minimum, own, minimum - own);
    int countdown = MODAL_BOX_SECONDS;
    // No frame of this client has a safe-box window to move the silver with.
    ShowModalBox(text, "确定", "取消", countdown, 33, 0, 0, FALSE, FALSE);
}

// The counterpart of PromptSilverTooLow, with the same offsets and length rule but the difference
// the other way round: 5000 carried against a maximum of 2000 shows 3000 too much.
void CGameApp::PromptSilverTooHigh(const uint8_t* data, int length)
{
    if (!IsSafeBoxEnabled()) {
        ShowModelessBox("客官，您的银子也太多了，快去存起来吧！", "确定", "取消", MODAL_BOX_SECONDS, 65, 0, 0, FALSE, FALSE);
        return;
    }
    if (!data || length < 16) return;
    const int own = Word(data, 8);
    const int maximum = Word(data, 12);
    CString text;
    text.Format("本房间最多可携带银子%d两\r\n您携带了%d两\r\n仍超了%d两,是否将银子存入保险箱？", maximum, own, own - maximum);
    int countdown = MODAL_BOX_SECONDS;
    ShowModalBox(text, "确定", "取消", countdown, 33, 0, 0, FALSE, FALSE);
}

namespace {
// A null or empty server text is replaced by the fallback, so the chat line does not come out
// blank.
CString SystemNoticeLine(const char* serverText, const char* fallback)
{
    CString line;
    line.Format(" <z=vn系统通知> <c=255>%s\r\n", serverText && *serverText ? serverText : fallback);
    // Limits the finished line to 255 characters and the terminating zero, counting the markup and
    // the line break.
    char cut[256];
    CopyTextToField(cut, line.GetString());
    return cut;
}
}  // namespace

// Only a failure leaves a trace; a success adds nothing to the chat.
void CGameApp::ShowSubsidyConfigError(BOOL success, const char* serverText)
{
    if (!success) AddChatLine(SystemNoticeLine(serverText, "获取低保活动配置失败!"));
}

// A failure becomes a chat line and does not interrupt the player, while a success opens a modal
// box and returns only after that box has closed.
void CGameApp::ShowSubsidyResult(BOOL success, const char* serverText, int amount)
{
    if (!success) {
        AddChatLine(SystemNoticeLine(serverText, "领取银子失败!"));
        return;
    }
    CString text;
    text.Format("已赠送银子%d两到%s中!", amount, "游戏");
    int countdown = MODAL_BOX_SECONDS;
    ShowModalBox(text, "确定", "取消", countdown, 65, 0, 0, TRUE, FALSE);
}
