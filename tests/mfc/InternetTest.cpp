/*
 * Downloads pages through an internet session from a small HTTP server on the loopback address,
 * and checks the open modes of the stdio file class. OpenURL hands back a file object that the
 * caller owns, and ReadAll drains it in fixed chunks until a read gives nothing. The failing
 * connection is reported by an exception, unlike a page the server does not have. The last test
 * works on a temporary file of its own and needs no server.
 */
#include "platform/mfc/CInternetSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/mfc/CString.h"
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
    // Ends at the first read of 0 bytes, which is not counted. Appending by length keeps zero
    // bytes inside a body.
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
    // Opened after the variable is set, so a session that took its proxy from the environment
    // would miss the test server.
    CInternetSession session(nullptr, 1, PRE_CONFIG_INTERNET_ACCESS);

    std::unique_ptr<CStdioFile> file(session.OpenURL(Url(server, "/notify/game/7.txt").c_str(), 1,
                                                     INTERNET_FLAG_TRANSFER_BINARY));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadAll(file.get()), "<NOTIFY>first</NOTIFY>");
    file->Close();

    server.Serve("/notify/game/7.txt", "<notify>second");
    file.reset(session.OpenURL(Url(server, "/notify/game/7.txt").c_str(), 1, INTERNET_FLAG_TRANSFER_BINARY));
    EXPECT_EQ(ReadAll(file.get()), "<notify>second");  // from the server, not from a cache
    EXPECT_EQ(server.Requests(), 2);

    // Exactly one full chunk: the first read gives 1023 bytes, the next 0, so the count must be 1
    // and no byte may be lost at the edge.
    const std::string exact(1023, 'n');
    server.Serve("/exact.txt", exact);
    file.reset(session.OpenURL(Url(server, "/exact.txt").c_str(), 1, INTERNET_FLAG_TRANSFER_BINARY));
    int chunks = 0;
    EXPECT_EQ(ReadAll(file.get(), &chunks), exact);
    EXPECT_EQ(chunks, 1);

    // A missing page opens without an error: the server's error page is what is read.
    file.reset(session.OpenURL(Url(server, "/none.txt").c_str()));
    EXPECT_EQ(ReadAll(file.get()), "<html>missing</html>");
    // An empty value removes the variable from the environment, so later tests in the process do
    // not inherit it.
    _putenv("http_proxy=");
}

TEST(Internet, AnUnreachableServerThrowsAnInternetError)
{
    int port;
    {
        // Serves only to obtain a port; at the end of the block the server is gone and nothing
        // should be listening there.
        TestHttpServer gone;
        port = gone.Port();
    }
    CInternetSession session;
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/x.txt";
    bool thrown = false;
    try {
        // The delete matters only if the call returns after all, as the file would then belong to
        // the test.
        delete session.OpenURL(url.c_str());
    } catch (CInternetException* e) {
        thrown = true;
        EXPECT_NE(e->m_dwError, 0u);
        EXPECT_EQ(e->m_dwContext, 1u);
        // The exception was thrown by pointer, so the handler that ends it has to free it.
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}

TEST(StdioFile, CreatesAMissingFileAndKeepsAnExistingOneWhenAskedTo)
{
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    CString path;
    // The temporary path already ends in a backslash, and the process id keeps test programs
    // running side by side apart.
    path.Format("%szelk-stdio-%lu.txt", temp, GetCurrentProcessId());
    DeleteFileA(path);
    const UINT keep = CStdioFile::modeCreate | CStdioFile::modeNoTruncate | CStdioFile::modeReadWrite |
                      CStdioFile::typeBinary;
    CStdioFile file;
    ASSERT_TRUE(file.Open(path, keep));  // missing: made
    file.Write("first text", 10);
    file.Close();
    ASSERT_TRUE(file.Open(path, keep));  // existing: kept, read from its start
    char text[32] = {};
    // The buffer is zeroed and longer than the ten bytes read, so the text is terminated for the
    // comparison.
    EXPECT_EQ(file.Read(text, sizeof text), 10u);
    EXPECT_STREQ(text, "first text");
    file.Close();
    ASSERT_TRUE(file.Open(path, CStdioFile::modeCreate | CStdioFile::modeWrite | CStdioFile::typeBinary));
    file.Close();  // without modeNoTruncate the old text goes
    ASSERT_TRUE(file.Open(path, CStdioFile::modeRead | CStdioFile::typeBinary));
    EXPECT_EQ(file.Read(text, sizeof text), 0u);
    file.Close();
    EXPECT_FALSE(file.Open(path + ".none", CStdioFile::modeRead));
    DeleteFileA(path);
}
