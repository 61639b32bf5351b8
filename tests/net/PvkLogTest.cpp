/*
 * Checks the log at two levels: the pure formatting of a line and a file name from a given time,
 * and real files written between PvkLogInit and PvkLogTerm. The file tests share the log's global
 * state, so each one ends with PvkLogTerm before it reads. They use their own stems, take the
 * day's file whole, split it into lines and compare the text after the 22-character time stamp.
 * The last test reaches the log through PvkJoinPieces instead of calling it directly.
 */
#include "net/PvkLog.h"

#include "net/PvkByteBuffer.h"
#include "net/PvkPieces.h"
#include "net/PvkUtil.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second)
{
    SYSTEMTIME t{};
    t.wYear = year;
    t.wMonth = month;
    t.wDay = day;
    t.wHour = hour;
    t.wMinute = minute;
    t.wSecond = second;
    return t;
}

std::string ModuleDir()
{
    char dir[PVK_PATH_MAX_OUT];
    PvkGetModuleDir(dir);
    return dir;
}

// Today's file of a stem, read whole and deleted.
std::string TakeTodaysFile(const char* stem)
{
    // The name is built from today's date, so a test that runs across midnight looks for the wrong
    // file. A file that does not exist gives an empty string.
    SYSTEMTIME now;
    GetLocalTime(&now);
    const std::string name = PvkLogFileName(now, ModuleDir().c_str(), stem);
    std::ifstream in(name, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Windows refuses to delete a file that this stream still holds open.
    in.close();
    DeleteFileA(name.c_str());
    return content;
}

// Splits at CR LF and drops the line ends. For "a\r\nb\r\n" start moves 0, 3, 6 and ends at the
// size; an unfinished last line leaves it short and fails the check. Empty content gives no lines.
std::vector<std::string> Lines(const std::string& content)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = content.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(content.substr(start, end - start));
    }
    EXPECT_EQ(start, content.size()) << "text after the last line end";
    return lines;
}

}  // namespace

TEST(PvkLog, LineAndFileNameComeFromOneReading)
{
    const SYSTEMTIME beforeMidnight = Time(2016, 11, 11, 23, 59, 59);
    EXPECT_EQ(PvkLogFormatLine(beforeMidnight, "packet length error! len = 4100", PVKLOG_DEFAULT_FLAGS),
              "2016/11/11  23:59:59  packet length error! len = 4100\r\n");
    EXPECT_EQ(PvkLogFileName(beforeMidnight, "C:\\game\\", "Game"), "C:\\game\\Game20161111.log");

    const SYSTEMTIME midnight = Time(2016, 11, 12, 0, 0, 0);
    EXPECT_EQ(PvkLogFormatLine(midnight, "x", PVKLOG_DEFAULT_FLAGS), "2016/11/12  00:00:00  x\r\n");
    EXPECT_EQ(PvkLogFileName(midnight, "C:\\game\\", "Game"), "C:\\game\\Game20161112.log");

    // With the file flag alone, no line end is added.
    EXPECT_EQ(PvkLogFormatLine(Time(2017, 1, 2, 3, 4, 5), "no end", PVKLOG_TO_FILE), "2017/01/02  03:04:05  no end");
}

TEST(PvkLog, TextIsCutAt3999Characters)
{
    const std::string text(5000, 'a');
    const std::string line = PvkLogFormatLine(Time(2016, 11, 11, 9, 5, 3), text.c_str(), PVKLOG_DEFAULT_FLAGS);
    // The stamp takes 10 for the date, 2 spaces, 8 for the time and 2 more spaces, 22 in all; the
    // line end adds 2 after the cut text.
    EXPECT_EQ(line.size(), 22u + 3999u + 2u);
    EXPECT_EQ(line.substr(22, 3999), std::string(3999, 'a'));
    EXPECT_EQ(line.substr(22 + 3999), "\r\n");
}

TEST(PvkLog, WritesLinesToTheDaysFileOnlyWhileOpenAndWithTheFileFlag)
{
    const char* stem = "LogTestWrite";
    // Throws away what an earlier run left behind, which would upset the line count below.
    TakeTodaysFile(stem);

    PvkLogPrintf("before init %d", 1);  // harmless, nothing written
    PvkLogInit(stem, PVKLOG_DEFAULT_FLAGS);
    PvkLogPrintf("packet length error! len = %ld", 4100L);
    PvkLogWrite("100% literal %s text");  // outside text is written as it stands
    PvkLogPrintf("%s", std::string(5000, 'b').c_str());
    PvkLogTerm();
    PvkLogPrintf("after term");
    PvkLogWrite("after term");

    const std::vector<std::string> lines = Lines(TakeTodaysFile(stem));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(22), "packet length error! len = 4100");
    EXPECT_EQ(lines[1].substr(22), "100% literal %s text");
    EXPECT_EQ(lines[2].substr(22), std::string(3999, 'b'));
    EXPECT_EQ(lines[0][4], '/');
    EXPECT_EQ(lines[0].substr(10, 2), "  ");

    PvkLogInit("LogTestNoFile", 0x8);  // without the file bit the line is dropped
    PvkLogPrintf("dropped");
    PvkLogTerm();
    EXPECT_EQ(TakeTodaysFile("LogTestNoFile"), "");
}

TEST(PvkLog, ConcurrentWritersNeverSplitALine)
{
    const char* stem = "LogTestThreads";
    TakeTodaysFile(stem);
    PvkLogInit(stem, PVKLOG_DEFAULT_FLAGS);
    constexpr int kThreads = 8;
    constexpr int kLines = 200;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([t] {
            // Length and letter both depend on the thread, from 100 'a' to 359 'h', so a line
            // mixed from two writers cannot match its tag.
            const std::string filler(100 + 37 * t, static_cast<char>('a' + t));
            for (int i = 0; i < kLines; ++i) PvkLogPrintf("T%d #%d %s", t, i, filler.c_str());
        });
    }
    for (auto& w : writers) w.join();
    PvkLogTerm();

    const std::vector<std::string> lines = Lines(TakeTodaysFile(stem));
    ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
    std::set<std::pair<int, int>> seen;
    for (const std::string& line : lines) {
        std::istringstream fields(line.substr(22));
        char tag = 0, hash = 0;
        int t = -1, i = -1;
        std::string filler;
        // For "T3 #17 ddd..." this reads 'T', 3, '#', 17 and the filler, as extraction skips the
        // blanks.
        fields >> tag >> t >> hash >> i >> filler;
        ASSERT_TRUE(tag == 'T' && hash == '#' && t >= 0 && t < kThreads) << line;
        EXPECT_EQ(filler, std::string(100 + 37 * t, static_cast<char>('a' + t))) << line;
        seen.insert({t, i});
    }
    // 1600 lines with 1600 different pairs mean that none was lost or written twice.
    EXPECT_EQ(seen.size(), static_cast<size_t>(kThreads * kLines));
}

TEST(PvkLog, InitWithoutStemOrFlagsKeepsThem)
{
    PvkLogInit("LogTestKeep", PVKLOG_DEFAULT_FLAGS);
    PvkLogTerm();
    PvkLogInit(nullptr, 0);  // keeps "LogTestKeep" and the flags
    PvkLogPrintf("kept");
    PvkLogTerm();
    const std::vector<std::string> lines = Lines(TakeTodaysFile("LogTestKeep"));
    // Had the 0 replaced the flags, the file bit would be missing and the line dropped.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(22), "kept");
}

TEST(PvkLog, PieceJoinErrorsWriteTheirTexts)
{
    const char* stem = "LogTestJoin";
    TakeTodaysFile(stem);
    PvkLogInit(stem, PVKLOG_DEFAULT_FLAGS);
    // A piece longer than the maximum, then one longer than the bytes that follow it.
    const uint8_t tooLong[] = {0xa4, 0x0f, 0, 0, 'x'};
    const uint8_t cut[] = {9, 0, 0, 0, 'a', 'b'};
    CPvkByteBuffer message;
    // The bytes a4 0f are 0x0fa4 = 4004 in little-endian order, above 4000. Only one byte follows,
    // so this length breaks both rules, and the text expected below shows that the maximum is
    // tested first.
    EXPECT_EQ(PvkJoinPieces(tooLong, sizeof tooLong, message, 4000), 0u);
    // 9 is within the maximum, but just 2 bytes follow, which gives the other text.
    EXPECT_EQ(PvkJoinPieces(cut, sizeof cut, message, 4000), 0u);
    PvkLogTerm();
    const std::vector<std::string> lines = Lines(TakeTodaysFile(stem));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(22), "packet length error! len = 4004");
    EXPECT_EQ(lines[1].substr(22), "packet decompose error! len = 9");
}
