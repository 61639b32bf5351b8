/*
 * Sorts an address by its scheme and carries it out in one or two steps. Handle decides whether
 * the navigation is cancelled: hall links are forwarded at once, while the two page schemes only
 * post this object to the owner's window. Open later turns such an address into an http one, signs
 * it unless the program runs standalone, and opens it.
 */
#include "framework/GameUrlAction.h"

#include <cstring>

#include "framework/GameApp.h"
#include "framework/GameHtmlCtrl.h"
#include "rules/protocol/HallLink.h"

CGameUrlAction::CGameUrlAction(CGameHtmlCtrl* owner, const char* url) : m_url(url ? url : ""), m_owner(owner) {}

bool CGameUrlAction::HasScheme(const char* scheme) const
{
    // Compares only the prefix, ignoring case; "http:" does not match an "https:" address.
    return _strnicmp(m_url, scheme, std::strlen(scheme)) == 0;
}

bool CGameUrlAction::IsAppLink(const char* word) const
{
    CString link;
    link.Format("%s//%s/", "vsnapp:", word);
    return m_url.CompareNoCase(link) == 0;
}

bool CGameUrlAction::IsOldScheme() const { return HasScheme("vsnold:"); }
bool CGameUrlAction::IsNewScheme() const { return HasScheme("vsnnew:"); }
bool CGameUrlAction::IsBlank() const { return m_url.CompareNoCase("about:blank") == 0; }
bool CGameUrlAction::IsHttp() const { return HasScheme("http:"); }
bool CGameUrlAction::IsAppScheme() const { return HasScheme("vsnapp:"); }

bool CGameUrlAction::Handle()
{
    if (IsOldScheme() || IsNewScheme()) {
        // The result is true even if posting fails, so the caller must ask IsPosted to learn who
        // frees the object.
        m_posted = m_owner && ::IsWindow(m_owner->m_hWnd) &&
                   m_owner->PostMessage(WM_URL_ACTION, reinterpret_cast<WPARAM>(this));
        return true;
    }
    if (!IsAppScheme()) return false;
    CGameApp* app = CGameApp::GetCurrent();
    if (IsChangeClothing()) {
        // Without an application nothing is sent, yet the navigation is still cancelled.
        if (app) app->PostToHallFrame(WM_HALL_CHANGE_CLOTHING, static_cast<WPARAM>(app->GetUserId()), 0);
        return true;
    }
    if (IsBecomeMember()) {
        if (app) app->PostToHallFrame(WM_HALL_BECOME_MEMBER, static_cast<WPARAM>(app->GetUserId()), 0);
        return true;
    }
    // The page closes its membership window itself; the pane only keeps the browser off it.
    return IsMemberClose();
}

int CGameUrlAction::Open()
{
    CGameApp* app = CGameApp::GetCurrent();
    if (!app) return 1;
    const CString url = ToHttpUrl();
    const BOOL sign = app->IsStandalone() ? FALSE : TRUE;
    if (IsNewScheme()) {
        app->OpenUrl(url, sign);
    } else if (IsOldScheme() && m_owner) {
        CString signedUrl = app->MakeUrl(url, sign);
        m_owner->NavigateWithPost(signedUrl);
        // Wipes the signed address from this buffer before the string is released.
        SecureZeroMemory(signedUrl.GetBuffer(0), signedUrl.GetLength());
    }
    return 1;
}

CString CGameUrlAction::ToHttpUrl() const
{
    // Mid keeps the colon, so "vsnold:abc" becomes "http:abc"; without a colon "http" is simply
    // put in front.
    const int colon = m_url.Find(':');
    return "http" + (colon >= 0 ? m_url.Mid(colon) : m_url);
}
