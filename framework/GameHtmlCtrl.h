#pragma once
// The web pane of the game's forms: hands the client's own link schemes to in-pane link
// actions (CGameUrlAction) instead of letting the browser open them, and clicks a link of the
// page by its text.
// Threads: user-interface thread only. The pane owns every action posted to it: it keeps each
// until its message comes, and frees those still waiting when its window goes (the system drops
// a destroyed window's messages).
#include <memory>
#include <vector>

#include "framework/GameUrlAction.h"
#include "framework/HtmlCtrl.h"

// Clicks, in document order, every link of an HTML document whose inner text is exactly text
// (compared in the ANSI code page), through the document's automation interface.
void ClickDocumentLinks(IDispatch* document, LPCSTR text);

class CGameHtmlCtrl : public CHtmlCtrl {
public:
    CGameHtmlCtrl() = default;

    void OnBeforeNavigate2(LPCSTR lpszURL, DWORD nFlags, LPCSTR lpszTargetFrameName, CByteArray& baPostedData,
                           LPCSTR lpszHeaders, BOOL* pbCancel) override;
    // Clicks every link of the page whose text is exactly text; nothing without a document.
    virtual void ClickLinkByText(LPCSTR text);

    // When set, the member-close link goes on to the parent window as WM_URL_ACTION.
    void SetForwardMemberClose(BOOL forward) { m_forwardMemberClose = forward; }
    // The actions posted to the pane whose message has not come yet.
    int GetPendingActionCount() const { return static_cast<int>(m_pendingActions.size()); }

protected:
    LRESULT OnUrlAction(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    BOOL m_forwardMemberClose = FALSE;
    std::vector<std::unique_ptr<CGameUrlAction>> m_pendingActions;
};
