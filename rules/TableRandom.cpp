/*
 * Draws dice, indexes and permutations from one generator, so an equal seed and call order repeat
 * the same results.
 */
#include "rules/TableRandom.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <numeric>

int CTableRandom::RandomBelow(int n)
{
    if (n <= 0) return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(m_generator);
}

void CTableRandom::RollTwoDice(int& first, int& second)
{
    first = RandomBelow(6) + 1;
    second = RandomBelow(6) + 1;
}

std::vector<int> CTableRandom::MakeRandomPermutation(int n)
{
    // A negative n would otherwise turn into a huge unsigned size.
    std::vector<int> order(std::max(n, 0));
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), m_generator);
    return order;
}

uint32_t MakeTableSeed()
{
    // Shared by all calls: on an equal clock reading the seeds still differ, as the odd multiplier
    // maps distinct counts to distinct products.
    static std::atomic<uint32_t> counter{0};
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<uint32_t>(now.QuadPart) ^
           (static_cast<uint32_t>(now.QuadPart >> 32) * 2654435761u) ^ GetTickCount() ^
           (++counter * 40503u);
}
