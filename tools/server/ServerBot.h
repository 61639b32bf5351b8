#pragma once
// The play of a bot seat: the lowest single, pair, run or bomb of its hand that the engine's
// checks accept against the table, or the automatic lead when it leads and finds none.
#include "rules/ZelkTableModel.h"

// Fills cards (64 slots) and type with the bot's throw; false when the bot passes.
bool FindBotThrow(const CZelkTableModel& table, int chair, CardId* cards, uint32_t& type);
