#pragma once
// The game's main window: the framework's frame with the pane layout (the table view on the
// left; the operation pane, the advert pane, the player list and the chat pane stacked on the
// right), which it hands to the rest of the program, re-skins and tells that the table was
// entered; it also shows a player's details beside the player list.
// Threads: user-interface thread only. Ownership: the panes are child windows of the splitters
// and go with them; the frame keeps plain pointers. The details box deletes itself with its
// window.
#include "controls/CStyledSplitterWnd.h"
#include "framework/GameFrameWnd.h"
#include "game/ZelkPaneEvents.h"
#include "rules/protocol/HallRecords.h"

class CAdHistoryView;
class CChatView;
class COperateView;
class CPlayerView;
class CSoundPlayer;
class CTableView;
class CUserInfoDlg;
class CZelkConnection;

class CMainFrame : public CGameFrameWnd, public IZelkAdvertHolder {
    DECLARE_DYNCREATE(CMainFrame)
public:
    static constexpr int OPERATE_PANE_HEIGHT = 50;
    static constexpr int ADVERT_PANE_HEIGHT = 130;
    static constexpr int PLAYER_PANE_HEIGHT = 200;
    static constexpr int SMALL_PLAYER_PANE_HEIGHT = 120;
    static constexpr int USER_INFO_GAP = 5;  // between the details box and the player list

    // The game's main frame of the calling thread, or null.
    static CMainFrame* GetCurrent();
    // The width of the table view's column on a screen of that width.
    static int TableViewWidth(int screenWidth);

    CMainFrame();
    ~CMainFrame() override;

    void OnSkinChanged() override;
    // Closing during a game: keep playing, leave at the penalty, or first ask the others.
    int ConfirmExit() override;
    CZelkConnection* GetConnectionObject();
    COperateView* GetOperateView() const { return m_operateView; }
    CGameTableHooks* GetTableView() override;
    // The chat pane; none when it could not be made (the stand-by pane holds its cell then).
    CGameChatHooks* GetChatView() override;
    CGamePlayerHooks* GetPlayerView() override;
    CTableView* GetTable() const { return m_tableView; }
    CAdHistoryView* GetAdHistoryView() const { return m_adHistoryView; }
    CChatView* GetChat() const { return m_chatView; }
    CPlayerView* GetPlayers() const { return m_playerView; }
    IZelkAdvertEvents* GetAdvertEvents() override;
    // One user's details in the box left of the player list, level with the table's top.
    void ShowUserInfo(UserRecord user);
    CUserInfoDlg* GetUserInfoDlg() const { return m_userInfo; }
    // The table view's sound player; none while there is no table view.
    CSoundPlayer* GetSoundPlayer();

protected:
    BOOL OnCreateClient(LPCREATESTRUCTA lpcs, CCreateContext* pContext) override;
    int OnCreate(LPCREATESTRUCTA lpcs);
    LRESULT OnGameEntered(WPARAM wParam, LPARAM lParam);
    LRESULT OnShowUserInfo(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CStyledSplitterWnd m_outer;  // 1 row x 2 columns
    CStyledSplitterWnd m_inner;  // 4 rows x 1 column, in the outer one's cell (0, 1)
    COperateView* m_operateView = nullptr;
    CTableView* m_tableView = nullptr;
    CAdHistoryView* m_adHistoryView = nullptr;
    CPlayerView* m_playerView = nullptr;
    CChatView* m_chatView = nullptr;
    CUserInfoDlg* m_userInfo = nullptr;  // made on first use
};
