#pragma once
// The minimal test client: the framework's application, connection, dispatcher and frame with
// the framework's chat pane as its only view, so that start-up, entering, chat and closing run
// before any game exists. A test program, not a product: it records what the framework hands to
// its frame and every chat line in client.log beside the program, for the process tests to read.
// Threads: user-interface thread only.
#include "framework/GameApp.h"
#include "framework/GameChatView.h"
#include "framework/GameConnection.h"
#include "framework/GameFrameWnd.h"
#include "framework/GameNotifyHandler.h"
#include "framework/GamePaneHooks.h"
#include "tools/hall/EventLog.h"

// The player list the framework fills, written to the log instead of shown.
class CRecordingPlayerList : public CGamePlayerHooks {
public:
    void OnPlayerEntered(UserRecord* user) override;
    void OnPlayerLeft(UserRecord* user) override;
    void AddUser(UserRecord* user) override;
    void RemoveUser(UserRecord* user) override;
    void ReloadSeats() override;
};

// The framework's chat pane; each line it shows is logged as "chat text=..." with the line
// breaks written as \r and \n.
class CMinimalChatView : public CGameChatView {
    DECLARE_DYNCREATE(CMinimalChatView)
public:
    CMinimalChatView();

protected:
    LRESULT OnLoggedAppend(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

class CMinimalFrame : public CGameFrameWnd {
    DECLARE_DYNCREATE(CMinimalFrame)
public:
    CGamePlayerHooks* GetPlayerView() override { return &m_players; }
    CGameChatHooks* GetChatView() override { return dynamic_cast<CGameChatView*>(GetActiveView()); }

protected:
    LRESULT OnGameEntered(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowUserInfo(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CRecordingPlayerList m_players;
};

class CMinimalClientApp : public CGameApp {
public:
    CMinimalClientApp();

    BOOL InitInstance() override;
    int ExitInstance() override;
    CGameConnection* GetConnection() override { return &m_connection; }
    CGameNotifyHandler* GetNotifyHandler() override { return &m_notifications; }

    CEventLog& Log() { return m_log; }

private:
    CEventLog m_log;
    CGameConnection m_connection;
    CGameNotifyHandler m_notifications;
};

// Every seat record of the application as "seat chair=.. user=.. name=.." lines.
void LogSeats(CEventLog& log, CGameApp& app);
