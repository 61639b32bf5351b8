#pragma once
// The whole class layer: application, threads, windows, dialogs, GDI, menus and controls.
#include "platform/mfc/afx.h"

#include "platform/mfc/CCmdTarget.h"
#include "platform/mfc/CControlBar.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CDialogBar.h"
#include "platform/mfc/CFrameWnd.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CImageList.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CWaitCursor.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CWinThread.h"
#include "platform/mfc/CWnd.h"
#include "platform/mfc/DDX.h"
