/*
 * Reads one entry ahead: FindFile fills only m_next, and FindNextFile moves it to m_found and
 * fetches another.
 */
#include "platform/mfc/CFileFind.h"

#include <algorithm>
#include <cstring>

BOOL CFileFind::FindFile(LPCSTR pstrName)
{
    Close();
    const CString pattern = pstrName ? pstrName : "*.*";
    m_hFind = ::FindFirstFileA(pattern, &m_next);
    if (m_hFind == INVALID_HANDLE_VALUE) return FALSE;
    m_hasNext = TRUE;
    // The later separator counts: C:\a/b*.txt gives index 4 and the root C:\a/.
    const int separator = std::max(pattern.ReverseFind('\\'), pattern.ReverseFind('/'));
    m_root = separator >= 0 ? pattern.Left(separator + 1) : CString();
    return TRUE;
}

BOOL CFileFind::FindNextFile()
{
    if (!m_hasNext) return FALSE;
    m_found = m_next;
    m_hasNext = ::FindNextFileA(m_hFind, &m_next);
    // FALSE on the last match, though m_found is valid then.
    return m_hasNext;
}

void CFileFind::Close()
{
    if (m_hFind != INVALID_HANDLE_VALUE) ::FindClose(m_hFind);
    m_hFind = INVALID_HANDLE_VALUE;
    m_hasNext = FALSE;
    m_found = {};
    m_root.Empty();
}

CString CFileFind::GetFileTitle() const
{
    CString title = GetFileName();
    const int dot = title.ReverseFind('.');
    // A leading dot starts no extension: .profile stays whole, a.tar.gz gives a.tar.
    return dot > 0 ? title.Left(dot) : title;
}

BOOL CFileFind::IsDots() const
{
    return IsDirectory() && (strcmp(m_found.cFileName, ".") == 0 || strcmp(m_found.cFileName, "..") == 0);
}
