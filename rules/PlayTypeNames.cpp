/*
 * Maps play type bits to display names and back through one table. Both directions scan it and
 * take the first match. The way back is narrower: a pair has a name, but that name maps to 0
 * because its entry is not in the menu.
 */
#include "rules/PlayTypeNames.h"

#include "rules/CardTypes.h"
#include "net/PvkTextField.h"

#include <cstring>

namespace {

struct PlayTypeName {
    uint32_t Type;
    const char* Name;
    bool InMenu;  // the chooser shows it, so it maps back from its name
};

const PlayTypeName kNames[] = {
    {CT_STRAIGHT, "顺子", true},
    {CT_PAIR, "对子", false},
    {CT_TRIPLE, "三同张", false},
    {CT_PAIR_RUN, "连对", true},
    {CT_AIRPLANE, "飞机", true},
    {CT_BOMB, "炸弹", true},
    {CT_JOKER_BOMB, "王炸", false},
    {CT_AIRPLANE_WINGS, "飞机带翅膀", true},
    {CT_FOUR_WITH_TWO, "四带二", true},
    {CT_TRIPLE_WITH_ONE, "三带一", false},
    {CT_TRIPLE_WITH_PAIR, "三带二", true},
};

}  // namespace

bool GetPlayTypeName(char* out, int size, uint32_t type)
{
    for (const auto& entry : kNames) {
        // Compares the whole word, so a value with two type bits set has no name.
        if (entry.Type != type) continue;
        if (size <= 0) return false;
        CopyTextToField(out, size, entry.Name);
        return true;
    }
    return false;
}

uint32_t GetPlayTypeByName(const char* text)
{
    if (text == nullptr) return 0;
    // The text must use the same encoding as the literals above, since the bytes are compared.
    for (const auto& entry : kNames)
        if (entry.InMenu && std::strcmp(entry.Name, text) == 0) return entry.Type;
    return 0;
}
