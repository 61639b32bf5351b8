/*
 * Creates form views from dialog templates, once inside a frame and once on a template that fails.
 * In the first case the creation context names the view class and document, the frame makes the
 * view, and InitialUpdateFrame leads to the binding of the controls; the test then changes sizes
 * and watches the scroll bars. In the second the form lives in static storage through its own
 * operator new and delete, so its bytes can still be examined after the view has deleted itself.
 */
#include "platform/mfc/afxwin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tests/mfc/MfcTestRes.h"

namespace {

class CTestDoc : public CDocument {
    DECLARE_DYNCREATE(CTestDoc)
};
IMPLEMENT_DYNCREATE(CTestDoc, CDocument)

class CTestForm : public CFormView {
    // Gives the class the runtime information and default creation that RUNTIME_CLASS in the
    // creation context relies on.
    DECLARE_DYNCREATE(CTestForm)
public:
    CTestForm() : CFormView(IDD_TEST_FORM) {}
    CWnd m_custom;
    CRichEditCtrl m_rich;
    int initialUpdates = 0;
    HWND customAtUpdate = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Control(pDX, IDC_TEST_CUSTOM, m_custom);
        DDX_Control(pDX, IDC_TEST_RICHEDIT, m_rich);
    }
    void OnInitialUpdate() override
    {
        // Binds the controls through DoDataExchange, so m_custom has its handle only after this
        // call.
        CFormView::OnInitialUpdate();
        SetScrollSizes(MM_TEXT, CSize(0, 0));  // the pane never scrolls
        customAtUpdate = m_custom.m_hWnd;
        ++initialUpdates;
    }
};
IMPLEMENT_DYNCREATE(CTestForm, CFormView)

// A form on a template that cannot be made. Its storage is kept after the view deletes itself,
// filled with a mark, so that a later write into the deleted view shows.
class CBrokenForm : public CFormView {
public:
    CBrokenForm() : CFormView(IDD_TEST_FORM_BROKEN) {}
    static void* operator new(std::size_t size)
    {
        EXPECT_LE(size, sizeof storage);
        deleted = false;
        return storage;
    }
    static void operator delete(void* p, std::size_t size)
    {
        // The destructors have finished by now, so the mark covers the whole object and nothing
        // should write here again.
        memset(p, kMark, size);
        used = size;
        deleted = true;
    }
    static constexpr unsigned char kMark = 0xAB;
    alignas(16) static inline unsigned char storage[4096];
    static inline std::size_t used = 0;
    static inline bool deleted = false;
};

}  // namespace

TEST(FormView, MadeFromATemplateWithCustomClassesAndBoundAtTheInitialUpdate)
{
    // The template names this class for one of its controls, and a dialog cannot be created while
    // a control's class is unregistered.
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ZelkTestCustom";
    RegisterClassA(&wc);
    // Loading the library registers the RICHEDIT window class, which also has to exist before the
    // form is made.
    ASSERT_NE(LoadLibraryA("riched32.dll"), nullptr);

    CTestDoc doc;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CTestForm);
    context.m_pCurrentDoc = &doc;
    auto* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->LoadFrame(IDR_TEST_FRAME, WS_OVERLAPPEDWINDOW, nullptr, &context));
    pFrame->InitialUpdateFrame(&doc, TRUE);

    auto* pForm = dynamic_cast<CTestForm*>(pFrame->GetActiveView());
    ASSERT_NE(pForm, nullptr);
    EXPECT_EQ(pForm->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
    EXPECT_EQ(pForm->GetDocument(), &doc);
    EXPECT_EQ(pForm->initialUpdates, 1);
    EXPECT_EQ(pForm->customAtUpdate, GetDlgItem(pForm->m_hWnd, IDC_TEST_CUSTOM));
    char className[32] = {};
    GetClassNameA(pForm->m_rich.m_hWnd, className, sizeof className);
    EXPECT_STRCASEEQ(className, "RICHEDIT");
    pForm->m_rich.SetWindowText("rich");
    EXPECT_EQ(pForm->m_rich.GetTextLength(), 4);
    EXPECT_NE(GetDlgItem(pForm->m_hWnd, IDC_TEST_EDIT), nullptr);

    // Smaller than the template, and still no scroll bars.
    pFrame->MoveWindow(0, 0, 150, 100);
    EXPECT_EQ(pForm->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
    // 1000 by 1000 cannot fit in a frame of 150 by 100, so the vertical bar must appear and a page
    // down must move the position.
    pForm->SetScrollSizes(MM_TEXT, CSize(1000, 1000));
    EXPECT_NE(pForm->GetStyle() & WS_VSCROLL, 0u);
    pForm->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_GT(pForm->GetScrollPosition().y, 0);
    pForm->SetScrollSizes(MM_TEXT, CSize(0, 0));
    EXPECT_EQ(pForm->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);

    pFrame->DestroyWindow();
    // The destroyed view has taken itself off the document's list, which matters as the document
    // is a local that outlives it.
    EXPECT_EQ(doc.GetFirstViewPosition(), nullptr);
}

TEST(FormView, AFailedTemplateDeletesTheViewAndLeavesItsMemoryAlone)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
    CCreateContext context;
    auto* pForm = new CBrokenForm;
    // From here pForm may dangle, so what follows looks only at the static members and the parent.
    EXPECT_FALSE(pForm->Create(nullptr, nullptr, AFX_WS_DEFAULT_VIEW, CRect(0, 0, 100, 50), &parent,
                               AFX_IDW_PANE_FIRST, &context));
    ASSERT_TRUE(CBrokenForm::deleted);  // its window went, and with it the view
    const unsigned char* begin = CBrokenForm::storage;
    // Only the first used bytes carry the mark; a single one that differs means a write after the
    // delete.
    EXPECT_TRUE(std::all_of(begin, begin + CBrokenForm::used, [](unsigned char b) { return b == CBrokenForm::kMark; }));
    EXPECT_EQ(GetDlgItem(parent.m_hWnd, AFX_IDW_PANE_FIRST), nullptr);
}
