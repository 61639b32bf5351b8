/*
 * Exercises a picture data object through IDataObject, then the insertion of a bitmap into a live
 * rich edit control. Whether a bitmap was freed is read from its raw handle, as GetObjectType
 * gives 0 once the GDI object is gone. The rich edit tests pass InsertRichEditBitmap either the
 * control's own OLE interface or a FailingRichEditOle wrapped round it, then check the object
 * count, the thrown code and the reference counts. There the bitmap belongs to the call from the
 * moment it is passed, on success and on failure, so those tests do not delete it.
 */
#include "controls/CPictureDataObject.h"
#include "controls/InsertRichEditBitmap.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CRichEditCtrl.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/controls/TestRichEditOle.h"

#include <gtest/gtest.h>

namespace {

// The pixels are left unset: the tests look only at the size and at whether the handle lives.
HBITMAP MakeBitmap(int width, int height)
{
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
    ::ReleaseDC(nullptr, screen);
    return bitmap;
}

// A data object with one reference, as its creator holds it.
IDataObject* MakeDataObject()
{
    IDataObject* pData = nullptr;
    // The new object starts without a reference, so the one QueryInterface adds is the sole one
    // and a single Release brings the count to 0.
    EXPECT_EQ((new CPictureDataObject)->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&pData)), S_OK);
    return pData;
}

TEST(PictureDataObject, HandsOutACopyOfTheBitmapForAnyFormat)
{
    HBITMAP bitmap = MakeBitmap(7, 5);
    IDataObject* pData = MakeDataObject();
    static_cast<CPictureDataObject*>(pData)->SetBitmap(bitmap);
    for (CLIPFORMAT format : {CLIPFORMAT(CF_BITMAP), CLIPFORMAT(CF_TEXT), CLIPFORMAT(CF_ENHMETAFILE)}) {
        // The request names TYMED_HGLOBAL on purpose: the answer is a GDI bitmap whatever medium
        // or format was asked for.
        FORMATETC asked = {format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium = {};
        ASSERT_EQ(pData->GetData(&asked, &medium), S_OK);
        EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_GDI));
        // With no pUnkForRelease, ReleaseStgMedium deletes the bitmap itself, so the handle must
        // differ from the one the data object holds.
        EXPECT_EQ(medium.pUnkForRelease, nullptr);
        EXPECT_NE(medium.hBitmap, bitmap);
        BITMAP info = {};
        ASSERT_TRUE(::GetObjectA(medium.hBitmap, sizeof info, &info));
        EXPECT_EQ(info.bmWidth, 7);
        EXPECT_EQ(info.bmHeight, 5);
        ReleaseStgMedium(&medium);
    }
    EXPECT_EQ(pData->QueryGetData(nullptr), E_NOTIMPL);
    // Starts non-null, so the null check below shows that the failed query cleared it.
    void* pOther = &pOther;
    EXPECT_EQ(pData->QueryInterface(IID_IOleObject, &pOther), E_NOINTERFACE);
    EXPECT_EQ(pOther, nullptr);
    EXPECT_EQ(pData->Release(), 0u);
}

TEST(PictureDataObject, LastReleaseFreesTheBitmapOnlyWhenItOwnsIt)
{
    for (BOOL owned : {TRUE, FALSE}) {
        HBITMAP bitmap = MakeBitmap(4, 4);
        IDataObject* pData = MakeDataObject();
        FORMATETC format = {CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
        STGMEDIUM medium = {};
        medium.tymed = TYMED_GDI;
        medium.hBitmap = bitmap;
        // The last argument decides ownership: TRUE hands the bitmap to the data object, FALSE
        // leaves it with the test.
        ASSERT_EQ(pData->SetData(&format, &medium, owned), S_OK);
        pData->AddRef();
        EXPECT_EQ(pData->Release(), 1u);
        EXPECT_EQ(::GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP)) << "alive while referenced";
        EXPECT_EQ(pData->Release(), 0u);
        EXPECT_EQ(::GetObjectType(bitmap) == 0, owned == TRUE);
        if (!owned) ::DeleteObject(bitmap);
    }
}

class RichEditPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The DLL registers its window classes as it loads, so this comes before the control is
        // created.
        ASSERT_TRUE(::LoadLibraryA("RICHED20.DLL"));
        m_parent = MakeTestWindow("RichEditPictureTestParent", DefWindowProcA, WS_POPUP);
        ASSERT_NE(m_parent, nullptr);
        ASSERT_TRUE(m_edit.Create(WS_CHILD | ES_MULTILINE, CRect(0, 0, 200, 100), CWnd::FromHandle(m_parent), 1401));
        m_edit.SetWindowText("abcd");
        m_ole = m_edit.GetIRichEditOle();
        ASSERT_NE(m_ole, nullptr);
    }
    void TearDown() override
    {
        // TearDown runs even when an assertion in SetUp failed, so the interface may still be null
        // here.
        if (m_ole) m_ole->Release();
        m_edit.DestroyWindow();
        DestroyWindow(m_parent);
    }

    HWND m_parent = nullptr;
    CRichEditCtrl m_edit;
    IRichEditOle* m_ole = nullptr;
};

TEST_F(RichEditPicture, LandsAtTheSelectionAndGivesUpTheBitmap)
{
    HBITMAP bitmap = MakeBitmap(8, 8);
    // An empty selection between "b" and "c", hence the object's position 2 below.
    m_edit.SetSel(2, 2);
    InsertRichEditBitmap(m_ole, bitmap);
    ASSERT_EQ(m_ole->GetObjectCount(), 1);
    REOBJECT object = {};
    // GetObject needs the structure's size filled in first; the flag then keeps it from returning
    // interface pointers that would have to be released.
    object.cbStruct = sizeof object;
    ASSERT_EQ(m_ole->GetObject(0, &object, REO_GETOBJ_NO_INTERFACES), S_OK);
    EXPECT_EQ(object.cp, 2);
    EXPECT_EQ(object.dvaspect, static_cast<DWORD>(DVASPECT_CONTENT));
    EXPECT_EQ(::GetObjectType(bitmap), 0u) << "the picture keeps a copy; the data object freed the original";
}

TEST_F(RichEditPicture, FailureRaisesTheResultAndInsertsNothing)
{
    for (HRESULT failure : {E_ACCESSDENIED, E_OUTOFMEMORY}) {
        FailingRichEditOle ole(m_ole);
        // The two codes pick different steps: access denied fails in GetClientSite, before a site
        // is handed out, and out of memory fails in InsertObject, when the site's reference is
        // already taken.
        if (failure == E_ACCESSDENIED) ole.clientSiteResult = failure;
        else ole.insertResult = failure;
        HBITMAP bitmap = MakeBitmap(8, 8);
        // Stays S_OK if nothing is thrown, which then fails the comparison with the expected code.
        HRESULT raised = S_OK;
        try {
            InsertRichEditBitmap(&ole, bitmap);
        } catch (COleException* e) {
            raised = e->m_sc;
            e->Delete();
        }
        EXPECT_EQ(raised, failure);
        EXPECT_EQ(m_ole->GetObjectCount(), 0);
        EXPECT_EQ(::GetObjectType(bitmap), 0u) << "the bitmap goes with the data object";
        EXPECT_EQ(ole.refs, 1);
        EXPECT_EQ(ole.site.refs, 1) << "site and picture object released";
    }
}

}  // namespace
