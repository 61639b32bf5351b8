// The application's start-up chain with its connect sequence, and the shutdown.
#include "framework/GameApp.h"

#include <winsock2.h>
#include <ole2.h>

#include <array>

#include "controls/CChatRichEditCtrl.h"
#include "framework/GameCommThread.h"
#include "framework/GameConnection.h"
#include "framework/GameMessages.h"
#include "framework/GameSkinManager.h"
#include "framework/GameUtil.h"
#include "framework/SkinLibrary.h"
#include "net/PvkLog.h"
#include "net/PvkSocketWindow.h"

BOOL CGameApp::InitInstance()
{
    return StartUp(GetCommandLineA());
}

BOOL CGameApp::StartUp(const char* commandLine)
{
    PvkLogInit("Game", LOG_FLAGS);
    LoadSkin();
    if (!ParseLaunchText(commandLine)) return FALSE;
    // The controls that embed OLE objects (the chat log's pictures) need OLE on this thread
    // before the first of them is made.
    m_oleInitialized = SUCCEEDED(OleInitialize(nullptr));
    PvkRegisterSocketWindowClass();
    WSADATA data;
    if (WSAStartup(MAKEWORD(1, 1), &data) != 0) {
        ShowStopBox("Windows通信端口初始化失败。");
        return FALSE;
    }
    m_socketsStarted = true;
    CChatRichEditCtrl::LoadRichEdit20();
    PrefetchWindowResources();
    if (!StartCommThread() || !ConnectGameServer()) return FALSE;
    // The enter request names the machine by its adapters: they are read while the windows are
    // made. Reading them loads three libraries, which would hold up this thread's own loading
    // and the connect's worker thread if it ran any earlier.
    PrefetchAdapterAddresses();
    return TRUE;
}

void CGameApp::ShowStopBox(const char* text)
{
    PvkLogPrintf("%s", text);
    MessageBoxA(nullptr, text, GetGameTitle(), MB_OK | MB_ICONSTOP);
}

bool CGameApp::StartCommThread()
{
    // Created suspended so that its handle can be duplicated and the ready event set before it
    // runs a single instruction.
    auto* thread = static_cast<CGameCommThread*>(AfxBeginThread(RUNTIME_CLASS(CGameCommThread),
                                                                THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED));
    if (!thread || !AdoptCommThread(thread)) {
        ShowStopBox("通讯线程创建失败。");
        return false;
    }
    // Its queue must be there before the first wait text is posted to it.
    const HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    thread->SetReadyEvent(ready);
    thread->ResumeThread();
    if (ready) {
        // Waiting on the thread's handle too ends the wait at once if the thread dies while
        // starting. The outcome is not examined: after a timeout the start-up goes on.
        WaitForMultipleObjects(2, std::array<HANDLE, 2>{ready, m_commThreadHandle}.data(), FALSE, COMM_THREAD_READY_MS);
        CloseHandle(ready);
    }
    return true;
}

// Call it while the thread is still suspended, when its object and handle are sure to exist. The
// two access rights are those StopCommThread needs for waiting and for ending the thread by force.
bool CGameApp::AdoptCommThread(CGameCommThread* thread)
{
    // Our own handle: a thread that ends deletes its object, and the handle it holds with it.
    HANDLE own = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), thread->m_hThread, GetCurrentProcess(), &own, SYNCHRONIZE | THREAD_TERMINATE,
                         FALSE, 0)) {
        return false;
    }
    // Handle and id are stored before SetCommThread, since other methods take a non-null
    // GetCommThread as the sign that they can be used.
    m_commThreadHandle = own;
    m_commThreadId = thread->m_nThreadID;
    SetCommThread(thread);
    return true;
}

// True means the thread ended by itself or there was none; false means it had to be terminated.
bool CGameApp::StopCommThread()
{
    if (!GetCommThread()) return true;
    // Cleared first, so that ShowWaitText and GetCommThreadId treat the thread as gone while it
    // winds down. The steps below use only the stored id and handle.
    SetCommThread(nullptr);
    bool stopped = true;
    if (!::PostThreadMessageA(m_commThreadId, WM_COMM_QUIT, 0, 0) ||
        WaitForSingleObject(m_commThreadHandle, COMM_THREAD_STOP_MS) != WAIT_OBJECT_0) {
        // It may be deleting itself right now: the object is left alone, only the thread ends.
        stopped = WaitForSingleObject(m_commThreadHandle, 0) == WAIT_OBJECT_0;
        if (!stopped) {
            TerminateThread(m_commThreadHandle, 1);
            WaitForSingleObject(m_commThreadHandle, COMM_THREAD_STOP_MS);
            PvkLogPrintf("communication thread did not stop in %u ms", static_cast<unsigned>(COMM_THREAD_STOP_MS));
        }
    }
    CloseHandle(m_commThreadHandle);
    m_commThreadHandle = nullptr;
    m_commThreadId = 0;
    return stopped;
}

// Gives 0 as soon as StopCommThread has begun, although the stored id is cleared only at its end.
DWORD CGameApp::GetCommThreadId() const
{
    return GetCommThread() ? m_commThreadId : 0;
}

// Every failure leaves its message in text and meets in the block at the end, which shows it,
// pauses and reports to the hall. A standalone game counts as connected without trying.
bool CGameApp::ConnectGameServer()
{
    if (m_standalone) return true;
    CGameConnection* connection = GetConnection();
    ShowWaitText("正在连接游戏服务器......", TRUE);
    CString text;
    bool connected = false;
    if (!LoadKeys(text)) {
        // The text names the setting, never a value.
    } else if (connection) {
        connection->LoadProxySettings(GetHallIniPath());
        connection->InitCipher();
        connection->SetNotifyThreadId(GetCommThreadId());
        int proxyFailed = 0;
        if (!connection->ConnectServer("", GetServerHost(), GetServerPort(), proxyFailed)) {
            if (proxyFailed == 1) text.Format("无法连接代理服务器【%s】，请检查设置是否正确。", connection->GetProxyHost());
            else text = "无法连接游戏服务器，请稍后再试。";
        } else {
            // These are the two version members that ReportToHall sends, so a failed check reaches
            // the hall together with them.
            connected = connection->CheckVersion(text, m_requiredMajor, m_requiredMinor) != FALSE;
        }
    } else {
        text = "无法连接游戏服务器，请稍后再试。";
    }
    if (!connected) {
        PvkLogPrintf("start-up failed: %s", text.GetString());
        ShowWaitText(text, TRUE);
        // Keeps the message on screen for a while, since the false result ends the start-up and
        // the shutdown then stops the thread that shows it.
        Sleep(START_FAILURE_PAUSE_MS);
        ReportToHall(nullptr);
        return false;
    }
    ShowWaitText(nullptr, FALSE);
    return true;
}

// Hiding is done by posting a null text. A posted copy belongs to the communication thread; if
// posting fails it is still ours and is deleted here, where a null is harmless.
void CGameApp::ShowWaitText(const char* text, BOOL show)
{
    if (!GetCommThread()) return;
    char* copy = show && text ? NewMessageText(text) : nullptr;
    if (!::PostThreadMessageA(m_commThreadId, WM_COMM_WAIT_TEXT, reinterpret_cast<WPARAM>(copy), 0)) delete[] copy;
}

// As ShowWaitText, but the seconds travel along in the message. True means the message was posted,
// not that the text is visible yet.
bool CGameApp::ShowWaitTextFor(const char* text, int seconds)
{
    if (!GetCommThread()) return false;
    char* copy = NewMessageText(text);
    if (::PostThreadMessageA(m_commThreadId, WM_COMM_WAIT_TEXT, reinterpret_cast<WPARAM>(copy), seconds)) return true;
    delete[] copy;
    return false;
}

void CGameApp::CloseConnection()
{
    if (CGameConnection* connection = GetConnection()) connection->Disconnect();
}

void CGameApp::LeaveAndDisconnect()
{
    // Leaving the table needs the open connection, so it comes before the disconnect.
    if (CGameConnection* connection = GetConnection()) connection->LeaveTable(GetUserId(), GetChairNo());
    ResetTablePane();
    CloseConnection();
}

int CGameApp::ExitInstance()
{
    // The thread and the socket's worker still use the log and the socket window class.
    StopCommThread();
    CloseConnection();
    UnloadSkin();
    // An exception from closing the log must not keep the remaining clean-up from running.
    try {
        PvkLogTerm();
    } catch (...) {
    }
    PvkUnregisterSocketWindowClass();
    // The flags limit this to what StartUp really began, and clearing them keeps a second call
    // from releasing it twice.
    if (m_socketsStarted) WSACleanup();
    m_socketsStarted = false;
    if (m_oleInitialized) OleUninitialize();
    m_oleInitialized = false;
    return CWinApp::ExitInstance();
}

// Creates the manager on first use. m_skin takes ownership of the raw pointer from
// CreateSkinManager, so callers must not delete what they get.
CGameSkinManager* CGameApp::GetSkin()
{
    if (!m_skin) m_skin.reset(CreateSkinManager());
    return m_skin.get();
}

CGameSkinManager* CGameApp::CreateSkinManager()
{
    return new CGameSkinManager(GetProgramDir(), GetGameIniPath());
}

void CGameApp::LoadSkin()
{
    CSkinLibrary::Get().Load((GetProgramDir() + "vnSkin.dll").GetString());
    if (CGameSkinManager* skin = GetSkin()) skin->LoadSkin();
}

void CGameApp::UnloadSkin()
{
    if (CGameSkinManager* skin = GetSkin()) skin->UnloadSkin();
}
