// The layer's state per thread.
#include "platform/mfc/AfxThreadState.h"

AFX_THREAD_STATE& AfxGetThreadState()
{
    static thread_local AFX_THREAD_STATE state;
    return state;
}
