#pragma once
// Internet access over WinINet for downloads by address. "Preconfigured" access means the
// system's own proxy settings (the Internet Settings of the registry); a proxy named only in the
// environment is never used. Every download comes from the server, not from a cache.
#include <windows.h>
#include <wininet.h>

#include "platform/mfc/CException.h"
#include "platform/mfc/CStdioFile.h"

// WinINet's option and reply-query calls, the library looked up on first use; FALSE without it.
BOOL AfxInternetSetOption(HINTERNET handle, DWORD option, void* buffer, DWORD length);
BOOL AfxHttpQueryInfo(HINTERNET request, DWORD level, void* buffer, DWORD* length, DWORD* index);

// A file opened by address; its reads come from the connection.
class CInternetFile : public CStdioFile {
public:
    explicit CInternetFile(HINTERNET hFile) : m_hFile(hFile) {}
    ~CInternetFile() override { CloseHandle(); }

    UINT Read(void* lpBuf, UINT nCount) override;  // throws CInternetException*
    void Close() override { CloseHandle(); }

    HINTERNET m_hFile;

private:
    void CloseHandle();
};

class CInternetSession {
public:
    explicit CInternetSession(LPCSTR pstrAgent = nullptr, DWORD_PTR dwContext = 1,
                              DWORD dwAccessType = PRE_CONFIG_INTERNET_ACCESS, LPCSTR pstrProxyName = nullptr,
                              LPCSTR pstrProxyBypass = nullptr, DWORD dwFlags = 0);
    virtual ~CInternetSession() { Close(); }
    CInternetSession(const CInternetSession&) = delete;
    CInternetSession& operator=(const CInternetSession&) = delete;

    // The file at the address, to be deleted by the caller; throws CInternetException* when it cannot be opened.
    CStdioFile* OpenURL(LPCSTR pstrURL, DWORD_PTR dwContext = 1, DWORD dwFlags = INTERNET_FLAG_TRANSFER_ASCII,
                        LPCSTR pstrHeaders = nullptr, DWORD dwHeadersLength = 0);
    void Close();
    operator HINTERNET() const { return m_hSession; }

private:
    HINTERNET m_hSession = nullptr;
    DWORD_PTR m_dwContext;
};
