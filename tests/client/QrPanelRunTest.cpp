// The phone panel's QR code as the user sees it, as processes: the server's QR text pushed to
// the client's table, the panel opened with the table's button, the window's picture taken
// from the screen and read back by a QR decoder of the machine.
#include "game/TableButtons.h"
#include "rules/protocol/GameNotifications.h"
#include "rules/protocol/GameRequests.h"
#include "tests/client/GameClientRun.h"
#include "tests/client/HostCommand.h"
#include "tests/mfc/TestPump.h"
#include "tests/server/TestClient.h"
#include "tests/startup/PushRun.h"
#include "tools/server/TestGameServer.h"
#include "tools/snap/WindowCapture.h"

namespace {

constexpr int QR_TEXT_OFFSET = 32;
constexpr DWORD kDecodeWaitMs = 10000;

}  // namespace

class QrPanelRun : public GameClientRun {
protected:
    // Pushes the QR notice with its count and text, and a chat line behind it: once the line
    // shows, the client has handled the notice.
    void PushQrCode(int32_t count, const std::string& text, const std::string& marker)
    {
        std::vector<uint8_t> run;
        AppendPush(run, NTF_SHOW_QRCODE, NoticeBody(0, QR_TEXT_OFFSET, text, {{0, count}}));
        AppendPush(run, NTF_TABLE_CHAT,
                   NoticeBody(TABLE_CHAT_BODY_SIZE, TABLE_CHAT_TEXT_OFFSET, marker,
                              {{TABLE_CHAT_TYPE_OFFSET, TABLE_CHAT_SERVER_LINE}}));
        WireMessage reply;
        ASSERT_TRUE(m_peer.Request(REQ_TEST_PUSH, run.data(), static_cast<uint32_t>(run.size()), reply));
        ASSERT_EQ(reply.id, RC_OK);
        ASSERT_TRUE(WaitChat(m_frame, marker)) << marker;
    }

    // The window's picture as a PNG file, read by the decoder: what it read, and its status
    // (0 read, 4 no code in the picture).
    HostCommandResult DecodeWindow()
    {
        CapturedImage image;
        std::string error;
        const std::string picture = m_dir + "\\table.png";
        if (!CaptureWindow(m_frame, image) || !WritePng(image, picture, error)) return {};
        HostCommandResult result = RunHostCommand("zbarimg -q --raw '" + UnixPath(picture) + "'", m_dir + "\\zbar.out", kDecodeWaitMs);
        while (!result.output.empty() && (result.output.back() == '\n' || result.output.back() == '\r')) {
            result.output.pop_back();
        }
        return result;
    }

    // Decodes the window's picture until it reads the text (the panel is painted after the
    // button's press); false when it never does.
    bool WaitDecoded(const std::string& text)
    {
        return PumpUntil([&] { return DecodeWindow().output == text; }, kRunWaitMs);
    }

    CTestClient m_peer;
    HWND m_frame = nullptr;
};

TEST_F(QrPanelRun, TheOpenedPanelShowsTheServersTextAsAReadableCode)
{
    StartServer("--bots 0");
    StartHall();
    m_frame = GameWindow();
    ASSERT_TRUE(PumpUntil([&] { return ServerRequests(REQ_ENTER_GAME) == 1; }, kRunWaitMs));
    ASSERT_TRUE(m_peer.Connect(m_server.GetPort()));
    ASSERT_EQ(m_peer.Enter(kOwnUser + 1, 0, 1, false, "对家"), RC_ENTERED_USER_LIST);

    // Closed, the panel shows no code, whatever the server sent.
    const std::string link = "https://m.example.test/join?table=1&user=5001&code=Zk93";
    ASSERT_NO_FATAL_FAILURE(PushQrCode(1, link, "二维码已到"));
    const HostCommandResult closed = DecodeWindow();
    ASSERT_TRUE(closed.done) << "zbarimg did not run (scripts/setup installs zbar-tools)";
    EXPECT_EQ(closed.status, 4) << closed.output << closed.errors;

    HWND toggle = WaitControl(m_frame, IDC_TABLE_QR);
    ASSERT_NE(toggle, nullptr);
    Click(toggle);
    HWND close = WaitControl(m_frame, IDC_TABLE_QR_CLOSE);
    ASSERT_NE(close, nullptr) << "the panel did not open";
    EXPECT_TRUE(WaitDecoded(link)) << DecodeWindow().errors;

    // A notice with a count of 0 leaves the code as it was.
    ASSERT_NO_FATAL_FAILURE(PushQrCode(0, "https://m.example.test/other", "空的二维码"));
    RedrawWindow(m_frame, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_EQ(DecodeWindow().output, link);

    // Its close button takes the panel, and the code, away.
    Click(close);
    EXPECT_TRUE(PumpUntil([&] { return DecodeWindow().status == 4; }, kRunWaitMs));
}
