/*
 * Routes a reflected WM_DRAWITEM to the virtual DrawItem, so derived buttons just override it.
 */
#include "platform/mfc/CButton.h"

BEGIN_MESSAGE_MAP(CButton, CWnd)
    ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()
