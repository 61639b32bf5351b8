#include "net/PvkCrc32.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(PvkCrc32, CheckValueAndContinuation)
{
    // The ISO 3309 check value of "123456789", as python3 -c 'import zlib; print(hex(zlib.crc32(b"123456789")))'.
    const char* text = "123456789";
    EXPECT_EQ(CPvkCrc32::Compute(text, 9), 0xcbf43926u);
    EXPECT_EQ(CPvkCrc32::Update(CPvkCrc32::Update(0, text, 4), text + 4, 5), 0xcbf43926u);
    EXPECT_EQ(CPvkCrc32::Compute(nullptr, 9), 0u);
    EXPECT_EQ(CPvkCrc32::Compute(text, 0), 0u);
}
