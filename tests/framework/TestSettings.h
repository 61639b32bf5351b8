#pragma once
// Test configuration: the shared test key and scratch settings files.
#include <windows.h>

#include <string>

#include "tests/TestKey.h"

// A fresh path in the temporary directory for a settings file of one test.
std::string ScratchIniPath(const char* name);
// The client's folder: build\tests\framework_tests.exe runs beside build\bin\.
std::string BinDir();
