/*
 * Keeps the view list and the views' back pointers in step, resets the document and passes changes
 * on to the views.
 */
#include "platform/mfc/CDocument.h"

#include "platform/mfc/CView.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::~CDocument()
{
    // Views that outlive the document no longer point at it.
    for (POSITION p = GetFirstViewPosition(); p;) GetNextView(p)->m_pDocument = nullptr;
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    // Cleared last, so that changes made by a DeleteContents override leave no modified flag
    // behind.
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::AddView(CView* pView)
{
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView)
{
    if (POSITION p = m_viewList.Find(pView)) m_viewList.RemoveAt(p);
    pView->m_pDocument = nullptr;
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    for (POSITION p = GetFirstViewPosition(); p;) {
        // This moves p on before OnUpdate runs.
        CView* pView = GetNextView(p);
        if (pView != pSender) pView->OnUpdate(pSender, lHint, pHint);
    }
}
