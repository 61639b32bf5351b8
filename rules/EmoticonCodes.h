#pragma once
// The emoticon codes the rules library knows (the chat's markup writes them after '#').
#include <array>

inline constexpr std::array<const char*, 11> EMOTICON_CODES = {
    "#电话", "#便便", "#beated", "#cool", "#cry", "#embarrassed",
    "#en", "#hurt", "#innocent", "#loser", "#sexy",
};
