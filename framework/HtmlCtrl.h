#pragma once
// An HTML view as a plain child control of a form, put where a static control of the form's
// template stood. It belongs to its parent (a member object): it never deletes itself, and
// clicks on it neither activate nor deactivate a frame's view.
#include "framework/FixHtmlView.h"

class CHtmlCtrl : public CFixHtmlView {
public:
    CHtmlCtrl() = default;

    // Takes the place (rectangle and id) of the parent's static control nID, which is
    // destroyed; FALSE when there is no such control or the creation fails.
    BOOL CreateOverStatic(UINT nID, CWnd* pParent);

protected:
    void PostNcDestroy() override {}
    void OnDestroy() { CWnd::OnDestroy(); }
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
    {
        return CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    }
    DECLARE_MESSAGE_MAP()
};
