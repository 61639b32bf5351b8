#pragma once
// An HTML view with an optional host filter: while it is on, the view opens only pages whose
// host the hall's allowed-domain list admits (the rule of framework/DomainList.h, the same that
// decides which addresses are signed). Also navigates with headers and post data.
// Threads: user-interface thread only; the list file is read again for every navigation.
#include "platform/mfc/CHtmlView.h"
#include "platform/mfc/CList.h"

class CFixHtmlView : public CHtmlView {
    DECLARE_DYNCREATE(CFixHtmlView)
public:
    CFixHtmlView() = default;

    void OnBeforeNavigate2(LPCSTR lpszURL, DWORD nFlags, LPCSTR lpszTargetFrameName, CByteArray& baPostedData,
                           LPCSTR lpszHeaders, BOOL* pbCancel) override;

    // Non-zero when the filter lets the address through: "javascript:" addresses, and http
    // addresses whose host the list admits (an https address is refused).
    virtual BOOL IsHostAllowed(LPCSTR lpszURL);
    // Appends the allowed hosts of the list file to hosts; returns their number.
    virtual int LoadDomainList(CStringList& hosts);

    void EnableHostFilter(BOOL enable) { m_hostFilter = enable; }
    void SetDomainListPath(LPCSTR path) { m_domainListPath = path; }
    // A post length of 0 with post data sends the data's text length.
    void NavigateWithPost(LPCSTR lpszURL, DWORD dwFlags = 0, LPCSTR lpszTargetFrameName = nullptr,
                          LPCSTR lpszHeaders = nullptr, const void* lpvPostData = nullptr, DWORD dwPostDataLen = 0);

private:
    BOOL m_hostFilter = FALSE;
    CString m_domainListPath;
};
