#pragma once
// The header of a column list. Items marked owner-drawn (HDF_OWNERDRAW) are drawn here on the
// button face, one line, with an ellipsis when the text does not fit; the others keep the
// system's drawing. User-interface thread only.
#include "platform/mfc/CHeaderCtrl.h"

class CListHeaderCtrl : public CHeaderCtrl {
public:
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
};
