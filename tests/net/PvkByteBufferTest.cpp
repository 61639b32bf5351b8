#include "net/PvkByteBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(size_t n, uint8_t first = 0)
{
    std::vector<uint8_t> bytes(n);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

}  // namespace

TEST(PvkByteBuffer, ResetAllocatesOneStepAndGrowthRoundsToSteps)
{
    CPvkByteBuffer buffer;
    EXPECT_EQ(buffer.GetSize(), 0u);
    EXPECT_EQ(buffer.GetCapacity(), 0u);
    buffer.Reset();
    EXPECT_EQ(buffer.GetSize(), 0u);
    EXPECT_EQ(buffer.GetCapacity(), 1024u);

    const auto data = Bytes(1025);
    EXPECT_EQ(buffer.Append(data.data(), 1025), 1025u);
    EXPECT_EQ(buffer.GetCapacity(), 2048u);
    EXPECT_EQ(std::memcmp(buffer.GetData(), data.data(), 1025), 0);

    // The capacity never shrinks, also not when everything is taken out again.
    EXPECT_EQ(buffer.Discard(1025), 1025u);
    EXPECT_EQ(buffer.GetCapacity(), 2048u);
    buffer.Reset();
    EXPECT_EQ(buffer.GetCapacity(), 2048u);
}

TEST(PvkByteBuffer, DiscardAndReadLimits)
{
    struct Case {
        uint32_t held, take, expectTaken, expectLeft;
    };
    // Capacity is 1024 for all of these.
    const Case cases[] = {
        {100, 40, 40, 60},    // part of what is held
        {100, 100, 100, 0},   // exactly what is held
        {100, 500, 100, 0},   // more than held, within the capacity: empties
        {100, 1024, 100, 0},  // the capacity itself is still within the limit
        {100, 1025, 0, 100},  // beyond the capacity: nothing happens
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "held " << c.held << " take " << c.take);
        const auto data = Bytes(c.held);
        CPvkByteBuffer discarded;
        discarded.Append(data.data(), c.held);
        EXPECT_EQ(discarded.Discard(c.take), c.expectTaken);
        EXPECT_EQ(discarded.GetSize(), c.expectLeft);
        if (c.expectLeft) {
            EXPECT_EQ(*discarded.GetData(), data[c.expectTaken]);
        }

        // Read copies no byte beyond those held: the guard bytes past them stay untouched.
        CPvkByteBuffer read;
        read.Append(data.data(), c.held);
        std::vector<uint8_t> out(c.take + 16, 0xEE);
        EXPECT_EQ(read.Read(out.data(), c.take), c.expectTaken);
        EXPECT_EQ(read.GetSize(), c.expectLeft);
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + c.expectTaken, data.begin()));
        EXPECT_TRUE(std::all_of(out.begin() + c.expectTaken, out.end(), [](uint8_t b) { return b == 0xEE; }));
    }
}

TEST(PvkByteBuffer, PrependThenReadGivesThePrependedBytesFirst)
{
    CPvkByteBuffer buffer;
    const auto tail = Bytes(300, 100);
    const auto head = Bytes(24, 1);
    buffer.Append(tail.data(), 300);
    EXPECT_EQ(buffer.Prepend(head.data(), 24), 24u);
    EXPECT_EQ(buffer.GetSize(), 324u);

    uint8_t got[24];
    EXPECT_EQ(buffer.Read(got, 24), 24u);
    EXPECT_EQ(std::memcmp(got, head.data(), 24), 0);
    EXPECT_EQ(std::memcmp(buffer.GetData(), tail.data(), 300), 0);
}

TEST(PvkByteBuffer, GrowthThatOverflows32BitsFailsAndLeavesTheBufferUnchanged)
{
    CPvkByteBuffer buffer;
    const auto data = Bytes(10);
    buffer.Append(data.data(), 10);
    // held + n wraps around in 32 bits
    EXPECT_EQ(buffer.Append(data.data(), UINT32_MAX - 5), 0u);
    EXPECT_EQ(buffer.Prepend(data.data(), UINT32_MAX), 0u);
    // rounding up to the step does not fit in 32 bits
    EXPECT_FALSE(buffer.Reserve(UINT32_MAX - 100));
    EXPECT_EQ(buffer.GetSize(), 10u);
    EXPECT_EQ(buffer.GetCapacity(), 1024u);
    EXPECT_EQ(std::memcmp(buffer.GetData(), data.data(), 10), 0);
}

TEST(PvkByteBuffer, ReserveAndGrowRoundUpAndNeverShrink)
{
    CPvkByteBuffer buffer;
    EXPECT_TRUE(buffer.Reserve(1));
    EXPECT_EQ(buffer.GetCapacity(), 1024u);
    EXPECT_TRUE(buffer.Reserve(3000));
    EXPECT_EQ(buffer.GetCapacity(), 3072u);
    EXPECT_TRUE(buffer.Reserve(10));
    EXPECT_EQ(buffer.GetCapacity(), 3072u);
    EXPECT_TRUE(buffer.Grow(5000));
    EXPECT_EQ(buffer.GetCapacity(), 5120u);

    CPvkByteBuffer other;
    const auto data = Bytes(5);
    other.Append(data.data(), 5);
    other.Swap(buffer);
    EXPECT_EQ(buffer.GetSize(), 5u);
    EXPECT_EQ(other.GetSize(), 0u);
    EXPECT_EQ(other.GetCapacity(), 5120u);
}

TEST(PvkByteBuffer, AFreedLargeBlockIsKeptForTheNextLargeBuffer)
{
    // The largest block that is kept: whatever the other tests left kept is not larger.
    constexpr uint32_t kLargest = 8u << 20;
    constexpr uint32_t kLarge = 2u << 20;
    uint8_t* freed = nullptr;
    {
        CPvkByteBuffer first;
        ASSERT_TRUE(first.Reserve(kLargest));
        freed = first.GetData();
    }
    // A block of the same size taken meanwhile from the heap would have been given the freed one.
    void* other = std::malloc(kLargest);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, freed);
    std::free(other);

    auto second = std::make_unique<CPvkByteBuffer>();
    ASSERT_TRUE(second->Reserve(kLarge));
    EXPECT_EQ(second->GetData(), freed);
    // Its capacity is what was asked, and grows within the block without moving.
    EXPECT_EQ(second->GetCapacity(), kLarge);
    ASSERT_TRUE(second->Reserve(kLargest));
    EXPECT_EQ(second->GetData(), freed);
    EXPECT_EQ(second->GetCapacity(), kLargest);

    // Freed after it, a smaller block does not take the larger one's place.
    auto smaller = std::make_unique<CPvkByteBuffer>();
    ASSERT_TRUE(smaller->Reserve(kLarge));
    EXPECT_NE(smaller->GetData(), freed);
    second.reset();
    smaller.reset();
    auto third = std::make_unique<CPvkByteBuffer>();
    ASSERT_TRUE(third->Reserve(kLarge));
    EXPECT_EQ(third->GetData(), freed);

    // Small blocks and blocks above the bound are never kept.
    {
        CPvkByteBuffer small, huge;
        ASSERT_TRUE(small.Reserve(64u << 10));
        ASSERT_TRUE(huge.Reserve(16u << 20));
    }
    third.reset();
    CPvkByteBuffer fourth;
    ASSERT_TRUE(fourth.Reserve(1u << 20));
    EXPECT_EQ(fourth.GetData(), freed);
}
