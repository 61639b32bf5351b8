#pragma once
// The files the hall side provides for the client: hbrn.ini in the system folder naming the
// hall program inside the hall's folder, the hall's settings RariVero.ini, and the Share folder
// with portraits and emoticons (copied from the pictures built beside the hall program).
#include <string>

#include "tools/hall/HallOptions.h"

bool WriteHallFiles(const HallOptions& options, std::string& error);
