#pragma once
// The test hall: the window the launch string names (of the hall frame's class), the client
// process it starts, and the link records in both directions. Everything runs on the thread
// that calls Run, except the input thread, which only reads lines and posts them to it.
// The hall answers the client's messages by posting to itself first, never from inside a
// message the client is still sending.
#include <windows.h>

#include <cstdint>
#include <map>
#include <string>

#include "framework/GameKeySettings.h"
#include "tools/hall/EventLog.h"
#include "tools/hall/HallOptions.h"

class CTestHall {
public:
    CTestHall(const HallOptions& options, CEventLog& log);
    ~CTestHall();
    CTestHall(const CTestHall&) = delete;
    CTestHall& operator=(const CTestHall&) = delete;

    // Loads the hall key, writes the hall's files and creates the window.
    bool Create(std::string& error);
    // Starts the client with the launch string; false when the process cannot be created.
    bool StartClient();
    // Runs until the client has ended (or, without a client, until quit); the exit code.
    int Run();

private:
    struct SignJob {
        HWND replyWnd;
        uint32_t request;
    };

    static LRESULT CALLBACK WindowProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCopyData(const COPYDATASTRUCT& record);
    void OnTimer(UINT_PTR id);

    // Sends one record to the client's main window (or to target); enciphered records travel
    // as whole blocks, or with the record's own length (--natural-lengths). Logs the outcome.
    void SendRecord(uint32_t type, const void* data, uint32_t length, bool encipher, HWND target = nullptr);
    void SendStartData();
    void SendUser(uint32_t type, int32_t userId);
    void QueueSign(HWND replyWnd, uint32_t request);
    void AnswerSign(const SignJob& job);
    // One line of the standard input:
    //   send TYPE [HEX]        a record of TYPE with the payload HEX, enciphered under the hall key
    //   send-plain TYPE [HEX]  the same, sent as given
    //   start-data             the start data again
    //   leave USER TABLE CHAIR the hall's notice that a player left
    //   looker USER NAME [CHAIR]  a new looker-on (watching CHAIR)
    //   details USER           the details record of a user
    //   hook                   a record for the frame's hook
    //   sign TEXT / sign-delay MS   the sign the next answers carry / how late they come
    //   vanish                 the hall window goes away; the hall waits for the client to end
    //   quit                   the hall ends (and ends the client)
    void RunCommand(const std::string& line);
    void Vanish();

    static DWORD WINAPI ReadInput(void* hall);

    HallOptions m_options;
    CEventLog& m_log;
    GameKey m_key;
    DWORD m_threadId = GetCurrentThreadId();
    HWND m_wnd = nullptr;
    HWND m_clientWnd = nullptr;
    PROCESS_INFORMATION m_client = {};
    bool m_vanished = false;
    bool m_quit = false;
    std::map<UINT_PTR, SignJob> m_signJobs;
    UINT_PTR m_nextTimer = 100;
};
