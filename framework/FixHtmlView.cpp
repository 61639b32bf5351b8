/*
 * Checks each address before the browser opens it and cancels those the filter refuses. The check
 * reads the domain list into a fresh list every time, so a changed file counts from the next
 * navigation on.
 */
#include "framework/FixHtmlView.h"

#include <cstring>

#include "framework/DomainList.h"
#include "framework/GameApp.h"
#include "framework/GameHallLink.h"

IMPLEMENT_DYNCREATE(CFixHtmlView, CHtmlView)

void CFixHtmlView::OnBeforeNavigate2(LPCSTR lpszURL, DWORD nFlags, LPCSTR lpszTargetFrameName,
                                     CByteArray& baPostedData, LPCSTR lpszHeaders, BOOL* pbCancel)
{
    if (m_hostFilter && !IsHostAllowed(lpszURL)) {
        *pbCancel = TRUE;
        return;
    }
    CHtmlView::OnBeforeNavigate2(lpszURL, nFlags, lpszTargetFrameName, baPostedData, lpszHeaders, pbCancel);
}

BOOL CFixHtmlView::IsHostAllowed(LPCSTR lpszURL)
{
    if (!lpszURL) return FALSE;
    if (_strnicmp(lpszURL, "javascript:", 11) == 0) return TRUE;
    // Only an http address names a host of the list: an address of any other scheme, secure
    // web pages among them, is refused.
    if (_strnicmp(lpszURL, "http://", 7) != 0) return FALSE;
    const CString host = GetAddressHost(lpszURL);
    if (host.IsEmpty()) return FALSE;
    CStringList hosts;
    // An empty, missing or undecipherable list refuses every http address instead of letting all
    // through.
    if (LoadDomainList(hosts) == 0) return FALSE;
    return IsHostInDomainList(host, hosts);
}

int CFixHtmlView::LoadDomainList(CStringList& hosts)
{
    const CGameApp* app = CGameApp::GetCurrent();
    // Without a game application there is no settings file to take the key from; the count stays
    // as it was, 0 for the fresh list of IsHostAllowed.
    if (!app) return static_cast<int>(hosts.GetCount());
    return ReadDomainListWithSettings(m_domainListPath, app->GetGameIniPath(), hosts);
}

void CFixHtmlView::NavigateWithPost(LPCSTR lpszURL, DWORD dwFlags, LPCSTR lpszTargetFrameName, LPCSTR lpszHeaders,
                                    const void* lpvPostData, DWORD dwPostDataLen)
{
    // Data sent with length 0 must be NUL-terminated text; the terminator is not counted. Binary
    // data needs its length given.
    if (lpvPostData && dwPostDataLen == 0) dwPostDataLen = static_cast<DWORD>(std::strlen(static_cast<const char*>(lpvPostData)));
    Navigate2(lpszURL, dwFlags, lpszTargetFrameName, lpszHeaders, lpvPostData, lpvPostData ? dwPostDataLen : 0);
}
