#include "tools/hall/TestHall.h"

#include "framework/HallCipher.h"
#include "rules/protocol/HallLink.h"
#include "tools/hall/HallFiles.h"
#include "tools/hall/HallStartData.h"

#include <cstring>
#include <vector>

namespace {

// Posted to the hall's own window: answer the game window announcement, answer a sign request.
constexpr UINT WM_HALL_SEND_START = WM_APP + 1;
// wParam carries the window to reply to and lParam the request number, as in the client's own sign
// request.
constexpr UINT WM_HALL_ANSWER_SIGN = WM_APP + 2;
// Posted to the hall's thread by the input thread; lParam is a new std::string.
constexpr UINT WM_HALL_COMMAND = WM_APP + 3;
// Posted after the last command, so the lines already queued run before the hall quits.
constexpr UINT WM_HALL_INPUT_CLOSED = WM_APP + 4;
// Must stay below 100, where the ids handed out for delayed sign answers begin.
constexpr UINT_PTR TIMER_START_DATA = 1;
// Limits how long a hung client can hold up the hall's single working thread.
constexpr UINT SEND_TIMEOUT_MS = 5000;

uint32_t Handle32(HWND wnd)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(wnd));
}

}  // namespace

// The object must be built on the thread that will call Run, because m_threadId is taken here and
// the input thread posts to it. The log is held by reference and must outlive the hall.
CTestHall::CTestHall(const HallOptions& options, CEventLog& log) : m_options(options), m_log(log) {}

CTestHall::~CTestHall()
{
    if (m_client.hProcess) {
        // A hall that ends before its client takes the client with it.
        if (WaitForSingleObject(m_client.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(m_client.hProcess, 1);
        CloseHandle(m_client.hProcess);
        CloseHandle(m_client.hThread);
    }
    // An ordinary memset just before the object ends could be optimised away; this call is not.
    SecureZeroMemory(m_key.bytes, sizeof m_key.bytes);
}

// The key and the files come first, so a failure there leaves no window behind. On failure error
// holds the reason.
bool CTestHall::Create(std::string& error)
{
    CString keyError;
    if (!LoadKeySetting(m_options.settings.c_str(), KEY_HALL, m_key, keyError)) {
        error = keyError.GetString();
        return false;
    }
    if (!WriteHallFiles(m_options, error)) return false;

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = HALL_FRAME_CLASS;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    if (!RegisterClassA(&windowClass)) {
        error = "cannot register the hall's window class";
        return false;
    }
    // The last argument hands this object to WindowProc, which stores it before the other messages
    // need it.
    m_wnd = CreateWindowExA(0, HALL_FRAME_CLASS, "测试大厅", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 320, 120,
                            nullptr, nullptr, windowClass.hInstance, this);
    if (!m_wnd) {
        error = "cannot create the hall's window";
        return false;
    }
    // CHallProcess::GetWindow looks for this event name and reads wnd as a decimal number, so both
    // must stay as they are.
    m_log.Write("hall wnd=%u", Handle32(m_wnd));
    // Commands are read from a pipe alone. With a console or a file as input there is no reader
    // thread, and thus no closed input to end the hall. Closing the handle does not stop the
    // thread.
    if (GetFileType(GetStdHandle(STD_INPUT_HANDLE)) == FILE_TYPE_PIPE) {
        if (HANDLE reader = CreateThread(nullptr, 0, ReadInput, this, 0, nullptr)) CloseHandle(reader);
    }
    return true;
}

bool CTestHall::StartClient()
{
    const std::string launch = BuildLaunchString(m_options, reinterpret_cast<uintptr_t>(m_wnd));
    std::vector<char> commandLine(launch.begin(), launch.end());
    commandLine.push_back('\0');
    const size_t slash = m_options.client.find_last_of("\\/");
    // The client runs with its own folder as the current one; a path without a slash means the
    // current folder of the hall.
    const std::string folder = slash == std::string::npos ? std::string(".") : m_options.client.substr(0, slash);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    // The start-up benchmark times the client from here.
    m_log.Write("client-starting");
    if (!CreateProcessA(m_options.client.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &m_client)) {
        m_log.Write("client-failed error=%lu", GetLastError());
        // A null process handle is how Run and the destructor recognise that there is no client.
        m_client = {};
        return false;
    }
    m_log.Write("client-started pid=%lu launch=%s", m_client.dwProcessId, launch.c_str());
    return true;
}

// Returns the client's exit code, or 0 when the hall quits before the client has ended. Without a
// client the wait has no handles and wakes for messages alone.
int CTestHall::Run()
{
    DWORD exitCode = 0;
    while (!m_quit) {
        HANDLE waits[1] = {m_client.hProcess};
        const DWORD count = m_client.hProcess ? 1 : 0;
        const DWORD woken = MsgWaitForMultipleObjects(count, waits, FALSE, INFINITE, QS_ALLINPUT);
        // The exit is logged and the handles cleared here, which keeps the destructor from
        // touching them again. Messages still queued are left unhandled.
        if (count && woken == WAIT_OBJECT_0) {
            GetExitCodeProcess(m_client.hProcess, &exitCode);
            m_log.Write("client-exit code=%lu", exitCode);
            CloseHandle(m_client.hProcess);
            CloseHandle(m_client.hThread);
            m_client = {};
            break;
        }
        MSG message;
        // The queue has to be emptied completely: the wait above wakes for newly arrived input,
        // not for messages an earlier peek has already seen.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                m_quit = true;
            } else if (!message.hwnd && message.message == WM_HALL_COMMAND) {
                auto* line = reinterpret_cast<std::string*>(message.lParam);
                RunCommand(*line);
                delete line;
            } else if (!message.hwnd && message.message == WM_HALL_INPUT_CLOSED) {
                m_log.Write("input-closed");
                m_quit = true;
            } else {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
        }
    }
    if (m_wnd) DestroyWindow(m_wnd);
    return static_cast<int>(exitCode);
}

// Ties the window to its CTestHall. A message that arrives before WM_NCCREATE has stored the
// pointer finds none and gets the default handling.
LRESULT CALLBACK CTestHall::WindowProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* created = static_cast<CTestHall*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        created->m_wnd = wnd;
        SetWindowLongPtrA(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto* hall = reinterpret_cast<CTestHall*>(GetWindowLongPtrA(wnd, GWLP_USERDATA));
    if (!hall || message == WM_NCCREATE) return DefWindowProcA(wnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // This is the window's last message. Clearing the handle keeps Run and Vanish from
        // destroying a window that no longer exists.
        hall->m_wnd = nullptr;
        return DefWindowProcA(wnd, message, wParam, lParam);
    }
    return hall->OnMessage(message, wParam, lParam);
}

LRESULT CTestHall::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_HALL_GAME_WINDOW:
        // The latest announcement wins: SendRecord uses this window whenever no other target is
        // named.
        m_clientWnd = reinterpret_cast<HWND>(wParam);
        m_log.Write("game-window wnd=%u table=%ld", Handle32(m_clientWnd), static_cast<long>(lParam));
        // The announcement is answered with TRUE even when the start data is withheld, so the
        // client cannot tell the difference from the return value.
        if (!m_options.sendStartData) return TRUE;
        if (m_options.startDelayMs > 0) {
            // A second announcement during the delay restarts this same timer, so the data goes
            // out once, counted from the later one.
            SetTimer(m_wnd, TIMER_START_DATA, m_options.startDelayMs, nullptr);
        } else {
            PostMessageA(m_wnd, WM_HALL_SEND_START, 0, 0);
        }
        return TRUE;
    case WM_HALL_SEND_START:
        SendStartData();
        return 0;
    case WM_HALL_RELAY:
        m_log.Write("relay wnd=%u word=%ld", static_cast<uint32_t>(wParam), static_cast<long>(lParam));
        return 0;
    case WM_HALL_USER_DETAILS:
        m_log.Write("details-request wnd=%u user=%ld", static_cast<uint32_t>(wParam), static_cast<long>(lParam));
        SendUser(COPYDATA_USER_DETAILS, static_cast<int32_t>(lParam));
        return 0;
    case WM_HALL_SIGN_REQUEST:
        m_log.Write("sign-request wnd=%u request=%lu", static_cast<uint32_t>(wParam), static_cast<unsigned long>(lParam));
        QueueSign(reinterpret_cast<HWND>(wParam), static_cast<uint32_t>(lParam));
        return 0;
    case WM_HALL_ANSWER_SIGN:
        AnswerSign({reinterpret_cast<HWND>(wParam), static_cast<uint32_t>(lParam)});
        return 0;
    case WM_HALL_CHANGE_CLOTHING:
        m_log.Write("clothing user=%lu", static_cast<unsigned long>(wParam));
        return 0;
    case WM_HALL_BECOME_MEMBER:
        m_log.Write("member user=%lu", static_cast<unsigned long>(wParam));
        return 0;
    case WM_COPYDATA:
        if (lParam) OnCopyData(*reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        // The answer is TRUE for short and unknown records too; the log is where they differ.
        return TRUE;
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    case WM_DESTROY:
        // After Vanish the loop must keep running until the client ends, so the lost window must
        // not post a quit then.
        if (!m_vanished) PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(m_wnd, message, wParam, lParam);
    }
}

void CTestHall::OnCopyData(const COPYDATASTRUCT& record)
{
    const auto type = static_cast<uint32_t>(record.dwData);
    if (type == COPYDATA_REPORT || type == COPYDATA_REPORT_DROPPED) {
        // A longer record is accepted and its leading part read. Reports are read as they arrive,
        // unlike the room switch below, which is deciphered first.
        if (record.cbData < sizeof(HallReport) || !record.lpData) {
            m_log.Write("copydata-short type=%u bytes=%lu", type, record.cbData);
            return;
        }
        HallReport report;
        std::memcpy(&report, record.lpData, sizeof report);
        m_log.Write("report type=%u sender=%u user=%d table=%d chair=%d major=%d minor=%d looker=%d dropped=%d "
                    "game=%d room=%d bytes=%lu",
                    type, report.senderWnd, report.userId, report.tableNo, report.chairNo, report.requiredMajor,
                    report.requiredMinor, report.isLookerOn, report.droppedWhilePlaying, report.gameId, report.roomId,
                    record.cbData);
    } else if (type == COPYDATA_ROOM_SWITCH) {
        std::vector<uint8_t> plain(HallWholeBlocks(record.cbData));
        RoomSwitchRequest request;
        // The order matters: size and pointer are checked before the data is deciphered. A failed
        // deciphering is logged under the same copydata-short name.
        if (record.cbData < sizeof request || !record.lpData ||
            !DecryptHallData(m_key, record.cbData, plain.data(), record.lpData)) {
            m_log.Write("copydata-short type=%u bytes=%lu", type, record.cbData);
            return;
        }
        std::memcpy(&request, plain.data(), sizeof request);
        m_log.Write("room-switch mode=%d user=%d game=%d room=%d table=%d chair=%d target=%d bytes=%lu",
                    request.roomListMode, request.userId, request.gameId, request.roomId, request.tableNo,
                    request.chairNo, request.targetRoomId, record.cbData);
    } else {
        m_log.Write("copydata type=%u bytes=%lu", type, record.cbData);
    }
}

void CTestHall::OnTimer(UINT_PTR id)
{
    // Windows timers repeat until killed. Stopping this one before the answer goes out makes it
    // fire once, even if the send blocks for longer than the delay.
    KillTimer(m_wnd, id);
    if (id == TIMER_START_DATA) {
        SendStartData();
        return;
    }
    const auto job = m_signJobs.find(id);
    if (job == m_signJobs.end()) return;
    // While the send waits, this thread can still receive messages from other threads, and a new
    // sign request may add to the map. Inserting into a std::map leaves this iterator valid, so
    // the job can be erased afterwards.
    AnswerSign(job->second);
    m_signJobs.erase(job);
}

void CTestHall::SendRecord(uint32_t type, const void* data, uint32_t length, bool encipher, HWND target)
{
    if (!target) target = m_clientWnd;
    std::vector<uint8_t> payload(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + length);
    if (encipher && length > 0) {
        payload.resize(HallCipherOutputSize(length));
        EncryptHallData(m_key, length, data, payload.data());
        payload.resize(m_options.naturalLengths ? length : HallWholeBlocks(length));
    }
    COPYDATASTRUCT record = {type, static_cast<DWORD>(payload.size()), payload.empty() ? nullptr : payload.data()};
    DWORD_PTR answer = 0;
    const LRESULT sent = target && IsWindow(target)
                             ? SendMessageTimeoutA(target, WM_COPYDATA, reinterpret_cast<WPARAM>(m_wnd),
                                                   reinterpret_cast<LPARAM>(&record), SMTO_NORMAL, SEND_TIMEOUT_MS,
                                                   &answer)
                             : 0;
    m_log.Write("sent type=%u bytes=%u ok=%d answer=%lu", type, static_cast<unsigned>(payload.size()), sent ? 1 : 0,
                static_cast<unsigned long>(answer));
}

void CTestHall::SendStartData()
{
    const std::vector<uint8_t> data = BuildStartData(m_options);
    SendRecord(COPYDATA_START_DATA, data.data(), static_cast<uint32_t>(data.size()), true);
}

void CTestHall::SendUser(uint32_t type, int32_t userId)
{
    std::string name = m_options.name;
    int32_t chair = m_options.chairNo;
    bool lookerOn = m_options.lookerOn && userId == m_options.userId;
    // There is no early exit, so the last of several --player entries with the same id decides. An
    // id that matches none keeps the own user's chair.
    for (const HallPlayer& player : m_options.players) {
        if (player.userId == userId) {
            name = player.name;
            chair = player.chairNo;
        }
    }
    // An id that is neither the own user nor a listed player still carries the own name at this
    // point and gets a made-up one: 42 becomes "用户42".
    if (userId != m_options.userId && name == m_options.name) name = "用户" + std::to_string(userId);
    const UserRecord user = MakeHallUser(m_options, userId, chair, name, lookerOn || type == COPYDATA_LOOKER_ENTERED);
    SendRecord(type, &user, sizeof user, true);
}

void CTestHall::QueueSign(HWND replyWnd, uint32_t request)
{
    if (m_options.signDelayMs <= 0) {
        PostMessageA(m_wnd, WM_HALL_ANSWER_SIGN, reinterpret_cast<WPARAM>(replyWnd), request);
        return;
    }
    // Each delayed request gets a timer of its own, 100, 101 and so on, so several can be pending
    // at once without mixing up their reply windows.
    const UINT_PTR id = m_nextTimer++;
    m_signJobs[id] = {replyWnd, request};
    SetTimer(m_wnd, id, m_options.signDelayMs, nullptr);
}

void CTestHall::AnswerSign(const SignJob& job)
{
    SignReply reply = {};
    reply.userId = m_options.userId;
    // The reply was zeroed and the copy stops one byte short, so a sign that is too long is cut
    // and still terminated.
    std::strncpy(reply.answer, m_options.sign.c_str(), sizeof reply.answer - 1);
    // The number is returned unchanged, which ties the answer to its request. A null reply window
    // makes SendRecord fall back to the client's main window.
    reply.request = job.request;
    SendRecord(COPYDATA_SIGN_REPLY, &reply, sizeof reply, true, job.replyWnd);
}

void CTestHall::Vanish()
{
    // Must be set before the window is destroyed, because WM_DESTROY arrives inside that call and
    // checks it.
    m_vanished = true;
    if (m_wnd) DestroyWindow(m_wnd);
    m_log.Write("vanished");
    // Without a client there is no exit to wait for, and Run would otherwise never return.
    if (!m_client.hProcess) m_quit = true;
}

DWORD WINAPI CTestHall::ReadInput(void* context)
{
    auto* hall = static_cast<CTestHall*>(context);
    std::string pending;
    char buffer[512];
    DWORD read = 0;
    // The read fails or returns nothing once the other side closes the pipe, which ends the
    // thread. Text after the last newline is then dropped.
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &read, nullptr) && read > 0) {
        pending.append(buffer, read);
        // A read may end in the middle of a line, so the remainder waits in pending: "qu" followed
        // by "it\nsi" posts "quit" and keeps "si".
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            std::string line = pending.substr(0, end);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            auto* posted = new std::string(line);
            // The string passes to Run with a successful post; if the post fails nobody will
            // receive it, so it is deleted here.
            if (!PostThreadMessageA(hall->m_threadId, WM_HALL_COMMAND, 0, reinterpret_cast<LPARAM>(posted))) {
                delete posted;
            }
        }
    }
    PostThreadMessageA(hall->m_threadId, WM_HALL_INPUT_CLOSED, 0, 0);
    return 0;
}
