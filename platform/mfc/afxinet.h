#pragma once
// Internet files of the class layer.
#include "platform/mfc/CInternetSession.h"
