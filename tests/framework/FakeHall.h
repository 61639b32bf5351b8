#pragma once
// A hall window on a thread of its own that records the client's reports and answers its sign
// requests, and an application launched by it with both keys of the test configuration.
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "TestGameApp.h"
#include "TestSettings.h"
#include "framework/GameHallLink.h"
#include "framework/GameText.h"

inline GameKey HallKey()
{
    GameKey key;
    ParseHexKey(kTestHallKeyHex, key.bytes, GAME_KEY_SIZE);
    return key;
}

// A hall window on its own thread: records the reports and answers sign requests with the
// text it is given (for the user id it is given).
class FakeHall {
public:
    struct Report {
        ULONG_PTR type;
        HallReport report;
        std::vector<uint8_t> bytes;  // the record as it came
    };
    std::vector<Report> reports;
    std::atomic<int> signRequests{0};
    std::string answer = "abc";
    int answerUser = CTestGameApp::kUserId;

    FakeHall()
    {
        HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        // The thread starts in the constructor body, after the member initialisers have run, so
        // they cannot overwrite the m_hwnd and m_threadId it stores. The event holds the
        // constructor back until both are set.
        m_thread = std::thread([this, ready] {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = &FakeHall::Proc;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = "ZelkTestHallWindow";
            // For a second FakeHall in the same process this call fails because the class is still
            // registered; the result is ignored and the window is created from the first
            // registration.
            RegisterClassA(&wc);
            m_hwnd = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
            // Messages sent during window creation arrive before this pointer is stored; Proc then
            // finds null and leaves them to DefWindowProcA.
            SetWindowLongPtrA(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
            m_threadId = GetCurrentThreadId();
            SetEvent(ready);
            MSG msg;
            while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
            // A window can be destroyed only by the thread that created it, so this stands here
            // and not in the destructor, whose WM_QUIT just ends the loop.
            DestroyWindow(m_hwnd);
        });
        WaitForSingleObject(ready, 5000);
        CloseHandle(ready);
    }
    ~FakeHall()
    {
        PostThreadMessageA(m_threadId, WM_QUIT, 0, 0);
        m_thread.join();
    }
    HWND Window() const { return m_hwnd; }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<FakeHall*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (self && message == WM_COPYDATA) {
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            const auto* bytes = static_cast<const uint8_t*>(data->lpData);
            Report report = {data->dwData, {}, std::vector<uint8_t>(bytes, bytes + data->cbData)};
            std::memcpy(&report.report, data->lpData, std::min<size_t>(data->cbData, sizeof report.report));
            self->reports.push_back(report);
            return TRUE;
        }
        if (self && message == WM_HALL_SIGN_REQUEST) {
            ++self->signRequests;
            SignReply reply = {};
            reply.userId = self->answerUser;
            CopyTextToField(reply.answer, self->answer.c_str());
            reply.request = static_cast<uint32_t>(lParam);
            std::vector<uint8_t> enciphered(HallCipherOutputSize(sizeof reply));
            EncryptHallData(HallKey(), sizeof reply, &reply, enciphered.data());
            COPYDATASTRUCT record = {COPYDATA_SIGN_REPLY, sizeof reply, enciphered.data()};
            SendMessageA(reinterpret_cast<HWND>(wParam), WM_COPYDATA, reinterpret_cast<WPARAM>(hwnd),
                         reinterpret_cast<LPARAM>(&record));
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }

    std::thread m_thread;
    HWND m_hwnd = nullptr;
    DWORD m_threadId = 0;
};

// An application launched by the fake hall, with both keys of the test configuration.
class CHallApp : public CTestGameApp {
public:
    explicit CHallApp(HWND hall, int lookerOn = 0)
    {
        CString line;
        // Window handles carry 32 significant bits even in a 64-bit process, so %u loses nothing
        // of the handle.
        line.Format("\"%d|127.0.0.1|3|%u|0|%d|4|%d|%d|0|包王|0|0|0|0\"", kGameId,
                    static_cast<unsigned>(reinterpret_cast<UINT_PTR>(hall)), kUserId, kChair, lookerOn);
        ParseLaunchText(line);
        WritePrivateProfileStringA(KEY_SETTINGS_SECTION, KEY_MESSAGE, kTestMessageKeyHex, GetGameIniPath());
        WritePrivateProfileStringA(KEY_SETTINGS_SECTION, KEY_HALL, kTestHallKeyHex, GetGameIniPath());
        CString error;
        LoadKeys(error);
    }
    bool allowSign = false;
    bool IsSignAllowedHost(const char* host) override { return allowSign && std::strcmp(host, "games.example") == 0; }
};
