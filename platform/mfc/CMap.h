#pragma once
// A hash map with the original's layout: a table of buckets (17 unless InitHashTable says
// otherwise), each a chain with the newest entry first, and the original's hash functions, so
// walking with GetStartPosition/GetNextAssoc gives the original's order.
#include <windows.h>

#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/mfc/CList.h"
#include "platform/mfc/CString.h"

// Integers and pointers: the value shifted right by 4.
template <class ARG_KEY>
UINT HashKey(ARG_KEY key)
{
    if constexpr (std::is_pointer_v<ARG_KEY>) return static_cast<UINT>(reinterpret_cast<UINT_PTR>(key) >> 4);
    else return static_cast<UINT>(static_cast<DWORD>(key) >> 4);
}

// Texts: hash = hash * 33 + byte, over the bytes as the compiler's char.
inline UINT HashText(const char* key)
{
    UINT nHash = 0;
    while (*key) nHash = (nHash << 5) + nHash + static_cast<UINT>(*key++);
    return nHash;
}
template <>
inline UINT HashKey<const char*>(const char* key) { return HashText(key); }
template <>
inline UINT HashKey<const CString&>(const CString& key) { return HashText(key); }
template <>
inline UINT HashKey<CString>(CString key) { return HashText(key); }

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap {
public:
    // nBlockSize is the original's allocation step; entries are allocated one by one here.
    explicit CMap(INT_PTR nBlockSize = 10) { (void)nBlockSize; }
    ~CMap() { RemoveAll(); }
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }
    UINT GetHashTableSize() const { return m_nHashTableSize; }
    // Sets the bucket count; applies from the next insertion into an empty map.
    void InitHashTable(UINT nHashSize)
    {
        RemoveAll();
        m_nHashTableSize = nHashSize ? nHashSize : 17;
    }

    BOOL Lookup(ARG_KEY key, VALUE& rValue) const
    {
        const Assoc* a = Find(key);
        if (!a) return FALSE;
        rValue = a->value;
        return TRUE;
    }
    VALUE& operator[](ARG_KEY key)
    {
        if (Assoc* a = Find(key)) return a->value;
        if (m_buckets.empty()) m_buckets.assign(m_nHashTableSize, nullptr);
        const UINT hash = HashKey<ARG_KEY>(key);
        Assoc*& head = m_buckets[hash % m_nHashTableSize];
        head = new Assoc(head, hash, KEY(key), VALUE());
        ++m_nCount;
        return head->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(ARG_KEY key)
    {
        if (m_buckets.empty()) return FALSE;
        for (Assoc** link = &m_buckets[HashKey<ARG_KEY>(key) % m_nHashTableSize]; *link; link = &(*link)->pNext) {
            if ((*link)->key == key) {
                Assoc* gone = *link;
                *link = gone->pNext;
                delete gone;
                --m_nCount;
                return TRUE;
            }
        }
        return FALSE;
    }
    void RemoveAll()
    {
        for (Assoc* head : m_buckets) {
            while (head) {
                Assoc* next = head->pNext;
                delete head;
                head = next;
            }
        }
        m_buckets.clear();
        m_nCount = 0;
    }

    // Walks bucket by bucket, each chain from its newest entry.
    POSITION GetStartPosition() const { return m_nCount ? FirstFrom(0) : nullptr; }
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const
    {
        const Assoc* a = static_cast<const Assoc*>(rNextPosition);
        rKey = a->key;
        rValue = a->value;
        rNextPosition = a->pNext ? const_cast<Assoc*>(a->pNext) : FirstFrom(a->nHashValue % m_nHashTableSize + 1);
    }

private:
    struct Assoc : __POSITION {
        Assoc* pNext;
        UINT nHashValue;
        KEY key;
        VALUE value;
        Assoc(Assoc* next, UINT hash, KEY k, VALUE v) : pNext(next), nHashValue(hash), key(k), value(v) {}
    };

    Assoc* Find(ARG_KEY key) const
    {
        if (m_buckets.empty()) return nullptr;
        for (Assoc* a = m_buckets[HashKey<ARG_KEY>(key) % m_nHashTableSize]; a; a = a->pNext) {
            if (a->key == key) return a;
        }
        return nullptr;
    }
    POSITION FirstFrom(UINT bucket) const
    {
        for (; bucket < m_buckets.size(); ++bucket) {
            if (m_buckets[bucket]) return m_buckets[bucket];
        }
        return nullptr;
    }

    std::vector<Assoc*> m_buckets;  // made on the first insertion
    UINT m_nHashTableSize = 17;
    INT_PTR m_nCount = 0;
};
