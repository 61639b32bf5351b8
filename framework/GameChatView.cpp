// The chat pane's controls, layout, sending, notices, the welcome line and opening links.
#include "framework/GameChatView.h"

#include <cstdio>
#include <cstring>

#include "framework/GameApp.h"
#include "framework/GameConnection.h"
#include "framework/GameFrameWnd.h"
#include "framework/GameHallLink.h"
#include "framework/GameMessages.h"
#include "framework/GameUtil.h"
#include "net/PvkLog.h"
#include "net/PvkTextField.h"
#include "platform/mfc/CWaitCursor.h"
#include "platform/mfc/DDX.h"

IMPLEMENT_DYNAMIC(CGameChatView, CGameFormView)

BEGIN_MESSAGE_MAP(CGameChatView, CGameFormView)
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_COMMAND(CGameChatView::INPUT_ID, OnInputEnter)
    ON_COMMAND(CGameChatView::EMOTICON_BUTTON_ID, OnEmoticonButton)
    ON_MESSAGE(WM_GAME_ENTERED, OnGameEntered)
    ON_MESSAGE(WM_CHAT_CLEAR, OnChatClear)
    ON_MESSAGE(WM_CHAT_APPEND, OnChatAppend)
    ON_MESSAGE(WM_CHAT_SET_INPUT, OnChatSetInput)
    ON_MESSAGE(WM_EMOTICON_CHOSEN, OnEmoticonChosen)
    ON_MESSAGE(WM_CHAT_LINK_CLICKED, OnLinkClicked)
END_MESSAGE_MAP()

namespace {
constexpr DWORD INPUT_STYLE = 0x40200442;  // child, vertical scroll, auto horizontal scroll, no integral height
constexpr int INPUT_LIST_HEIGHT = 200;
constexpr int DEFAULT_INPUT_HEIGHT = 20;
constexpr COLORREF ECHO_COLOUR = 8421440;  // 0x808040
constexpr COLORREF WELCOME_COLOUR = 10715996;
constexpr int PHRASE_LINE = 1024;
}  // namespace

CGameChatView::CGameChatView(UINT templateId) : CGameFormView(templateId) {}

void CGameChatView::DoDataExchange(CDataExchange* pDX)
{
    // The id is a member, not a constant; OnNotify uses the same one to recognise the log's
    // notifications.
    DDX_Control(pDX, m_logId, m_log);
}

// The order is fixed by dependencies: the font and the controls must exist before the font is
// assigned, and Layout does nothing until the log, the input box and the button all have windows.
// Links start switched off; AppendNotice turns them on for its own text.
void CGameChatView::OnInitialUpdate()
{
    CGameFormView::OnInitialUpdate();
    SetScrollSizes(MM_TEXT, CSize(0, 0));
    CreateInputFont();
    CreateEmoticonButton();
    CreateInputBox();
    m_picker.SetOwnerPane(this);
    m_log.SetReadOnly(TRUE);
    SetMaxCharHeight(CHAT_CHAR_HEIGHT);
    m_log.SetDefaultFont();
    EnableLinks(FALSE);
    m_input.SetFont(&m_inputFont);
    m_input.SetFocus();
    m_emoticonButton.SetFont(&m_inputFont);
    CString folder;
    folder.Format("%sShare\\Image\\face\\", GetHallDir().GetString());
    SetEmoticonDir(folder);
    // The pane got its size before its controls existed.
    CRect client;
    GetClientRect(&client);
    Layout(client.Width(), client.Height());
}

// --- Controls ---

void CGameChatView::CreateInputFont()
{
    // Starts from the system's dialog font. The input box and the emoticon button share the
    // resulting m_inputFont, so it has to outlive both.
    LOGFONTA font = {};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    m_inputFont.CreateFontIndirect(&font);
}

void CGameChatView::CreateInputBox()
{
    // For a drop-down combo box the height given at creation makes room for the opened list;
    // Layout later reads the closed height from the window.
    m_input.Create(INPUT_STYLE | CBS_DROPDOWN, CRect(0, 0, 0, INPUT_LIST_HEIGHT), this, INPUT_ID);
    // One line carries at most INPUT_BYTES; the box takes no more.
    m_input.LimitText(INPUT_BYTES);
}

void CGameChatView::CreateEmoticonButton()
{
    m_emoticonButton.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 0, 0), this, EMOTICON_BUTTON_ID);
}

void CGameChatView::SetMaxCharHeight(int twips)
{
    m_log.SetMaxCharHeight(twips);
}

void CGameChatView::SetEmoticonButtonIcon(UINT iconId)
{
    m_emoticonButton.SetIconResources(iconId);
}

void CGameChatView::SetEmoticonDir(const char* folder)
{
    m_log.SetFaceDirectory(folder);
    m_picker.SetFolder(folder);
}

void CGameChatView::EnableLinks(BOOL enable)
{
    m_log.EnableLinks(enable);
    // Added to the existing mask, so that other notifications already asked for keep coming.
    m_log.SetEventMask(m_log.GetEventMask() | ENM_LINK);
    m_log.EnableAutoUrlDetect(enable);
}

void CGameChatView::ShowEmoticonButton(BOOL show)
{
    m_emoticonButtonShown = show;
    Layout(m_width, m_height);
}

// Each line becomes an entry in the input box's list. A missing file just adds nothing, and a line
// of more than 1023 bytes is split over several entries. A last line without a line break works
// too.
void CGameChatView::LoadPhrases(const char* path)
{
    FILE* file = std::fopen(path, "r");
    if (!file) return;
    char line[PHRASE_LINE];
    while (std::fgets(line, sizeof line, file)) {
        line[std::strcspn(line, "\r\n")] = '\0';
        m_input.AddString(TrimSpaces(line));
    }
    std::fclose(file);
}

// --- Layout and painting ---

void CGameChatView::OnSize(UINT type, int cx, int cy)
{
    CGameFormView::OnSize(type, cx, cy);
    // The stored size: a nested size message may have come in the meantime.
    if (cx != 0 && cy != 0) Layout(m_width, m_height);
}

void CGameChatView::Layout(int cx, int cy)
{
    // Size messages arrive before the controls are created, and a minimised window may report 0;
    // neither can be laid out.
    if (cx == 0 || cy == 0 || !m_input.m_hWnd || !m_log.m_hWnd || !m_emoticonButton.m_hWnd) return;
    CRect box;
    m_input.GetWindowRect(&box);
    // The input box keeps its own height, which also gives the button's width. In a pane of 400 by
    // 300 with b = 20, the log gets 400 by 280, the input box 380 by 20 and the button a square at
    // x = 380. Without the button the input box takes all 400.
    const int b = box.Height() ? box.Height() : DEFAULT_INPUT_HEIGHT;
    m_log.MoveWindow(0, 0, cx, cy - b);
    if (m_emoticonButtonShown) {
        m_input.MoveWindow(0, cy - b, cx - b, b);
        m_emoticonButton.MoveWindow(cx - b, cy - b, b, b);
    } else {
        m_input.MoveWindow(0, cy - b, cx, b);
        m_emoticonButton.MoveWindow(cx, cy - b, 0, 0);
    }
}

BOOL CGameChatView::OnEraseBkgnd(CDC* pDC)
{
    CRect rect;
    GetClientRect(&rect);
    pDC->FillSolidRect(&rect, BACKGROUND);
    return TRUE;
}

// --- Sending ---

bool CGameChatView::GateOpen() const
{
    // 0 stands for nothing sent yet, so the first line passes at once; later ones wait for
    // SEND_GAP_MS.
    return m_lastSend == 0 || Now() - m_lastSend >= SEND_GAP_MS;
}

// False for an empty line or a closed gate. The input box is not changed, so the user can send the
// same line again a moment later.
bool CGameChatView::TakeInput(char (&text)[INPUT_BYTES + 1])
{
    CString typed;
    m_input.GetWindowText(typed);
    // Cut on a character boundary: half a double-byte character never goes out.
    CopyTextToField(text, typed.GetString());
    return text[0] != '\0' && GateOpen();
}

void CGameChatView::AfterSend(const char* text)
{
    m_input.SetWindowText("");
    // Appends the line to the drop-down list, which thus serves as a history of what was sent.
    m_input.InsertString(-1, text);
    m_lastSend = Now();
}

// The colour tag goes into the local echo alone; the connection gets the plain text. Typed text,
// table chat and emoticons share one gate, so switching between them does not shorten the wait.
void CGameChatView::SendChat()
{
    char text[INPUT_BYTES + 1];
    if (!TakeInput(text)) return;
    if (CGameConnection* connection = GetGameApp()->GetConnection()) connection->SendChat(text);
    CString colour;
    colour.Format("<c=%d>", static_cast<int>(ECHO_COLOUR));
    CString echo;
    echo.Format(" 我说：%s%s<>\r\n", colour.GetString(), text);
    Append(echo);
    AfterSend(text);
}

void CGameChatView::SendTableChat()
{
    char text[INPUT_BYTES + 1];
    if (!TakeInput(text)) return;
    // No echo: the line comes back as the table's chat notice.
    if (CGameConnection* connection = GetGameApp()->GetConnection()) connection->SendTableChat(text);
    AfterSend(text);
}

// An emoticon travels as ordinary chat text: number 5 is sent as <><z=5>. AfterSend is not used,
// because it would wipe a half-typed line and add the tag to the list of sent lines.
void CGameChatView::SendEmoticon(int number)
{
    if (!GateOpen()) return;
    CString text;
    text.Format("<><z=%d>", number);
    if (CGameConnection* connection = GetGameApp()->GetConnection()) connection->SendChat(text);
    CString echo;
    echo.Format(" 我说：%s\r\n", text.GetString());
    Append(echo);
    m_lastSend = Now();
}

void CGameChatView::OnEmoticonButton()
{
    // The picker is created at the first press and then reused; if creation fails, the press has
    // no further effect.
    if (!m_picker.m_hWnd) {
        CWaitCursor wait;
        if (!m_picker.CreatePicker(this)) return;
    }
    m_picker.ShowAbove(m_emoticonButton);
}

LRESULT CGameChatView::OnEmoticonChosen(WPARAM wParam, LPARAM)
{
    SendEmoticon(static_cast<int>(wParam));
    return 0;
}

// wParam is a pointer to text, so the message has to be sent, not posted, if the text belongs to
// the sender's stack.
LRESULT CGameChatView::OnChatSetInput(WPARAM wParam, LPARAM)
{
    m_input.SetWindowText(reinterpret_cast<const char*>(wParam));
    return 0;
}

// --- The log ---

void CGameChatView::Append(const char* text)
{
    // Sending returns after the handler has run, so callers may pass the buffer of a local string.
    SendMessage(WM_CHAT_APPEND, reinterpret_cast<WPARAM>(text));
}

void CGameChatView::AppendChatLine(const char* text)
{
    Append(text);
}

LRESULT CGameChatView::OnChatAppend(WPARAM wParam, LPARAM)
{
    const char* text = reinterpret_cast<const char*>(wParam);
    if (!text || !m_log.m_hWnd) return 0;
    m_log.AppendMessage(text);
    return 0;
}

LRESULT CGameChatView::OnChatClear(WPARAM, LPARAM)
{
    m_log.SetReadOnly(FALSE);
    m_log.SetSel(0, -1);
    m_log.ReplaceSel("");
    m_log.SetReadOnly(TRUE);
    return 0;
}

// Larger characters and links are allowed for this one text and switched back afterwards, so
// ordinary chat lines do not get them. This relies on Append finishing before it returns.
void CGameChatView::AppendNotice(const char* text)
{
    SetMaxCharHeight(NOTICE_CHAR_HEIGHT);
    EnableLinks(TRUE);
    Append(text);
    EnableLinks(FALSE);
    SetMaxCharHeight(CHAT_CHAR_HEIGHT);
}

LRESULT CGameChatView::OnGameEntered(WPARAM, LPARAM)
{
    m_input.ShowWindow(SW_SHOW);
    CGameApp* app = GetGameApp();
    CString line;
    if (HidesTables()) {
        line.Format(" 欢迎来到<s=180,c=%d,e=b>%s\r\n<> 您的位置：%s \r\n", static_cast<int>(WELCOME_COLOUR),
                    app->GetAreaName().GetString(), app->GetRoomName().GetString());
    } else {
        // Table numbers count from 0 inside the program and from 1 on screen: table 4 is shown as
        // 5.
        line.Format(" 欢迎来到<s=180,c=%d,e=b>%s\r\n<> 您的位置：%s 第%d桌\r\n", static_cast<int>(WELCOME_COLOUR),
                    app->GetAreaName().GetString(), app->GetRoomName().GetString(), app->GetTableNo() + 1);
    }
    Append(line);
    if (CGameFrameWnd* frame = CGameFrameWnd::GetMainFrame()) frame->StartNoticeDownload();
    return 0;
}

// --- Links ---

BOOL CGameChatView::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header || static_cast<int>(header->idFrom) != m_logId) return CGameFormView::OnNotify(wParam, lParam, pResult);
    *pResult = 0;
    if (header->code == EN_LINK) {
        auto* link = reinterpret_cast<ENLINK*>(lParam);
        if (link->msg == WM_LBUTTONDOWN) {
            // The link's text can be read only by selecting it, so the user's own selection is
            // saved first and restored after reading.
            CHARRANGE old;
            m_log.GetSel(old);
            CHARRANGE range = link->chrg;
            m_log.SetSel(range);
            const CString text = m_log.GetSelText();
            m_log.SetSel(old);
            // The string lives until the handler returns, which is why the message is sent. The
            // result 1 tells the rich edit control that the click has been dealt with.
            SendMessage(WM_CHAT_LINK_CLICKED, reinterpret_cast<WPARAM>(text.GetString()), range.cpMin);
            *pResult = 1;
            return TRUE;
        }
        if (link->msg == WM_LBUTTONUP) *pResult = 1;
    }
    return CGameFormView::OnNotify(wParam, lParam, pResult);
}

LRESULT CGameChatView::OnLinkClicked(WPARAM wParam, LPARAM)
{
    ReleaseCapture();
    const char* visible = reinterpret_cast<const char*>(wParam);
    if (!visible) return 0;
    BOOL sign = FALSE;
    CString address = m_log.GetLinkTarget(visible, sign);
    // Without a stored target the visible text is itself the address. Trimming comes before the
    // check, so that surrounding spaces do not spoil a valid address.
    if (address.IsEmpty()) address = visible;
    address.Trim();
    // Only web addresses leave the chat; the sign goes only where the services allow it.
    if (!IsWebAddress(address)) {
        PvkLogPrintf("chat link refused: not a web address");
        return 0;
    }
    CWaitCursor wait;
    GetGameApp()->OpenUrl(address, sign);
    return 0;
}
