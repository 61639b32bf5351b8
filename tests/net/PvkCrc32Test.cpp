#include "net/PvkCrc32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

TEST(PvkCrc32, CheckValueAndContinuation)
{
    // The ISO 3309 check value of "123456789", as python3 -c 'import zlib; print(hex(zlib.crc32(b"123456789")))'.
    const char* text = "123456789";
    EXPECT_EQ(CPvkCrc32::Compute(text, 9), 0xcbf43926u);
    EXPECT_EQ(CPvkCrc32::Update(CPvkCrc32::Update(0, text, 4), text + 4, 5), 0xcbf43926u);
    EXPECT_EQ(CPvkCrc32::Compute(nullptr, 9), 0u);
    EXPECT_EQ(CPvkCrc32::Compute(text, 0), 0u);
}

namespace {

struct Posted {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Posted&) const = default;
};

// A parent window and its progress-bar child that keep every message of the progress thread.
class ProgressWindows {
public:
    ProgressWindows()
    {
        static const ATOM registered = [] {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = Proc;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = "Crc Progress Test";
            return RegisterClassA(&wc);
        }();
        if (!registered) return;
        parent = CreateWindowExA(0, "Crc Progress Test", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        bar = CreateWindowExA(0, "Crc Progress Test", "", WS_CHILD, 0, 0, 10, 10, parent, nullptr, nullptr, nullptr);
        SetWindowLongPtrA(parent, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&parentMessages));
        SetWindowLongPtrA(bar, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&barMessages));
    }
    ~ProgressWindows()
    {
        if (parent) DestroyWindow(parent);
    }

    // Runs the thread's messages until WM_CRC_DONE has come.
    bool WaitDone(DWORD timeoutMs = 5000)
    {
        const ULONGLONG deadline = GetTickCount64() + timeoutMs;
        while (parentMessages.empty()) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
            if (!parentMessages.empty()) break;
            if (GetTickCount64() >= deadline) return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        return true;
    }

    HWND parent = nullptr;
    HWND bar = nullptr;
    std::vector<Posted> parentMessages;
    std::vector<Posted> barMessages;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* kept = reinterpret_cast<std::vector<Posted>*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (kept && (message == WM_CRC_DONE || (message >= WM_USER && message < WM_APP))) {
            kept->push_back({message, wParam, lParam});
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
};

constexpr UINT kSetPos = WM_USER + 2;       // PBM_SETPOS
constexpr UINT kSetRange32 = WM_USER + 6;   // PBM_SETRANGE32

// Three chunks: they start at 0, 40 and 81 % of 250000 bytes.
const std::vector<Posted> kThreeChunks = {
    {kSetPos, 0, 0}, {kSetRange32, 0, 100}, {kSetPos, 0, 0}, {kSetPos, 40, 0}, {kSetPos, 81, 0}};

std::vector<uint8_t> Bytes250k()
{
    std::vector<uint8_t> bytes(250000);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return bytes;
}

}  // namespace

TEST(PvkCrc32, AProgressWindowGetsTheWorkOfAThreadOnItsOwnCopy)
{
    ProgressWindows windows;
    ASSERT_NE(windows.bar, nullptr);
    std::vector<uint8_t> bytes = Bytes250k();
    const uint32_t expected = CPvkCrc32::Compute(bytes.data(), static_cast<uint32_t>(bytes.size()));
    const auto thread = reinterpret_cast<HANDLE>(
        CPvkCrc32::Compute(bytes.data(), static_cast<uint32_t>(bytes.size()), windows.bar));
    ASSERT_NE(thread, nullptr);
    std::fill(bytes.begin(), bytes.end(), 0);  // the caller's block is the caller's again at once
    ASSERT_TRUE(windows.WaitDone());
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(windows.barMessages, kThreeChunks);
    ASSERT_EQ(windows.parentMessages.size(), 1u);
    EXPECT_EQ(windows.parentMessages[0], (Posted{WM_CRC_DONE, reinterpret_cast<WPARAM>(thread),
                                                 static_cast<LPARAM>(expected)}));
    CloseHandle(thread);

    // Without a window the CRC comes back itself, and nothing is posted.
    const char* text = "123456789";
    EXPECT_EQ(CPvkCrc32::Compute(text, 9, nullptr), 0xcbf43926u);
    const HWND gone = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    EXPECT_EQ(CPvkCrc32::Compute(text, 9, gone), 0xcbf43926u);
    EXPECT_EQ(CPvkCrc32::Compute(nullptr, 9, windows.bar), 0u);
}

TEST(PvkCrc32, TheFileModeReadsAFileInChunksWithThePercentageOfItsSize)
{
    char folder[MAX_PATH];
    ASSERT_GT(GetTempPathA(sizeof folder, folder), 0u);
    const std::string path = std::string(folder) + "pvk-crc-" + std::to_string(GetCurrentProcessId()) + ".bin";
    const std::vector<uint8_t> bytes = Bytes250k();
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    ASSERT_EQ(written, bytes.size());

    ProgressWindows windows;
    ASSERT_NE(windows.bar, nullptr);
    const HANDLE thread = CPvkCrc32::ComputeFile(path.c_str(), windows.bar);
    ASSERT_NE(thread, nullptr);
    ASSERT_TRUE(windows.WaitDone());
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(windows.barMessages, kThreeChunks);
    ASSERT_EQ(windows.parentMessages.size(), 1u);
    EXPECT_EQ(static_cast<uint32_t>(windows.parentMessages[0].lParam),
              CPvkCrc32::Compute(bytes.data(), static_cast<uint32_t>(bytes.size())));
    CloseHandle(thread);
    DeleteFileA(path.c_str());

    EXPECT_EQ(CPvkCrc32::ComputeFile(path.c_str(), windows.bar), nullptr);  // no such file now
    EXPECT_EQ(CPvkCrc32::ComputeFile(path.c_str(), nullptr), nullptr);
}
