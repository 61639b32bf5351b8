#pragma once
// The game's player list: the framework's list with the look-permission item in the user menu,
// the permissions it gives or takes back (sent to the server, told in the chat), and the boxes
// in which another player's leave request is answered.
// Threads: user-interface thread only. Ownership: the popups it opens own themselves.
#include "framework/GamePlayerView.h"
#include "game/ZelkPaneEvents.h"

class CPlayerView : public CGamePlayerView, public IZelkPlayerEvents {
    DECLARE_DYNCREATE(CPlayerView)
public:
    static constexpr COLORREF LIST_BACKGROUND = 0xfffff0;

    CPlayerView();

    // The look item: named after a looker-on who watches me while I hold cards, else greyed.
    void CustomizeContextMenu(int row, COwnerDrawMenu* menu) override;

    using CGamePlayerView::UpdateSeatStats;
    void UpdateSeatStats(const GameResultRecord& result) override;
    void ShowLookAskPopup(int lookerUserId) override;
    void ShowExitRequest(int requesterUserId, const char* reason) override;

protected:
    LRESULT OnGameEntered(WPARAM wParam, LPARAM lParam);
    LRESULT OnLookPermission(WPARAM wParam, LPARAM lParam);
    LRESULT OnExitAnswer(WPARAM wParam, LPARAM lParam);
    void OnAllowLook();
    DECLARE_MESSAGE_MAP()
};
