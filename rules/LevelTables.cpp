/*
 * Rates players by score and evaluates small per-chair arrays. A score is matched against
 * thresholds multiplied by a scale, and the level found indexes a parallel table of values. Where
 * a group is rated, its smallest score decides.
 */
#include "rules/LevelTables.h"

#include "net/PvkUtil.h"

#include <algorithm>
#include <climits>

namespace {

const int kThresholds[LEVEL_COUNT] = {0,    10,   30,    60,    100,   200,   400,
                                      640,  920,  1240,  2140,  4640,  7390,  10390,
                                      13640, 20640, 35640, 51640, 68640, 86640};
const int kValues[LEVEL_COUNT] = {1,  2,  3,  4,  5,  10, 12,  14,  16,  18,
                                  50, 55, 60, 65, 70, 150, 160, 170, 180, 190};

int Smallest(const int* values, int n)
{
    return n > 0 ? *std::min_element(values, values + n) : 0;
}

}  // namespace

int GetLevelIndex(int value, int scale)
{
    if (value <= 0) return 0;
    int level = 0;
    // With scale 10 and value 650, threshold 60 still fits (600) and 100 does not, giving level 3.
    // The 64-bit product matters because 86640 × scale leaves the int range from scale 24787 on.
    for (int i = 0; i < LEVEL_COUNT; ++i)
        if (static_cast<long long>(kThresholds[i]) * scale <= value) level = i;
    return level;
}

int LookupLevelValue(const int* values, int n, int scale)
{
    return kValues[GetLevelIndex(Smallest(values, n), scale)];
}

int GetDepositValue(const int* values, int a, int n)
{
    int exponent = 0;  // floor(log2(max(m, 100) / 100))
    // For a smallest value of 450 the ratio goes 4, 2, 1, so the exponent is 2; with a = 25 the
    // result is 4 × 3 = 12.
    for (int ratio = std::max(Smallest(values, n), 100) / 100; ratio >= 2; ratio /= 2) ++exponent;
    const long long value = static_cast<long long>(PvkPow2(exponent)) * (a / 10 + 1);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

bool AllHaveBits(const uint32_t* words, int n, uint32_t bits)
{
    // An empty list gives true here but false in AnyHasBits.
    return std::all_of(words, words + n, [bits](uint32_t w) { return (w & bits) == bits; });
}

bool AnyHasBits(const uint32_t* words, int n, uint32_t bits)
{
    return std::any_of(words, words + n, [bits](uint32_t w) { return (w & bits) == bits; });
}

bool GetElapsedTime(uint32_t start, uint32_t now, int& seconds, int& minutes, int cap)
{
    if (start == 0) {
        seconds = minutes = 0;
        return false;
    }
    // The unsigned difference stays right when the tick counter wraps once.
    seconds = static_cast<int>((now - start) / 1000);
    if (seconds > cap) seconds = 0;
    minutes = seconds / 60;
    return true;
}
