#pragma once
// The action behind one address a web pane is about to open. The pages link to the client with
// three schemes of their own: "vsnold:" (the page, signed, in the same pane), "vsnnew:" (the
// page, signed, in the browser) and "vsnapp:" (a window of the hall). Both page schemes are
// done later, by Open, outside the browser's navigation event.
// Ownership: made on the heap by the pane for one address; whoever holds it last frees it (the
// pane at once unless Handle posted it, else the receiver of WM_URL_ACTION after Open).
#include "framework/GameMessages.h"
#include "platform/mfc/CString.h"

class CGameHtmlCtrl;

class CGameUrlAction {
public:
    CGameUrlAction(CGameHtmlCtrl* owner, const char* url);
    virtual ~CGameUrlAction() = default;
    CGameUrlAction(const CGameUrlAction&) = delete;
    CGameUrlAction& operator=(const CGameUrlAction&) = delete;

    virtual bool IsOldScheme() const;
    virtual bool IsNewScheme() const;
    virtual bool IsBlank() const;
    virtual bool IsHttp() const;
    virtual bool IsAppScheme() const;
    // Performs or schedules the action; true when the pane must cancel the navigation.
    virtual bool Handle();
    // The deferred action of the page schemes; always 1.
    virtual int Open();
    // The address with its scheme replaced by "http".
    virtual CString ToHttpUrl() const;

    bool IsChangeClothing() const { return IsAppLink("changeclothing"); }
    bool IsBecomeMember() const { return IsAppLink("becomemember"); }
    bool IsMemberClose() const { return IsAppLink("memberclose"); }
    // Whether Handle posted the object to its pane (which then owns it).
    bool IsPosted() const { return m_posted; }
    const CString& GetUrl() const { return m_url; }

private:
    bool HasScheme(const char* scheme) const;
    bool IsAppLink(const char* word) const;

    CString m_url;
    CGameHtmlCtrl* m_owner;
    bool m_posted = false;
};
