/*
 * Answers layout queries with the stored default size, ignoring stretch and orientation.
 */
#include "platform/mfc/CControlBar.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

CSize CControlBar::CalcFixedLayout(BOOL, BOOL)
{
    return m_sizeDefault;
}
