/*
 * Builds a document with its frame and view from runtime classes. OpenDocumentFile makes the
 * document first, then the frame, whose creation makes the view through the CCreateContext; after
 * that it resets the document and runs the initial update. CSingleDocTemplate keeps the document
 * it made, reuses it on later calls and deletes it in its destructor.
 */
#include "platform/mfc/CDocTemplate.h"

#include "platform/mfc/CCreateContext.h"
#include "platform/mfc/CDocument.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CView.h"
#include "platform/mfc/CWinApp.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass,
                           CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
}

CDocument* CDocTemplate::CreateNewDocument()
{
    // This check makes the cast below valid; CreateObject may still give null.
    if (!m_pDocClass || !m_pDocClass->IsDerivedFrom(RUNTIME_CLASS(CDocument))) return nullptr;
    auto* pDoc = static_cast<CDocument*>(m_pDocClass->CreateObject());
    if (pDoc) pDoc->m_pDocTemplate = this;
    return pDoc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther)
{
    if (!m_pFrameClass || !m_pFrameClass->IsDerivedFrom(RUNTIME_CLASS(CFrameWnd))) return nullptr;
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    auto* pFrame = static_cast<CFrameWnd*>(m_pFrameClass->CreateObject());
    if (!pFrame) return nullptr;
    // A frame whose window failed has deleted itself (PostNcDestroy).
    return pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context) ? pFrame : nullptr;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible)
{
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    delete m_pOnlyDoc;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible)
{
    if (lpszPathName) return nullptr;
    // Reuse only resets the data: it makes no frame and runs no initial update.
    if (m_pOnlyDoc) return m_pOnlyDoc->OnNewDocument() ? m_pOnlyDoc : nullptr;  // the one document again

    CDocument* pDoc = CreateNewDocument();
    if (!pDoc) return nullptr;
    CFrameWnd* pFrame = CreateNewFrame(pDoc, nullptr);
    if (!pFrame) {
        // m_pOnlyDoc is not set yet, so nothing else would free the document.
        delete pDoc;
        return nullptr;
    }
    // From here on the template's destructor frees the document.
    m_pOnlyDoc = pDoc;
    if (!pDoc->OnNewDocument()) {
        pFrame->DestroyWindow();
        return nullptr;
    }
    // The main window is known before any view's initial update.
    CWinThread* pThread = AfxGetThread();
    // InitialUpdateFrame compares the frame with m_pMainWnd to decide on the program's show
    // command, so this has to come first.
    if (pThread && !pThread->m_pMainWnd) pThread->m_pMainWnd = pFrame;
    InitialUpdateFrame(pFrame, pDoc, bMakeVisible);
    return pDoc;
}
