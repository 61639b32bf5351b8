#pragma once
// The game's chat pane: the framework's chat with its log in the pane's template, a light
// background and the emoticon icon, and the game's own lines (a new game's banner, a player who
// pressed start, a look permission given or taken back).
// Threads: user-interface thread only.
#include "framework/GameChatView.h"
#include "game/ZelkPaneEvents.h"

class CChatView : public CGameChatView, public IZelkChatEvents {
    DECLARE_DYNCREATE(CChatView)
public:
    static constexpr COLORREF LOG_BACKGROUND = 0xfffff0;
    static constexpr int STARTED_COLOR = 0x808080;
    static constexpr int NOTICE_COLOR = 0x2c5858;

    CChatView();

    void OnInitialUpdate() override;

    void ShowRoundBanner() override;
    void ShowPlayerStarted(int userId) override;
    void ShowLookPermission(const LookPermissionBody& body) override;
};
