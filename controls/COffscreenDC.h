#pragma once
// A device context that draws into a bitmap of one rectangle of a target and copies it there in
// one block when it goes, so a drawing shows at once without flicker. Callers use the target's
// coordinates. On a printer it draws directly into the target. For one scope of one thread.
#include "platform/mfc/afxwin.h"

class COffscreenDC : public CDC {
public:
    COffscreenDC(CDC* pTarget, const CRect& rect);
    ~COffscreenDC() override;
    COffscreenDC(const COffscreenDC&) = delete;
    COffscreenDC& operator=(const COffscreenDC&) = delete;

private:
    CDC* m_pTarget;
    CRect m_rect;
    CBitmap m_bitmap;
    HGDIOBJ m_hOldBitmap = nullptr;
    bool m_bOffscreen = false;
};
