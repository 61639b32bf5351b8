#pragma once
// The request records live with the wire records shared by the server and the client.
#include "rules/protocol/GameRequests.h"
