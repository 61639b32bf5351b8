/*
 * Eight threads share a plain total and a scope counter; the lock must keep every increment and
 * the counter must end at zero.
 */
#include "net/PvkLock.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(PvkLock, AutoLockSerialisesWritersAndAutoCounterCountsScopes)
{
    CPvkCriticalSection section;
    volatile LONG running = 0;
    LONG peak = 0;
    long total = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                CPvkAutoCounter count(&running);
                CPvkAutoLock lock(&section);
                ++total;
                // Counted before locking, so waiting threads are included and peak is at least 1.
                if (running > peak) peak = running;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(total, 8 * 20000);
    EXPECT_EQ(running, 0);
    EXPECT_GE(peak, 1);
}
