#pragma once
// Walks the files that match a pattern: FindFile finds the first, each FindNextFile makes the
// next one current and tells whether another one follows.
#include <windows.h>

#include "platform/mfc/CString.h"

class CFileFind {
public:
    CFileFind() = default;
    ~CFileFind() { Close(); }
    CFileFind(const CFileFind&) = delete;
    CFileFind& operator=(const CFileFind&) = delete;

    BOOL FindFile(LPCSTR pstrName = nullptr);  // "*.*" in the current folder when null
    BOOL FindNextFile();
    void Close();

    CString GetFileName() const { return m_found.cFileName; }
    CString GetFilePath() const { return m_root + m_found.cFileName; }
    CString GetFileTitle() const;  // the name without its extension
    BOOL MatchesMask(DWORD dwMask) const { return (m_found.dwFileAttributes & dwMask) != 0; }
    BOOL IsDirectory() const { return MatchesMask(FILE_ATTRIBUTE_DIRECTORY); }
    BOOL IsReadOnly() const { return MatchesMask(FILE_ATTRIBUTE_READONLY); }
    BOOL IsDots() const;

private:
    HANDLE m_hFind = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAA m_found = {};  // the current file
    WIN32_FIND_DATAA m_next = {};   // the one after it
    BOOL m_hasNext = FALSE;
    CString m_root;                 // the pattern's folder with its separator
};
