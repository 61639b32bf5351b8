/*
 * Wraps a C stream: Open turns the flags into an fopen mode, and Read and Write do nothing without
 * an open stream.
 */
#include "platform/mfc/CStdioFile.h"

#include "platform/mfc/CString.h"

BOOL CStdioFile::Open(LPCSTR lpszFileName, UINT nOpenFlags)
{
    CloseStream();
    const bool write = nOpenFlags & (modeWrite | modeReadWrite);
    const bool create = nOpenFlags & modeCreate;
    const bool keep = nOpenFlags & modeNoTruncate;
    CString mode;
    if (!write) mode = "r";
    else if (create && !keep) mode = (nOpenFlags & modeReadWrite) ? "w+" : "w";
    else mode = "r+";
    mode += (nOpenFlags & typeText) ? "t" : "b";
    m_pStream = fopen(lpszFileName, mode);
    // r+ fails on a missing file, so creating without truncation falls back to w+, which makes it.
    if (!m_pStream && create && keep) m_pStream = fopen(lpszFileName, (nOpenFlags & typeText) ? "w+t" : "w+b");
    return m_pStream != nullptr;
}

UINT CStdioFile::Read(void* lpBuf, UINT nCount)
{
    return m_pStream ? static_cast<UINT>(fread(lpBuf, 1, nCount, m_pStream)) : 0;
}

void CStdioFile::Write(const void* lpBuf, UINT nCount)
{
    if (m_pStream) fwrite(lpBuf, 1, nCount, m_pStream);
}

void CStdioFile::CloseStream()
{
    if (m_pStream) fclose(m_pStream);
    // Null marks the file as closed, so a second CloseStream does nothing.
    m_pStream = nullptr;
}
