/*
 * Stands in for the main window, its panes and the application, so that tests can see what the
 * framework code calls. CRecordingApp owns a RecordingFrame and makes it the main window; the
 * frame hands out its three panes through the view getters. All panes write to the frame's one
 * call list, which therefore keeps the order of calls across panes. Boxes, sounds and connection
 * closes go to separate members of the application, so their order relative to the pane calls is
 * not recorded. Nothing is reset automatically: a test clears a list between its steps.
 */
#pragma once
// A main frame without a window whose three panes record every hook called on them, and an
// application that records its boxes, sounds and connection closes instead of showing them.
#include <string>
#include <vector>

#include "TestGameApp.h"
#include "framework/GameFrameWnd.h"
#include "framework/GamePaneHooks.h"

// Every hook appends "<pane>.<hook>" to the shared call list.
#define RECORD_DATA_HOOK(name) \
    void name(const uint8_t*, int) override { calls->push_back(pane + "." #name); }
// The user record is ignored; a test that cares about its contents looks at the application's
// seats.
#define RECORD_USER_HOOK(name) \
    void name(UserRecord*) override { calls->push_back(pane + "." #name); }
// Expands inside a class that has members named pane and calls, which the hooks use.
#define RECORD_SHARED_HOOKS \
    RECORD_DATA_HOOK(OnSystemMessage) RECORD_DATA_HOOK(OnRandomSeating) RECORD_DATA_HOOK(OnSilverMoved) \
    RECORD_DATA_HOOK(OnClothingChanged) RECORD_DATA_HOOK(OnMembershipChanged) RECORD_DATA_HOOK(OnTableMoved) \
    RECORD_DATA_HOOK(OnMemberAmulet) RECORD_DATA_HOOK(OnSeatNames) RECORD_DATA_HOOK(OnLotteryState) \
    RECORD_DATA_HOOK(OnLotteryStateEx) RECORD_DATA_HOOK(OnLotteryDraw) RECORD_DATA_HOOK(OnLotteryBroadcast) \
    RECORD_DATA_HOOK(OnRecharge) RECORD_DATA_HOOK(OnMoneyUpdate) RECORD_DATA_HOOK(OnGameResult) \
    RECORD_USER_HOOK(OnPlayerEntered) RECORD_USER_HOOK(OnPlayerLeft)

using CallList = std::vector<std::string>;

class RecordingTable : public CGameTableHooks {
public:
    std::string pane = "table";
    // Null until the constructor of RecordingFrame sets it. The hooks use it unchecked, so a pane
    // works only as part of that frame.
    CallList* calls = nullptr;
    // Set by a test to pretend that a game is running; asking for it leaves no entry in the list.
    bool clock = false;
    RECORD_SHARED_HOOKS
    RECORD_DATA_HOOK(OnShowQrCode)
    bool IsClockRunning() override { return clock; }
    void ResetTable() override { calls->push_back("table.ResetTable"); }
    void ClearIdleTimer() override { calls->push_back("table.ClearIdleTimer"); }
};

class RecordingChat : public CGameChatHooks {
public:
    std::string pane = "chat";
    CallList* calls = nullptr;
    RECORD_SHARED_HOOKS
    RECORD_DATA_HOOK(OnCallPlayer) RECORD_DATA_HOOK(OnChatRelay) RECORD_DATA_HOOK(OnTableChat)
    RECORD_USER_HOOK(OnLookerLeft) RECORD_USER_HOOK(OnLookerEntered)
    void AppendChatLine(const char* text) override { calls->push_back(std::string("chat.AppendChatLine:") + text); }
    // The text is part of the entry, so a test can count one particular notice.
    void AppendNotice(const char* text) override { calls->push_back(std::string("chat.AppendNotice:") + text); }
};

class RecordingPlayers : public CGamePlayerHooks {
public:
    std::string pane = "players";
    CallList* calls = nullptr;
    RECORD_SHARED_HOOKS
    RECORD_DATA_HOOK(UpdateUserStats)
    RECORD_USER_HOOK(RemoveUser) RECORD_USER_HOOK(AddUser) RECORD_USER_HOOK(InsertUser) RECORD_USER_HOOK(DeleteUser)
    void ReloadSeats() override { calls->push_back("players.ReloadSeats"); }
    void ReloadSeatsAfterMove() override { calls->push_back("players.ReloadSeatsAfterMove"); }
};

class RecordingFrame : public CGameFrameWnd {
public:
    CallList calls;
    RecordingTable table;
    RecordingChat chat;
    RecordingPlayers players;
    int disconnects = 0;
    int confirmAnswer = 1;
    // The panes keep the address of this frame's own list, which lives as long as they do.
    RecordingFrame()
    {
        table.calls = &calls;
        chat.calls = &calls;
        players.calls = &calls;
    }
    CGameTableHooks* GetTableView() override { return &table; }
    CGameChatHooks* GetChatView() override { return &chat; }
    CGamePlayerHooks* GetPlayerView() override { return &players; }
    void OnDisconnected() override { ++disconnects; }
    // An MFC frame window deletes itself here by default, which must not happen to an object that
    // was not made with new.
    void PostNcDestroy() override {}  // a member of the test's application
};

// The application of the recording frame: it is the thread's main window while the app lives.
class CRecordingApp : public CTestGameApp {
public:
    // The values as they were when the box was opened. address stays empty for a modal box.
    struct Box {
        std::string text;
        int countdown;
        int type;
        int extraHeight;
        bool modal;
        std::string address;
    };
    RecordingFrame frame;
    std::vector<Box> boxes;
    // What each modal box returns at once; a test changes it to answer differently.
    int modalAnswer = IDOK;
    std::vector<UINT> sounds;
    int closes = 0;

    explicit CRecordingApp(int chair = kChair, int lookerOn = 0) : CTestGameApp(chair, lookerOn) { m_pMainWnd = &frame; }
    // Runs before the frame member is destroyed, so the base destructor finds no pointer to a dead
    // window.
    ~CRecordingApp() override { m_pMainWnd = nullptr; }

    int ShowModalBox(const char* text, const char*, const char*, int& countdown, int type, int extraHeight, int,
                     BOOL, BOOL) override
    {
        boxes.push_back({text, countdown, type, extraHeight, true, ""});
        // countdown refers to the caller's variable. It is zeroed after the box was recorded, so
        // the entry keeps the starting value while the caller sees a countdown that has run out.
        countdown = 0;
        return modalAnswer;
    }
    void ShowModelessUrlBox(const char* text, const char*, const char*, const char* address, BOOL, int countdown,
                            int type, int extraHeight, int, BOOL, BOOL) override
    {
        boxes.push_back({text, countdown, type, extraHeight, false, address});
    }
    void PlaySound(UINT soundId, DWORD) override { sounds.push_back(soundId); }
    void CloseConnection() override { ++closes; }
};
