/*
 * Picks the type bits a throw is sent with and lists a selection's readings. Neither function
 * keeps state, so the caller passes in the round and table type.
 */
#include "game/ThrowTypes.h"

#include "rules/ZelkTableModel.h"

uint32_t GetSentThrowType(uint32_t classified, bool newRound, uint32_t tableType)
{
    if (newRound || (classified & (CT_JOKER_BOMB | CT_BOMB))) return classified;
    if (tableType & (CT_TRIPLE | CT_TRIPLE_WITH_ONE)) return CT_TRIPLE_WITH_PAIR;
    return tableType;
}

std::vector<uint32_t> ListChooserTypes(const CardId* selection)
{
    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);
    std::vector<uint32_t> types;
    engine.ListPlayTypes(HAND_SLOTS, selection, types, false);
    return types;
}
