// The notice download against a real HTTP server on loopback (started by the test fixture): the
// worker's checks of the reply, and the frame's jobs, workers and chat lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "HeapCount.h"
#include "RecordingFrame.h"
#include "framework/GameMessages.h"
#include "framework/NoticeDownload.h"
#include "net/PvkTextField.h"
#include "platform/mfc/AfxWndClass.h"
#include "tests/support/MessageSink.h"
#include "tests/support/Pump.h"

namespace {

// The server of the fixture: its address and the folder it serves the notice texts from.
struct NoticeServer {
    std::string host;     // "127.0.0.1:<port>"
    std::string docroot;  // "<folder>\"
    NoticeServer()
    {
        const char* ini = std::getenv("ZELK_NOTICE_SERVER");
        EXPECT_NE(ini, nullptr) << "run by ctest: the fixture names the notice server";
        if (!ini) return;
        const int port = GetPrivateProfileIntA("server", "port", 0, ini);
        EXPECT_NE(port, 0) << ini;
        host = "127.0.0.1:" + std::to_string(port);
        std::string folder(ini);
        folder.resize(folder.find_last_of("/\\") + 1);
        docroot = folder + "docroot\\";
    }
    void Serve(int gameId, const std::string& body) const { WriteText(docroot + std::to_string(gameId) + ".txt", body); }
    void Remove(int gameId) const { DeleteFileA((docroot + std::to_string(gameId) + ".txt").c_str()); }
    static void WriteText(const std::string& path, const std::string& text)
    {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
        DWORD written = 0;
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(file);
    }
};

std::string ReadText(const std::string& path)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<none>";
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) text.append(buffer, read);
    CloseHandle(file);
    return text;
}

bool FileExists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string TempFile(const char* name)
{
    char folder[MAX_PATH] = "";
    GetTempPathA(sizeof folder, folder);
    return std::string(folder) + name;
}

}  // namespace

TEST(NoticeDownload, TheReplyMustBeAWholeNoticeOfTheServer)
{
    const NoticeServer server;
    ASSERT_FALSE(server.host.empty());
    const std::string exact = "<notify>" + std::string(NOTICE_CHUNK_SIZE - NOTICE_PREFIX_LENGTH, 'a');
    const std::string chunks = "<notify>" + std::string(3000, 'b') + "</notify>";
    const std::string longest = "<notify>" + std::string(NOTICE_MAX_SIZE - NOTICE_PREFIX_LENGTH, 'c');
    struct Case {
        const char* name;
        const char* mode;  // how the server sends it (a path in front of the notice's)
        std::string body;  // empty: no such file on the server
        bool done;
    };
    const Case cases[] = {
        {"lower case", "", "<notify>欢迎</notify>", true},
        {"upper case", "", "<NOTIFY>WELCOME</NOTIFY>", true},
        {"mixed case", "", "<NoTiFy>x", true},
        {"another tag", "", "<html><body>x</body></html>", false},
        {"shorter than the prefix", "", "<notif", false},
        {"1023 bytes", "", exact, true},
        {"several chunks", "chunked", chunks, true},
        {"a first read shorter than the prefix", "split", "<notify>split", true},
        {"a slow reply", "slow", "<notify>slow", true},
        {"the longest notice", "", longest, true},
        {"one byte longer", "", longest + "c", false},
        {"404 with a notice-like body", "", "", false},
    };
    int gameId = 100;
    for (const Case& c : cases) {
        ++gameId;
        if (c.body.empty()) server.Remove(gameId);
        else server.Serve(gameId, c.body);
        NoticeDownloadJob job = {};
        const std::string host = server.host + (*c.mode ? std::string("/") + c.mode : "");
        CopyTextToField(job.noticeHost, host.c_str());
        CopyTextToField(job.requestPath, ("/notify/game/" + std::to_string(gameId) + ".txt").c_str());
        const std::string local = TempFile("zelk-notice-case.txt");
        // What an earlier download left is cut to the new length.
        NoticeServer::WriteText(local, std::string(5000, 'Z'));
        CopyTextToField(job.localFile, local.c_str());
        DownloadNotice(job);
        EXPECT_EQ(job.done, c.done ? 1 : 0) << c.name;
        if (c.done) {
            EXPECT_EQ(ReadText(local), c.body) << c.name;
        }
        DeleteFileA(local.c_str());
    }
    // The scheme is put in front only when the host lacks it.
    server.Serve(7, "<notify>seven");
    NoticeDownloadJob job = {};
    CopyTextToField(job.noticeHost, ("HTTP://" + server.host).c_str());
    CopyTextToField(job.requestPath, "/notify/game/7.txt");
    CopyTextToField(job.localFile, TempFile("zelk-notice-7.txt").c_str());
    DownloadNotice(job);
    EXPECT_EQ(job.done, 1);
    DeleteFileA(job.localFile);

    // The server gone.
    NoticeDownloadJob gone = {};
    CopyTextToField(gone.noticeHost, "127.0.0.1:1");
    CopyTextToField(gone.requestPath, "/notify/game/7.txt");
    CopyTextToField(gone.localFile, TempFile("zelk-notice-gone.txt").c_str());
    DownloadNotice(gone);
    EXPECT_EQ(gone.done, 0);
}

namespace {
// A reply that comes in the pieces given, each read returning at most one piece.
class CPiecedReply : public CStdioFile {
public:
    explicit CPiecedReply(std::vector<std::string> pieces) : m_pieces(std::move(pieces)) {}
    UINT Read(void* buffer, UINT count) override
    {
        if (m_next == m_pieces.size()) return 0;
        const std::string& piece = m_pieces[m_next++];
        const UINT size = std::min<UINT>(count, static_cast<UINT>(piece.size()));
        std::memcpy(buffer, piece.data(), size);
        return size;
    }

private:
    std::vector<std::string> m_pieces;
    size_t m_next = 0;
};
}  // namespace

TEST(NoticeDownload, ThePrefixIsJudgedOnEnoughBytesWhateverTheReadsReturn)
{
    struct Case {
        std::vector<std::string> pieces;
        bool accepted;
    };
    const Case cases[] = {
        {{"<no", "tify>a", "bc"}, true},
        {{"<", "N", "OTIFY", ">"}, true},
        {{"<no", "tice>"}, false},
        {{"<no", "tif"}, false},  // the end before the prefix is whole
        {{}, false},
    };
    const std::string local = TempFile("zelk-notice-pieces.txt");
    for (const Case& c : cases) {
        std::string whole;
        for (const std::string& piece : c.pieces) whole += piece;
        HANDLE file = CreateFileA(local.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        CPiecedReply reply(c.pieces);
        EXPECT_EQ(CopyNotice(reply, file), c.accepted) << whole;
        CloseHandle(file);
        if (c.accepted) {
            EXPECT_EQ(ReadText(local), whole);
        }
    }
    DeleteFileA(local.c_str());
}

namespace {
void DownloadThatThrows(NoticeDownloadJob&)
{
    throw std::runtime_error("not the internet's");
}
void DownloadThatSucceeds(NoticeDownloadJob& job)
{
    job.done = 1;
}
}  // namespace

// The worker tells its owner once the download returns; a failure the download did not take
// itself ends the worker without the message. Either way the job is handed back, and says
// whether the frame was told.
TEST(NoticeDownload, AnyFailureEndsTheWorkerQuietlyAndHandsTheJobBack)
{
    CMessageSink owner(WM_NOTICE_READY);
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    struct Case {
        NoticeDownloadFn download;
        bool told;
    };
    for (const Case& c : {Case{&DownloadThatThrows, false}, Case{&DownloadThatSucceeds, true}}) {
        owner.received.clear();
        auto* job = new NoticeDownloadJob{};
        job->owner = static_cast<uint32_t>(reinterpret_cast<UINT_PTR>(owner.m_hWnd));
        EXPECT_EQ(RunNoticeWorker(job, c.download), 0u);
        PumpPending();
        EXPECT_EQ(owner.received.size(), c.told ? 1u : 0u);
        EXPECT_EQ(job->holder, c.told ? NOTICE_JOB_FINISHED : NOTICE_JOB_UNREPORTED);
        EXPECT_TRUE(ReleaseNoticeJob(job));
    }
    owner.DestroyWindow();
}

// A frame whose worker could not post its message (here: the frame has no window yet) does not
// wait for that job: the next expiry starts the next download.
TEST(NoticeDownload, AWorkerThatCouldNotTellTheFrameDoesNotStopTheNextDownload)
{
    const NoticeServer server;
    ASSERT_FALSE(server.host.empty());
    server.Serve(CTestGameApp::kGameId, "<notify>unseen");
    CRecordingApp app;
    RoomInfo room = {};
    room.areaId = 13;
    CopyTextToField(room.noticeHost, server.host.c_str());
    SeatInRoom(app, room);
    app.frame.StartNoticeDownload();
    ASSERT_EQ(app.frame.GetNoticeJobCount(), 1);
    ASSERT_TRUE(PumpUntil([&] { return !app.frame.IsNoticeDownloading(); }, 5000));
    app.frame.StartNoticeDownload();
    EXPECT_EQ(app.frame.GetNoticeJobCount(), 2);
    ASSERT_TRUE(PumpUntil([&] { return !app.frame.IsNoticeDownloading(); }, 5000));
    app.frame.FreeNoticeJobs();
    DeleteFileA((std::string(app.GetTempDir().GetString()) + "13_7.txt").c_str());
    EXPECT_TRUE(app.frame.calls.empty());
}

namespace {

// A frame window seated in a room whose notice host is the fixture's server (in the given mode).
class NoticeFrame : public ::testing::Test {
protected:
    const NoticeServer server;
    CRecordingApp app;

    void SetUp() override
    {
        ASSERT_FALSE(server.host.empty());
        Seat("", 30);
        ASSERT_TRUE(app.frame.CreateEx(0, AfxRegisterWndClass(0), "notice", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                       nullptr, nullptr));
        app.frame.KillTimer(TIMER_HALL_CHECK);  // no hall window in these tests
    }
    void TearDown() override
    {
        app.frame.FreeNoticeJobs();
        // The frame is the application's member: its window goes without deleting it.
        ::DestroyWindow(app.frame.Detach());
    }
    void Seat(const std::string& mode, int period)
    {
        RoomInfo room = {};
        room.areaId = 12;
        room.noticePeriod = period;
        CopyTextToField(room.noticeHost, (server.host + (mode.empty() ? "" : "/" + mode)).c_str());
        SeatInRoom(app, room);
    }
    std::string LocalFile() { return std::string(app.GetTempDir().GetString()) + "12_7.txt"; }
    int Notices(const std::string& text)
    {
        return static_cast<int>(std::count(app.frame.calls.begin(), app.frame.calls.end(), "chat.AppendNotice:" + text));
    }
};

}  // namespace

TEST_F(NoticeFrame, AFetchedNoticeIsShownOnceAndAChangedOneIsFetchedAgain)
{
    server.Serve(CTestGameApp::kGameId, "<notify>first");
    app.frame.StartNoticeDownload();
    ASSERT_TRUE(PumpUntil([&] { return Notices("<notify>first") == 1; }, 5000));
    EXPECT_FALSE(FileExists(LocalFile()));
    server.Serve(CTestGameApp::kGameId, "<notify>second");
    app.frame.StartNoticeDownload();
    ASSERT_TRUE(PumpUntil([&] { return Notices("<notify>second") == 1; }, 5000));
    PumpFor(100);
    EXPECT_EQ(Notices("<notify>first"), 1);
    EXPECT_EQ(app.frame.GetNoticeJobCount(), 2);  // jobs stay until the frame goes

    // A refused reply leaves nothing in the chat.
    server.Serve(CTestGameApp::kGameId, "<html>third</html>");
    app.frame.StartNoticeDownload();
    ASSERT_TRUE(PumpUntil([&] { return !app.frame.IsNoticeDownloading(); }, 5000));
    PumpFor(50);
    EXPECT_EQ(app.frame.calls.size(), 2u);
}

TEST_F(NoticeFrame, OneDownloadRunsAtATime)
{
    Seat("slow", 30);
    server.Serve(CTestGameApp::kGameId, "<notify>slow");
    app.frame.StartNoticeDownload();
    app.frame.StartNoticeDownload();  // the timer again while the first still runs
    EXPECT_EQ(app.frame.GetNoticeJobCount(), 1);
    ASSERT_TRUE(PumpUntil([&] { return Notices("<notify>slow") == 1; }, 6000));
    app.frame.StartNoticeDownload();
    EXPECT_EQ(app.frame.GetNoticeJobCount(), 2);
    ASSERT_TRUE(PumpUntil([&] { return Notices("<notify>slow") == 2; }, 6000));
}

TEST_F(NoticeFrame, AJobOutlivesTheFrameThatGaveItUpWhileItsWorkerRuns)
{
    Seat("slow", 30);
    server.Serve(CTestGameApp::kGameId, "<notify>late");
    // The worker goes on with its own job after the frame let go of it, and tells nobody.
    auto giveUpWhileRunning = [&] {
        DeleteFileA(LocalFile().c_str());
        app.frame.StartNoticeDownload();
        app.frame.FreeNoticeJobs();
        EXPECT_EQ(app.frame.GetNoticeJobCount(), 0);
        EXPECT_TRUE(PumpUntil([&] { return ReadText(LocalFile()) == "<notify>late"; }, 6000));
    };
    giveUpWhileRunning();  // the first round fills what lives on (the list's room, the handle map)
    PumpFor(300);
    const int64_t before = LiveHeapBlocks();
    giveUpWhileRunning();
    // ... and frees its job at the end.
    EXPECT_TRUE(PumpUntil([&] { return LiveHeapBlocks() == before; }, 3000)) << LiveHeapBlocks() - before;
    PumpFor(100);
    EXPECT_EQ(Notices("<notify>late"), 0);
    DeleteFileA(LocalFile().c_str());
}

TEST_F(NoticeFrame, APeriodOfZeroOrLessSwitchesTheDownloadOff)
{
    for (const int period : {0, -5, 30}) {
        Seat("", period);
        app.frame.SendMessage(WM_START_DATA_APPLIED);
        MSG enter;
        PeekMessageA(&enter, app.frame.m_hWnd, WM_ENTER_GAME, WM_ENTER_GAME, PM_REMOVE);
        EXPECT_EQ(app.frame.GetTimerId(TIMER_NOTICE) != 0, period > 0) << period;
    }
}
