#pragma once
// The texts of the server's reply codes (three tables) and the reply time-out of each request.
#include <cstdint>

#include "platform/mfc/afx.h"

// The general table: sets text and returns true for its codes, leaves text alone otherwise.
bool LookupGeneralReplyText(uint32_t code, CString& text);
// The safe-box table: every code not listed gives "操作失败！".
void LookupSafeBoxReplyText(uint32_t code, CString& text);
// The account table: sets text and returns true for its codes, leaves text alone otherwise.
bool LookupAccountReplyText(uint32_t code, CString& text);

// Seconds to wait for the reply to a request.
int GetDefaultReplyTimeout(uint32_t requestId);
