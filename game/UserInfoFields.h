#pragma once
// The texts of the player-details box for one user record: each read-only field by its
// control id.
#include <vector>

#include "platform/mfc/CString.h"
#include "rules/protocol/HallRecords.h"

struct UserInfoField {
    int controlId;
    CString text;
};

std::vector<UserInfoField> FormatUserInfoFields(const UserRecord& user);
