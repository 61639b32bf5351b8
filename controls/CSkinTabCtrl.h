#pragma once
// The score board's tab strip with the skin's background tiled behind its tabs, so the strip
// matches the current skin. User-interface thread only; the background bitmap stays the skin
// library's.
#include "controls/ISkinBitmaps.h"
#include "platform/tabstrip/CustomTabCtrl.h"

class CSkinTabCtrl : public CCustomTabCtrl {
public:
    // Takes the skin's "OperateBK" (none when the skin has no such bitmap); the pane calls it
    // whenever it loads a skin.
    void LoadSkinBackground(ISkinBitmaps& skin);
    HBITMAP GetSkinBackground() const { return m_hBackground; }

protected:
    // Tiles the background from the strip's top-left corner; black without one.
    void DrawBackground(CDC* pDC, const CRect& client) override;

private:
    HBITMAP m_hBackground = nullptr;
};
