/*
 * Gives a common-controls image list an owning object. Create and Attach bind a handle through the
 * handle map, Detach and DeleteImageList unbind it, and the remaining calls hand the bound handle
 * straight to the ImageList functions.
 */
#pragma once
// An image list of the common controls; destroyed with the object unless detached.
#include <windows.h>
#include <commctrl.h>

#include "platform/mfc/CHandleMap.h"
#include "platform/mfc/CObject.h"

class CBitmap;
class CDC;

class CImageList : public CObject {
public:
    CImageList() = default;
    ~CImageList() override { DeleteImageList(); }
    // Two objects with one handle would both destroy it, so copying is ruled out.
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    HIMAGELIST m_hImageList = nullptr;
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    operator HIMAGELIST() const { return m_hImageList; }

    using HandleMap = CHandleMap<CImageList, HIMAGELIST, &CImageList::m_hImageList>;
    static CImageList* FromHandle(HIMAGELIST h) { return HandleMap::FromHandle(h); }
    static void DeleteTempMap() { HandleMap::DeleteTemp(); }
    static void FreeTempMap() { HandleMap::FreeTemp(); }

    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    BOOL Attach(HIMAGELIST hImageList);
    HIMAGELIST Detach();
    BOOL DeleteImageList();

    int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
    int Add(CBitmap* pbmImage, CBitmap* pbmMask);
    int Add(CBitmap* pbmImage, COLORREF crMask);
    int Add(HICON hIcon) { return ImageList_AddIcon(m_hImageList, hIcon); }
    // Later images move down by one: after removing 1 from 0..3, the old 2 and 3 are 1 and 2. An
    // index of -1 removes all images.
    BOOL Remove(int nImage) { return ImageList_Remove(m_hImageList, nImage); }
    // The icon is a new one, which the caller must free with DestroyIcon.
    HICON ExtractIcon(int nImage) const { return ImageList_GetIcon(m_hImageList, nImage, ILD_TRANSPARENT); }
    BOOL GetImageInfo(int nImage, IMAGEINFO* pImageInfo) const { return ImageList_GetImageInfo(m_hImageList, nImage, pImageInfo); }
    BOOL GetIconSize(int* cx, int* cy) const { return ImageList_GetIconSize(m_hImageList, cx, cy); }
    COLORREF SetBkColor(COLORREF cr) { return ImageList_SetBkColor(m_hImageList, cr); }
    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) const;
};
