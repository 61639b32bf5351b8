#pragma once
// The notification ids live with the wire records shared by the server and the client.
#include "rules/protocol/GameNotifications.h"
