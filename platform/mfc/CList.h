/*
 * Keeps elements in separately allocated nodes linked both ways, with null links at the two ends.
 * Insertions all go through InsertNode and removals through RemoveAt, so the links, the end
 * pointers and the count change only there. A POSITION is the node's own address seen through an
 * empty base type, which makes stepping and removal at a known position independent of the list's
 * length.
 */
#pragma once
// A doubly linked list of TYPE with the original's POSITION walking: a position names one node
// and stays valid until that node is removed.
#include <windows.h>

#include "platform/mfc/CString.h"

// Being an empty base, it lets callers hold a node's address without seeing the private node type;
// CMap's entries derive from it as well.
struct __POSITION {};
using POSITION = __POSITION*;

// TYPE is what a node stores, ARG_TYPE how values are passed in. CStringList, for one, stores
// CString but takes const char*, so TYPE must be constructible from, assignable from and
// comparable with ARG_TYPE.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CList {
public:
    // nBlockSize is the original's allocation step; nodes are allocated one by one here.
    explicit CList(INT_PTR nBlockSize = 10) { (void)nBlockSize; }
    ~CList() { RemoveAll(); }
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // The head and tail getters, like RemoveHead and RemoveTail, need a list that is not empty.
    TYPE& GetHead() { return m_pHead->data; }
    const TYPE& GetHead() const { return m_pHead->data; }
    TYPE& GetTail() { return m_pTail->data; }
    const TYPE& GetTail() const { return m_pTail->data; }

    POSITION AddHead(ARG_TYPE newElement) { return InsertNode(nullptr, m_pHead, newElement); }
    POSITION AddTail(ARG_TYPE newElement) { return InsertNode(m_pTail, nullptr, newElement); }
    void AddTail(const CList& other)
    {
        for (Node* n = other.m_pHead; n; n = n->pNext) AddTail(n->data);
    }
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement)
    {
        // A null position means the front here and the back in InsertAfter.
        if (!position) return AddHead(newElement);
        Node* n = ToNode(position);
        return InsertNode(n->pPrev, n, newElement);
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement)
    {
        if (!position) return AddTail(newElement);
        Node* n = ToNode(position);
        return InsertNode(n, n->pNext, newElement);
    }
    TYPE RemoveHead()
    {
        // Copied out first, because RemoveAt deletes the node that holds it.
        TYPE value = m_pHead->data;
        RemoveAt(ToPosition(m_pHead));
        return value;
    }
    TYPE RemoveTail()
    {
        TYPE value = m_pTail->data;
        RemoveAt(ToPosition(m_pTail));
        return value;
    }
    void RemoveAt(POSITION position)
    {
        // A missing neighbour means the node is at an end, so the list's own end pointer is
        // changed instead. Removing the only node sets both ends to null.
        Node* n = ToNode(position);
        (n->pPrev ? n->pPrev->pNext : m_pHead) = n->pNext;
        (n->pNext ? n->pNext->pPrev : m_pTail) = n->pPrev;
        // The position dies with the node: to remove while walking, keep the old position, step on
        // with GetNext, then remove the old one.
        delete n;
        --m_nCount;
    }
    void RemoveAll()
    {
        while (m_pHead) RemoveAt(ToPosition(m_pHead));
    }

    POSITION GetHeadPosition() const { return ToPosition(m_pHead); }
    POSITION GetTailPosition() const { return ToPosition(m_pTail); }
    // The element at the position; the position moves on to the next (or previous) node.
    TYPE& GetNext(POSITION& rPosition)
    {
        // The position must not be null on entry; it becomes null after the last node, which ends
        // the usual loop.
        Node* n = ToNode(rPosition);
        rPosition = ToPosition(n->pNext);
        return n->data;
    }
    // The cast is sound because the other overload changes only the caller's position, not the
    // list.
    const TYPE& GetNext(POSITION& rPosition) const { return const_cast<CList*>(this)->GetNext(rPosition); }
    TYPE& GetPrev(POSITION& rPosition)
    {
        Node* n = ToNode(rPosition);
        rPosition = ToPosition(n->pPrev);
        return n->data;
    }
    TYPE& GetAt(POSITION position) { return ToNode(position)->data; }
    const TYPE& GetAt(POSITION position) const { return ToNode(position)->data; }
    void SetAt(POSITION position, ARG_TYPE newElement) { ToNode(position)->data = newElement; }
    // The first node at or after startAfter's next that holds the value, or null.
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const
    {
        // Passing the last hit back in continues the search: in 5, 7, 5, looking for 5 finds the
        // first node, then the third, then null.
        for (Node* n = startAfter ? ToNode(startAfter)->pNext : m_pHead; n; n = n->pNext) {
            if (n->data == searchValue) return ToPosition(n);
        }
        return nullptr;
    }
    POSITION FindIndex(INT_PTR nIndex) const
    {
        // Indexes count from 0 and are reached by stepping from the head, so index 2 takes two
        // steps.
        if (nIndex < 0 || nIndex >= m_nCount) return nullptr;
        Node* n = m_pHead;
        while (nIndex--) n = n->pNext;
        return ToPosition(n);
    }

private:
    struct Node : __POSITION {
        Node* pNext;
        Node* pPrev;
        TYPE data;
        Node(Node* prev, Node* next, ARG_TYPE value) : pNext(next), pPrev(prev), data(value) {}
    };
    // Unchecked: the position must come from a list of this same type.
    static Node* ToNode(POSITION position) { return static_cast<Node*>(position); }
    static POSITION ToPosition(Node* n) { return n; }

    POSITION InsertNode(Node* prev, Node* next, ARG_TYPE value)
    {
        // The node gets its own links first, then its neighbours or the end pointers are turned to
        // it. In an empty list both neighbours are null, so it becomes head and tail at once.
        Node* n = new Node(prev, next, value);
        (prev ? prev->pNext : m_pHead) = n;
        (next ? next->pPrev : m_pTail) = n;
        ++m_nCount;
        return ToPosition(n);
    }

    Node* m_pHead = nullptr;
    Node* m_pTail = nullptr;
    INT_PTR m_nCount = 0;
};

using CPtrList = CList<void*, void*>;
using CStringList = CList<CString, const char*>;
