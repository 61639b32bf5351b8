#include "net/PvkStream.h"

#include <cstring>

#include "net/PvkByteBuffer.h"

STDMETHODIMP CPvkSequentialStream::QueryInterface(REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    if (!IsEqualIID(iid, IID_ISequentialStream)) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    *object = static_cast<ISequentialStream*>(this);
    return S_OK;
}

STDMETHODIMP CPvkMemoryStream::Read(void* destination, ULONG count, ULONG* read)
{
    const uint32_t left = m_size - m_offset;
    const uint32_t n = count < left ? count : left;
    if (n) std::memcpy(destination, m_data + m_offset, n);
    m_offset += n;
    if (read) *read = n;
    return n == count ? S_OK : S_FALSE;
}

STDMETHODIMP CPvkByteArrayStream::Write(const void* data, ULONG count, ULONG* written)
{
    if (written) *written = 0;
    const uint32_t held = m_target.GetSize();
    if (count > m_limit || held > m_limit - count) return STG_E_MEDIUMFULL;
    if (m_target.Append(data, count) != count && count) return STG_E_MEDIUMFULL;
    if (written) *written = count;
    return S_OK;
}
