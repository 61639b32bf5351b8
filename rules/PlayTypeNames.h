#pragma once
// The names of the combination kinds shown in the combination menu.
#include <cstdint>

// Copies the GBK name of the CT_ bit into out (size bytes, always NUL-terminated, never
// splitting a character). CT_SINGLE, CT_FOUR_PLUS and unknown values have no name: out is left
// as it was. Answers whether a name was written.
bool GetPlayTypeName(char* out, int size, uint32_t type);
// The CT_ bit of a name the menu shows, compared byte for byte; 0 for any other text.
uint32_t GetPlayTypeByName(const char* text);
