#pragma once
// Sequential-stream adaptors between zlib's stream loops and memory: one reads a memory block,
// the other appends to a growable byte buffer. They live on the caller's stack: no counting.
#include <windows.h>
#include <objidl.h>

#include <cstdint>

class CPvkByteBuffer;

class CPvkSequentialStream : public ISequentialStream {
public:
    virtual ~CPvkSequentialStream() = default;

    // Only IID_ISequentialStream is offered.
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

protected:
    // The direction an adaptor does not support.
    static HRESULT DenyAccess() { return E_ACCESSDENIED; }
};

class CPvkMemoryStream : public CPvkSequentialStream {
public:
    CPvkMemoryStream(const void* data, uint32_t size) : m_data(static_cast<const uint8_t*>(data)), m_size(size) {}

    // Copies at most what remains; S_FALSE when fewer bytes than asked were left.
    STDMETHODIMP Read(void* destination, ULONG count, ULONG* read) override;
    STDMETHODIMP Write(const void*, ULONG, ULONG*) override { return DenyAccess(); }

private:
    const uint8_t* m_data;
    uint32_t m_size;
    uint32_t m_offset = 0;
};

class CPvkByteArrayStream : public CPvkSequentialStream {
public:
    // Writes append to target; beyond limit bytes in total the stream refuses (STG_E_MEDIUMFULL).
    explicit CPvkByteArrayStream(CPvkByteBuffer& target, uint32_t limit = UINT32_MAX) : m_target(target), m_limit(limit) {}

    STDMETHODIMP Read(void*, ULONG, ULONG*) override { return DenyAccess(); }
    // Appends everything and reports the count, or nothing beyond the limit or when the buffer
    // cannot grow.
    STDMETHODIMP Write(const void* data, ULONG count, ULONG* written) override;

private:
    CPvkByteBuffer& m_target;
    uint32_t m_limit;
};
