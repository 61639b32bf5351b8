#include "platform/mfc/CInternetSession.h"

#include "platform/mfc/AfxSystemFunction.h"
#include "platform/mfc/CString.h"

namespace {

// The internet library (and the shell and network libraries it brings) is loaded with the first
// session, not with every program that could open one.
template <typename Fn>
Fn InternetFunction(const char* name)
{
    return GetSystemFunction<Fn>("wininet.dll", name);
}

void ThrowInternetException(DWORD_PTR dwContext)
{
    // The last error is read here, so no other system call may come between the failure and this
    // function.
    throw new CInternetException(::GetLastError(), dwContext);
}

// A registry text value of the current user's Internet Settings, or "".
CString InternetSetting(HKEY hKey, LPCSTR name)
{
    char value[1024] = {};
    DWORD size = sizeof value - 1, type = 0;
    // A missing value, a type other than REG_SZ or a text too long for the buffer all count as no
    // setting.
    if (::RegQueryValueExA(hKey, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return CString();
    return CString(value, static_cast<int>(size));
}

// The proxy of the system's settings ("" when none is switched on), and its exceptions.
void GetSystemProxy(CString& rProxy, CString& rBypass)
{
    // Emptied first, so that each early way out leaves "no proxy" behind.
    rProxy.Empty();
    rBypass.Empty();
    HKEY hKey = nullptr;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", 0,
                        KEY_QUERY_VALUE, &hKey) != ERROR_SUCCESS)
        return;
    DWORD enabled = 0, size = sizeof enabled, type = 0;
    // ProxyServer can stay filled in while the proxy is switched off, so ProxyEnable decides
    // whether it is read at all.
    if (::RegQueryValueExA(hKey, "ProxyEnable", nullptr, &type, reinterpret_cast<BYTE*>(&enabled), &size) ==
            ERROR_SUCCESS &&
        type == REG_DWORD && enabled) {
        rProxy = InternetSetting(hKey, "ProxyServer");
        rBypass = InternetSetting(hKey, "ProxyOverride");
    }
    ::RegCloseKey(hKey);
}

void CloseInternetHandle(HINTERNET handle)
{
    // A handle exists only once the library was loaded.
    static const auto close = InternetFunction<decltype(&InternetCloseHandle)>("InternetCloseHandle");
    if (handle && close) close(handle);
}

}  // namespace

BOOL AfxInternetSetOption(HINTERNET handle, DWORD option, void* buffer, DWORD length)
{
    static const auto set = InternetFunction<decltype(&InternetSetOptionA)>("InternetSetOptionA");
    return set && set(handle, option, buffer, length);
}

BOOL AfxHttpQueryInfo(HINTERNET request, DWORD level, void* buffer, DWORD* length, DWORD* index)
{
    static const auto query = InternetFunction<decltype(&HttpQueryInfoA)>("HttpQueryInfoA");
    return query && query(request, level, buffer, length, index);
}

CInternetSession::CInternetSession(LPCSTR pstrAgent, DWORD_PTR dwContext, DWORD dwAccessType, LPCSTR pstrProxyName,
                                   LPCSTR pstrProxyBypass, DWORD dwFlags)
    : m_dwContext(dwContext)
{
    CString proxy = pstrProxyName, bypass = pstrProxyBypass;
    if (dwAccessType == PRE_CONFIG_INTERNET_ACCESS) {
        // WinINet's own reading of the settings would also take an http_proxy variable.
        GetSystemProxy(proxy, bypass);
        dwAccessType = proxy.IsEmpty() ? INTERNET_OPEN_TYPE_DIRECT : INTERNET_OPEN_TYPE_PROXY;
    }
    static const auto open = InternetFunction<decltype(&InternetOpenA)>("InternetOpenA");
    if (!open) ThrowInternetException(m_dwContext);
    m_hSession = open(pstrAgent ? pstrAgent : "", dwAccessType,
                      dwAccessType == INTERNET_OPEN_TYPE_PROXY ? proxy.GetString() : nullptr,
                      dwAccessType == INTERNET_OPEN_TYPE_PROXY && !bypass.IsEmpty() ? bypass.GetString() : nullptr,
                      dwFlags);
    if (!m_hSession) ThrowInternetException(m_dwContext);
}

void CInternetSession::Close()
{
    CloseInternetHandle(m_hSession);
    m_hSession = nullptr;
}

CStdioFile* CInternetSession::OpenURL(LPCSTR pstrURL, DWORD_PTR dwContext, DWORD dwFlags, LPCSTR pstrHeaders,
                                      DWORD dwHeadersLength)
{
    // A notice changed on the server must be seen at once: no cache, neither ours nor a proxy's.
    dwFlags |= INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE;
    static const auto openUrl = InternetFunction<decltype(&InternetOpenUrlA)>("InternetOpenUrlA");
    HINTERNET hFile = openUrl ? openUrl(m_hSession, pstrURL, pstrHeaders, pstrHeaders ? dwHeadersLength : 0, dwFlags,
                                        dwContext)
                              : nullptr;
    if (!hFile) ThrowInternetException(dwContext);
    return new CInternetFile(hFile);
}

UINT CInternetFile::Read(void* lpBuf, UINT nCount)
{
    static const auto readFile = InternetFunction<decltype(&InternetReadFile)>("InternetReadFile");
    DWORD read = 0;
    if (!readFile || !readFile(m_hFile, lpBuf, nCount, &read)) ThrowInternetException(1);
    return read;
}

void CInternetFile::CloseHandle()
{
    CloseInternetHandle(m_hFile);
    m_hFile = nullptr;
}
