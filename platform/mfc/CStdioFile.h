#pragma once
// A file read and written through the C runtime's buffered streams; internet files derive from it.
#include <windows.h>

#include <cstdio>

class CStdioFile {
public:
    enum OpenFlags {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };

    CStdioFile() = default;
    virtual ~CStdioFile() { CloseStream(); }
    CStdioFile(const CStdioFile&) = delete;
    CStdioFile& operator=(const CStdioFile&) = delete;

    virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags);
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual void Close() { CloseStream(); }

    FILE* m_pStream = nullptr;

private:
    void CloseStream();
};
