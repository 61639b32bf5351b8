/*
 * Keeps a run of elements in a std::vector behind signed INT_PTR indexes. Plain element access
 * goes through at(), which throws std::out_of_range for a bad index, negative ones included, while
 * SetAtGrow and InsertAt first lengthen the array to reach an index past its end. Whatever changes
 * the size may move the elements, so pointers and references taken earlier must not be kept.
 */
#pragma once
// A growable array of TYPE (arguments passed as ARG_TYPE), over std::vector.
#include <windows.h>

#include <vector>

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
public:
    INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    // -1 for an empty array, so a loop up to and including this bound does not run.
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    BOOL IsEmpty() const { return m_items.empty(); }
    // nGrowBy is the original's allocation step; the standard library chooses its own.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1)
    {
        (void)nGrowBy;
        // A negative size counts as 0. Added elements are value-initialized, so new bytes are
        // zero.
        m_items.resize(static_cast<size_t>(nNewSize < 0 ? 0 : nNewSize));
    }
    void RemoveAll() { m_items.clear(); }

    const TYPE& GetAt(INT_PTR nIndex) const { return m_items.at(static_cast<size_t>(nIndex)); }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_items.at(static_cast<size_t>(nIndex)) = newElement; }
    TYPE& ElementAt(INT_PTR nIndex) { return m_items.at(static_cast<size_t>(nIndex)); }
    const TYPE& operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
    TYPE* GetData() { return m_items.data(); }
    const TYPE* GetData() const { return m_items.data(); }

    // Grows the array when the index lies beyond its end.
    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement)
    {
        // With 2 elements and index 5 the size becomes 6, and elements 2 to 4 hold default values.
        if (nIndex >= GetSize()) SetSize(nIndex + 1);
        m_items[static_cast<size_t>(nIndex)] = newElement;
    }
    INT_PTR Add(ARG_TYPE newElement)
    {
        m_items.push_back(newElement);
        return GetSize() - 1;
    }
    INT_PTR Append(const CArray& src)
    {
        const INT_PTR old = GetSize();
        m_items.insert(m_items.end(), src.m_items.begin(), src.m_items.end());
        // The index of the first appended element.
        return old;
    }
    void Copy(const CArray& src) { m_items = src.m_items; }
    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1)
    {
        if (nIndex > GetSize()) SetSize(nIndex);
        m_items.insert(m_items.begin() + nIndex, static_cast<size_t>(nCount), newElement);
    }
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1)
    {
        if (nIndex < 0 || nCount <= 0 || nIndex >= GetSize()) return;
        // Trims the count to the tail: 5 elements, index 3 and count 10 remove 2. Comparing with
        // the difference avoids overflow in nIndex + nCount.
        if (nCount > GetSize() - nIndex) nCount = GetSize() - nIndex;
        m_items.erase(m_items.begin() + nIndex, m_items.begin() + nIndex + nCount);
    }

private:
    std::vector<TYPE> m_items;
};

using CByteArray = CArray<BYTE, BYTE>;
