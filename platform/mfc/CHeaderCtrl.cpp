/*
 * Routes a reflected WM_DRAWITEM to the header's own DrawItem.
 */
#include "platform/mfc/CHeaderCtrl.h"

BEGIN_MESSAGE_MAP(CHeaderCtrl, CWnd)
    ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()
