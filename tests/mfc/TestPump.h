#pragma once
// The window tests' pump lives in tests/support/Pump.h; this path stays for existing includes.
#include "tests/support/Pump.h"
