#pragma once
// Which combination a throw of mine is sent as, and the readings the chooser offers.
#include <cstdint>
#include <vector>

#include "rules/CardTypes.h"

// Following a play, the type sent is the table's unless the cards are a bomb; a triple (a
// leader's whole last hand) is answered by a triple with two more.
uint32_t GetSentThrowType(uint32_t classified, bool newRound, uint32_t tableType);
// The readings of a selection (36 slots) when leading, without the triple forms, in menu order.
std::vector<uint32_t> ListChooserTypes(const CardId* selection);
