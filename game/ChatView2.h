#pragma once
// The stand-by pane: an empty white pane in the chat pane's cell when the chat pane cannot be
// made.
// Threads: user-interface thread only.
#include "framework/GameFormView.h"

class CChatView2 : public CGameFormView {
    DECLARE_DYNCREATE(CChatView2)
public:
    CChatView2();

protected:
    BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};
