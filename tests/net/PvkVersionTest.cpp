/*
 * Checks how a Windows version and product type become one word of flag bits. The first test feeds
 * fixed numbers to the mapping functions, so it does not depend on the machine it runs on. The
 * second reads the running system through the system call, the combined query and the registry,
 * and can therefore check only ranges and agreement between calls.
 */
#include "net/PvkVersion.h"

#include <gtest/gtest.h>

TEST(PvkVersion, BitsForEachVersionAndProduct)
{
    constexpr DWORD ws = PVKVER_PRODUCT_WORKSTATION;  // includes the WINNT bit
    constexpr DWORD srv = PVKVER_PRODUCT_SERVER;
    constexpr DWORD nt = VER_PLATFORM_WIN32_NT;
    constexpr DWORD w9x = VER_PLATFORM_WIN32_WINDOWS;
    struct Case {
        DWORD major, minor, platform, product;
        bool serverR2;
        DWORD expected;
    };
    // The expected value is one version bit joined with the product bits passed in. The product
    // decides between bits for the same number: 6.1 gives 0x100 for a workstation but 0x2000 for a
    // domain controller, which counts as a server. For 5.2 the R2 flag turns 0x400 into 0x800.
    // Unlisted NT versions such as 5.3 and 6.4 keep just their product bits.
    const Case cases[] = {
        {3, 10, VER_PLATFORM_WIN32s, 0, false, 0x1},
        {3, 95, w9x, 0, false, 0x2},
        {4, 0, w9x, 0, false, 0x2},
        {4, 10, w9x, 0, false, 0x4},
        {4, 90, w9x, 0, false, 0x8},
        {4, 50, w9x, 0, false, 0x0},  // other 9x minor versions set no version bit
        {4, 0, nt, PVKVER_PRODUCT_WINNT, false, 0x10 | PVKVER_PRODUCT_WINNT},
        {5, 0, nt, ws, false, 0x20 | ws},
        {5, 1, nt, ws, false, 0x40 | ws},
        {5, 2, nt, srv, false, 0x400 | srv},
        {5, 2, nt, srv, true, 0x800 | srv},
        {5, 3, nt, ws, false, ws},
        {6, 0, nt, ws, false, 0x80 | ws},
        {6, 0, nt, srv, false, 0x1000 | srv},
        {6, 1, nt, ws, false, 0x100 | ws},
        {6, 1, nt, PVKVER_PRODUCT_DC, false, 0x2000 | PVKVER_PRODUCT_DC},
        {6, 2, nt, ws, false, 0x200 | ws},
        {6, 2, nt, srv, false, 0x4000 | srv},
        {6, 3, nt, ws, false, 0x8000 | ws},
        {6, 3, nt, srv, false, 0x100000 | srv},
        {10, 0, nt, ws, false, 0x200000 | ws},
        {10, 0, nt, PVKVER_PRODUCT_WINNT, false, 0x200000 | PVKVER_PRODUCT_WINNT},
        {10, 0, nt, srv, false, 0x400000 | srv},
        {11, 0, nt, ws, false, 0x10000000 | ws},
        {6, 4, nt, ws, false, ws},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PvkWindowsVersionBits(c.major, c.minor, c.platform, c.product, c.serverR2), c.expected)
            << c.major << "." << c.minor << " platform " << c.platform << " product " << std::hex << c.product;
    }
    EXPECT_EQ(PvkProductTypeBits(VER_NT_WORKSTATION), ws);
    EXPECT_EQ(PvkProductTypeBits(VER_NT_SERVER), srv);
    EXPECT_EQ(PvkProductTypeBits(VER_NT_DOMAIN_CONTROLLER), PVKVER_PRODUCT_DC);
    // An unknown product type sets no bits.
    EXPECT_EQ(PvkProductTypeBits(0), 0u);
}

TEST(PvkVersion, LiveReadingIsAPlausibleNtVersion)
{
    OSVERSIONINFOW rtl;
    ASSERT_TRUE(PvkRtlGetVersion(&rtl));
    EXPECT_EQ(rtl.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
    EXPECT_GE(rtl.dwMajorVersion, 5u);

    DWORD bits = 0;
    ASSERT_TRUE(PvkGetWindowsVersion(&bits));
    // The bits below the NT ones, 0x1 to 0x8, add up to 15 at most, so 16 or more needs a higher
    // bit.
    EXPECT_GE(bits, 16u);  // NT family, not 9x
    EXPECT_NE(bits & (PVKVER_PRODUCT_WINNT | PVKVER_PRODUCT_SERVER), 0u);
    // The registry's product type, as a workstation or a server writes it ("WinNT" on Wine: the
    // comparison ignores case).
    const DWORD registry = PvkGetProductType();
    // This compares whole values, so exactly one of the two is accepted, whereas the check on the
    // combined query allows further bits beside them.
    EXPECT_TRUE(registry == PVKVER_PRODUCT_WINNT || registry == PVKVER_PRODUCT_SERVER) << std::hex << registry;
    DWORD again = 0;
    ASSERT_TRUE(PvkGetWindowsVersion(&again));
    EXPECT_EQ(again, bits);
}
