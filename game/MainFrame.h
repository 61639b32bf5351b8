#pragma once
// The game's main window: the framework's frame with the pane layout (the table view on the
// left; the operation pane, the advert pane, the player list and the chat pane stacked on the
// right), which it hands to the rest of the program, re-skins and tells that the table was
// entered.
// Threads: user-interface thread only. Ownership: the panes are child windows of the splitters
// and go with them; the frame keeps plain pointers.
#include "controls/CStyledSplitterWnd.h"
#include "framework/GameFrameWnd.h"

class CChatView2;
class COperateView;
class CSoundPlayer;
class CTableView;
class CZelkConnection;

class CMainFrame : public CGameFrameWnd {
    DECLARE_DYNCREATE(CMainFrame)
public:
    static constexpr int OPERATE_PANE_HEIGHT = 50;
    static constexpr int ADVERT_PANE_HEIGHT = 130;
    static constexpr int PLAYER_PANE_HEIGHT = 200;
    static constexpr int SMALL_PLAYER_PANE_HEIGHT = 120;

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
    // The table view's sound player; none while there is no table view.
    CSoundPlayer* GetSoundPlayer();

protected:
    BOOL OnCreateClient(LPCREATESTRUCTA lpcs, CCreateContext* pContext) override;
    int OnCreate(LPCREATESTRUCTA lpcs);
    LRESULT OnGameEntered(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CStyledSplitterWnd m_outer;  // 1 row x 2 columns
    CStyledSplitterWnd m_inner;  // 4 rows x 1 column, in the outer one's cell (0, 1)
    COperateView* m_operateView = nullptr;
    CTableView* m_tableView = nullptr;
    // The advert pane, the player list and the chat pane come with their own pieces; until
    // then their cells hold the stand-by pane and these stay null.
    CChatView2* m_standByChat = nullptr;
};
