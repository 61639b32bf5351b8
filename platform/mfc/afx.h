#pragma once
// The core of our class layer: what code without windows needs (texts, runtime classes,
// geometry, collections, file search).
#include <windows.h>

#include "platform/mfc/CArray.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CFileFind.h"
#include "platform/mfc/CList.h"
#include "platform/mfc/CMap.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CRect.h"
#include "platform/mfc/CStdioFile.h"
#include "platform/mfc/CString.h"
