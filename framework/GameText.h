#pragma once
// The framework's records fill their text fields with the shared copier of the network library.
#include "net/PvkTextField.h"
