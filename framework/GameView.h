#pragma once
// The view of the single-document template; the main frame makes its own panes instead, so it
// draws nothing.
#include "platform/mfc/CView.h"

class CGameView : public CView {
    DECLARE_DYNCREATE(CGameView)
public:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void OnDraw(CDC*) override {}

protected:
    DECLARE_MESSAGE_MAP()
};
