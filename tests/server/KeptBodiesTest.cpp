/*
 * Checks that the store returns the newest body for each id and drops the oldest ids once their
 * number or their total bytes pass a bound.
 */
#include "tools/server/KeptBodies.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> Bytes(size_t size, uint8_t fill)
{
    return std::vector<uint8_t>(size, fill);
}

}  // namespace

TEST(KeptBodies, TheLastBodyOfEachIdIsKept)
{
    CKeptBodies kept;
    kept.Keep(5, Bytes(3, 1));
    kept.Keep(6, Bytes(2, 2));
    kept.Keep(5, Bytes(4, 3));
    ASSERT_NE(kept.Find(5), nullptr);
    EXPECT_EQ(*kept.Find(5), Bytes(4, 3));
    EXPECT_EQ(*kept.Find(6), Bytes(2, 2));
    EXPECT_EQ(kept.Find(7), nullptr);
    // The second body for id 5 replaces the first in the total as well: 4 + 2 bytes, not 9.
    EXPECT_EQ(kept.GetBytes(), 6u);
}

TEST(KeptBodies, ManyIdsAndLargeBodiesStayWithinTheBound)
{
    CKeptBodies kept;
    for (uint32_t id = 0; id < 10 * KEPT_BODY_IDS; ++id) kept.Keep(id, Bytes(100, static_cast<uint8_t>(id)));
    EXPECT_EQ(kept.GetBytes(), KEPT_BODY_IDS * 100);
    // The most recent ids stay; the older ones made room.
    EXPECT_EQ(kept.Find(9 * KEPT_BODY_IDS - 1), nullptr);
    ASSERT_NE(kept.Find(9 * KEPT_BODY_IDS), nullptr);
    EXPECT_EQ(*kept.Find(9 * KEPT_BODY_IDS), Bytes(100, static_cast<uint8_t>(9 * KEPT_BODY_IDS)));

    // Three bodies of a third each fit within the bound and a fourth does not, so only ids 17 to
    // 19 remain of the twenty.
    for (uint32_t id = 0; id < 20; ++id) kept.Keep(id, Bytes(KEPT_BODY_BYTES / 3, 1));
    EXPECT_LE(kept.GetBytes(), KEPT_BODY_BYTES);
    for (uint32_t id : {17u, 18u, 19u}) EXPECT_NE(kept.Find(id), nullptr) << id;
    EXPECT_EQ(kept.Find(16), nullptr);

    // One body over the whole bound is kept alone, so the hook can still show it.
    kept.Keep(99, Bytes(KEPT_BODY_BYTES + 1, 9));
    EXPECT_EQ(kept.GetBytes(), KEPT_BODY_BYTES + 1);
    EXPECT_EQ(kept.Find(19), nullptr);
    ASSERT_NE(kept.Find(99), nullptr);
}
