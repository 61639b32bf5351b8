/*
 * Maps reflected owner-draw messages to the static control's own handler.
 */
#include "platform/mfc/CStatic.h"

BEGIN_MESSAGE_MAP(CStatic, CWnd)
    ON_WM_DRAWITEM_REFLECT()
END_MESSAGE_MAP()
