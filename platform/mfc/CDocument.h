/*
 * Holds a title, a modified flag, the attached views and the template that made the document.
 * AddView and RemoveView change the list and the view's m_pDocument together, and UpdateAllViews
 * walks that list.
 */
#pragma once
// A document: the data behind the views that show it. Commands its views do not handle come
// here next.
#include "platform/mfc/CCmdTarget.h"
#include "platform/mfc/CList.h"
#include "platform/mfc/CString.h"

class CDocTemplate;
class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
public:
    ~CDocument() override;

    virtual BOOL OnNewDocument();
    // OnNewDocument calls this; a single-document template reuses the object, so an override must
    // restore the empty state.
    virtual void DeleteContents() {}
    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }
    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCSTR lpszTitle) { m_strTitle = lpszTitle; }
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    void AddView(CView* pView);
    void RemoveView(CView* pView);
    POSITION GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }
    // Moves rPosition to the following view, or to null after the last.
    CView* GetNextView(POSITION& rPosition) const { return static_cast<CView*>(m_viewList.GetNext(rPosition)); }
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

protected:
    CString m_strTitle;
    BOOL m_bModified = FALSE;
    CDocTemplate* m_pDocTemplate = nullptr;
    // Not owned: the destructor clears the views' back pointers but deletes none.
    CPtrList m_viewList;
    friend class CDocTemplate;
};
