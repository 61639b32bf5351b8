#include "tools/server/RelayBudget.h"

#include <gtest/gtest.h>

TEST(RelayBudget, ASecondsWorthGoesAtOnceAndDebtIsWaitedOff)
{
    const struct {
        uint32_t spent;   // at 10000 bytes a second, a second's worth in hand
        DWORD leastMs;    // the wait that follows, within the time the test takes
        DWORD mostMs;
    } cases[] = {{0, 0, 0}, {10000, 0, 0}, {10001, 0, 1}, {15000, 400, 500}, {40000, 2900, 3000}};
    for (const auto& c : cases) {
        CRelayBudget budget(10000);
        budget.Spend(c.spent);
        const DWORD waitMs = budget.GetWaitMs();
        EXPECT_GE(waitMs, c.leastMs) << c.spent;
        EXPECT_LE(waitMs, c.mostMs) << c.spent;
    }
    // Spending goes on from where the balance stands: two halves make one whole.
    CRelayBudget budget(10000);
    budget.Spend(10000);
    budget.Spend(5000);
    EXPECT_GE(budget.GetWaitMs(), 400u);
}
