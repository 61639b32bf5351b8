#include "net/PvkStream.h"

#include <algorithm>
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
    if (held + count > m_target.GetCapacity()) {
        // Grow geometrically (up to the limit): a long output is copied a few times, not once per
        // chunk written. Should the larger block be refused, Append still asks for what it needs.
        const uint64_t doubled = 2ull * m_target.GetCapacity();
        m_target.Reserve(static_cast<uint32_t>(std::min<uint64_t>(std::max<uint64_t>(doubled, held + count), m_limit)));
    }
    if (m_target.Append(data, count) != count && count) return STG_E_MEDIUMFULL;
    if (written) *written = count;
    return S_OK;
}
