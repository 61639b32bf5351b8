#pragma once
// The operation pane above the side panes: rules, settings, a spare button and leave, laid out
// side by side as far as they fit, over the skin's background bitmap (else the table's colour).
// Threads: user-interface thread only. The background bitmap is the skin library's.
#include <array>

#include "framework/GameFormView.h"
#include "platform/mfc/CButton.h"

class COperateView : public CGameFormView {
    DECLARE_DYNCREATE(COperateView)
public:
    static constexpr int BUTTON_COUNT = 4;
    static constexpr int DEFAULT_BUTTON_WIDTH = 55;
    static constexpr int DEFAULT_BUTTON_HEIGHT = 36;

    COperateView();

    // The x of each button (rules, settings, spare, leave) in a pane cx wide with buttons w wide:
    // those that fit share equal gaps, leave first, then settings, rules and the spare one; the
    // others lie at cx + 10, outside the pane.
    static std::array<int, BUTTON_COUNT> ButtonPositions(int cx, int w);

    // The skin's background and, when a skin is loaded and names them, its button size.
    virtual void LoadSkin();
    virtual void LayoutButtons(int cx, int cy);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnInitialUpdate() override;

    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT type, int cx, int cy);
    void OnRules();
    // The settings box over the game's four settings; OK keeps them and repaints the table.
    void OnSettings();
    void OnLeave();
    DECLARE_MESSAGE_MAP()

private:
    std::array<CButton, BUTTON_COUNT> m_buttons;
    HBITMAP m_background = nullptr;
    int m_buttonWidth = DEFAULT_BUTTON_WIDTH;
    int m_buttonHeight = DEFAULT_BUTTON_HEIGHT;
};
