/*
 * Checks that the document, frame and view classes fit together as a single document template
 * needs. The template makes the document from its runtime class, and a plain frame then makes the
 * view from a context naming the view class and that document. Destroying the frame must also take
 * the view off the document's list, after which the test deletes the document.
 */
#include "framework/GameDoc.h"
#include "framework/GameView.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/mfc/afxwin.h"

TEST(GameDocView, SatisfyTheSingleDocumentTemplate)
{
    EXPECT_STREQ(RUNTIME_CLASS(CGameDoc)->m_lpszClassName, "CGameDoc");
    EXPECT_STREQ(RUNTIME_CLASS(CGameView)->m_lpszClassName, "CGameView");
    CSingleDocTemplate docTemplate(0, RUNTIME_CLASS(CGameDoc), RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(CGameView));
    CDocument* pDoc = docTemplate.CreateNewDocument();
    ASSERT_NE(pDoc, nullptr);
    EXPECT_TRUE(pDoc->IsKindOf(RUNTIME_CLASS(CGameDoc)));
    // Set first, so the later check shows OnNewDocument clearing the flag.
    pDoc->SetModifiedFlag(TRUE);
    EXPECT_TRUE(pDoc->OnNewDocument());
    EXPECT_FALSE(pDoc->IsModified());

    // The frame makes one view of the class for the document, with the view class's window class.
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CGameView);
    context.m_pCurrentDoc = pDoc;
    auto* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "game", WS_OVERLAPPEDWINDOW, CFrameWnd::rectDefault, nullptr, nullptr, 0,
                               &context));
    CWnd* pView = pFrame->GetDlgItem(AFX_IDW_PANE_FIRST);
    ASSERT_NE(pView, nullptr);
    ASSERT_NE(dynamic_cast<CGameView*>(pView), nullptr);
    EXPECT_EQ(static_cast<CGameView*>(pView)->GetDocument(), pDoc);
    EXPECT_NE(pView->GetExStyle() & WS_EX_CLIENTEDGE, 0u);
    pFrame->DestroyWindow();
    EXPECT_EQ(pDoc->GetFirstViewPosition(), nullptr);
    delete pDoc;
}
