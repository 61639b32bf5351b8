#pragma once
// The core of our class layer: what code without windows needs (texts).
#include <windows.h>

#include "platform/mfc/CString.h"
