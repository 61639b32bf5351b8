#include "platform/mfc/CInternetSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "tests/mfc/TestHttpServer.h"

namespace {

std::string Url(const TestHttpServer& server, const char* path)
{
    return "http://127.0.0.1:" + std::to_string(server.Port()) + path;
}

// The whole body in chunks of 1023 bytes, as the notice download reads it.
std::string ReadAll(CStdioFile* pFile, int* pChunks = nullptr)
{
    std::string text;
    char chunk[1023];
    int chunks = 0;
    for (UINT n; (n = pFile->Read(chunk, sizeof chunk)) > 0; ++chunks) text.append(chunk, n);
    if (pChunks) *pChunks = chunks;
    return text;
}

}  // namespace

TEST(Internet, ReadsAPageAgainAfterItChangedAndReportsAMissingOne)
{
    TestHttpServer server;
    server.Serve("/notify/game/7.txt", "<NOTIFY>first</NOTIFY>");
    // A proxy named only in the environment is not the system's and is not used.
    _putenv("http_proxy=http://127.0.0.1:9");
    CInternetSession session(nullptr, 1, PRE_CONFIG_INTERNET_ACCESS);

    std::unique_ptr<CStdioFile> file(session.OpenURL(Url(server, "/notify/game/7.txt").c_str(), 1,
                                                     INTERNET_FLAG_TRANSFER_BINARY));
    auto* http = dynamic_cast<CHttpFile*>(file.get());
    ASSERT_NE(http, nullptr);
    DWORD status = 0;
    ASSERT_TRUE(http->QueryInfoStatusCode(status));
    EXPECT_EQ(status, 200u);
    EXPECT_EQ(ReadAll(file.get()), "<NOTIFY>first</NOTIFY>");
    file->Close();

    server.Serve("/notify/game/7.txt", "<notify>second");
    file.reset(session.OpenURL(Url(server, "/notify/game/7.txt").c_str(), 1, INTERNET_FLAG_TRANSFER_BINARY));
    EXPECT_EQ(ReadAll(file.get()), "<notify>second");  // from the server, not from a cache
    EXPECT_EQ(server.Requests(), 2);

    const std::string exact(1023, 'n');
    server.Serve("/exact.txt", exact);
    file.reset(session.OpenURL(Url(server, "/exact.txt").c_str(), 1, INTERNET_FLAG_TRANSFER_BINARY));
    int chunks = 0;
    EXPECT_EQ(ReadAll(file.get(), &chunks), exact);
    EXPECT_EQ(chunks, 1);

    file.reset(session.OpenURL(Url(server, "/none.txt").c_str()));
    ASSERT_TRUE(static_cast<CHttpFile*>(file.get())->QueryInfoStatusCode(status));
    EXPECT_EQ(status, 404u);
    CString line;
    EXPECT_TRUE(file->ReadString(line));
    EXPECT_STREQ(line, "<html>missing</html>");
    _putenv("http_proxy=");
}

TEST(Internet, AnUnreachableServerThrowsAnInternetError)
{
    int port;
    {
        TestHttpServer gone;
        port = gone.Port();
    }
    CInternetSession session;
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/x.txt";
    bool thrown = false;
    try {
        delete session.OpenURL(url.c_str());
    } catch (CInternetException* e) {
        thrown = true;
        EXPECT_NE(e->m_dwError, 0u);
        EXPECT_EQ(e->m_dwContext, 1u);
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}

TEST(StdioFile, WritesAndReadsLinesOfALocalFile)
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    CString path;
    path.Format("%szelk-stdio-%lu.txt", temp, GetCurrentProcessId());
    CStdioFile out;
    ASSERT_TRUE(out.Open(path, CStdioFile::modeCreate | CStdioFile::modeWrite | CStdioFile::typeText));
    out.WriteString("one\ntwo\n\nlast");
    out.Close();
    CStdioFile in;
    ASSERT_TRUE(in.Open(path, CStdioFile::modeRead | CStdioFile::typeText));
    CString line;
    std::string lines;
    while (in.ReadString(line)) lines += std::string(line) + "|";
    EXPECT_EQ(lines, "one|two||last|");
    in.Close();
    EXPECT_FALSE(in.Open(path + ".none", CStdioFile::modeRead));
    DeleteFileA(path);
}
