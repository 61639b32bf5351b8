#pragma once
// The minimal test client: the framework's application, connection, dispatcher and frame with
// the framework's chat pane as its view and the framework's player list beside it, so that
// start-up, entering, chat and closing run before any game exists. A test program, not a
// product: it records what the framework hands to its frame, every chat line and the player
// list's rows after every change in client.log beside the program, for the process tests to read.
// Threads: user-interface thread only.
#include "framework/GameApp.h"
#include "framework/GameChatView.h"
#include "framework/GameConnection.h"
#include "framework/GameFrameWnd.h"
#include "framework/GameNotifyHandler.h"
#include "framework/GamePaneHooks.h"
#include "framework/GamePlayerView.h"
#include "tools/hall/EventLog.h"

// The framework's player list; after every change its rows go to the log as
// "rows names=<name>,<name>,..." (top to bottom).
class CLoggedPlayerView : public CGamePlayerView {
public:
    CLoggedPlayerView();
    void AddUser(UserRecord* user) override;
    void RemoveUser(UserRecord* user) override;
    void InsertUser(UserRecord* user) override;
    void DeleteUser(UserRecord* user) override;
    void ReloadSeats() override;

protected:
    LRESULT OnGameEntered(WPARAM wParam, LPARAM lParam);
    void PostNcDestroy() override {}  // a member of the frame
    DECLARE_MESSAGE_MAP()

private:
    void LogRows();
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
    CGamePlayerHooks* GetPlayerView() override { return m_players.m_hWnd ? &m_players : nullptr; }
    CGameChatHooks* GetChatView() override { return dynamic_cast<CGameChatView*>(GetActiveView()); }

protected:
    int OnCreate(LPCREATESTRUCTA lpcs);
    LRESULT OnGameEntered(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowUserInfo(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CLoggedPlayerView m_players;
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
