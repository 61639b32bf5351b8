#pragma once
// The chat pane: a read-only chat log above a one-line input box with the emoticon button at its
// right. It sends the user's lines and emoticons to the table, shows the welcome line, the
// notices the frame downloads and one line per chat-bearing notice of the framework, and opens
// the web links the log shows. The game's pane only names the log's control, its background
// and the button's icon.
// Threads: user-interface thread only. Texts that come with the pane's messages are sent, not
// posted, and stay the sender's. The pane owns its controls, its font and the picker.
#include <cstdint>

#include "controls/CChatRichEditCtrl.h"
#include "controls/CPictureButton.h"
#include "framework/EmoticonPickerWnd.h"
#include "framework/GameFormView.h"
#include "framework/GameMessages.h"
#include "framework/GamePaneHooks.h"
#include "platform/mfc/CComboBox.h"

class CGameChatView : public CGameFormView, public CGameChatHooks {
    DECLARE_DYNAMIC(CGameChatView)
public:
    static constexpr UINT INPUT_ID = 1;
    static constexpr UINT EMOTICON_BUTTON_ID = 2;
    static constexpr int INPUT_BYTES = 61;          // what one line may carry (GBK: 30 Chinese characters)
    static constexpr DWORD SEND_GAP_MS = 2000;      // lines and emoticons share the gate
    static constexpr int CHAT_CHAR_HEIGHT = 300;    // twips
    static constexpr int NOTICE_CHAR_HEIGHT = 3000;
    static constexpr COLORREF BACKGROUND = 0xFFFFF0;

    explicit CGameChatView(UINT templateId);

    virtual void SendChat();
    virtual void SendTableChat();
    virtual void SendEmoticon(int number);
    // A downloaded notice: large characters and live links allowed for this text only.
    virtual void AppendNotice(const char* text);

    // The notice lines of the framework's events.
    void OnLookerEntered(UserRecord* user) override;
    void OnLookerLeft(UserRecord* user) override;
    void OnChatRelay(const uint8_t* data, int length) override;
    void OnTableChat(const uint8_t* data, int length) override;
    void OnSilverMoved(const uint8_t* data, int length) override;
    void OnRecharge(const uint8_t* data, int length) override;
    void OnGameResult(const uint8_t* data, int length) override;
    void OnTableMoved(const uint8_t* data, int length) override;
    void OnCallPlayer(const uint8_t* data, int length) override;
    void OnPlayerEntered(UserRecord* user) override;
    void OnPlayerLeft(UserRecord* user) override;
    void OnRandomSeating(const uint8_t* data, int length) override;
    void OnMemberAmulet(const uint8_t* data, int length) override;
    void OnSeatNames(const uint8_t* data, int length) override;
    void OnClothingChanged(const uint8_t* data, int length) override;
    void OnMembershipChanged(const uint8_t* data, int length) override;
    void OnLotteryState(const uint8_t* data, int length) override;
    void OnLotteryStateEx(const uint8_t* data, int length) override;
    void OnLotteryDraw(const uint8_t* data, int length) override;
    void OnLotteryBroadcast(const uint8_t* data, int length) override;
    void OnSystemMessage(const uint8_t* data, int length) override;
    // The application's chat lines reach the log as WM_CHAT_APPEND.
    void AppendChatLine(const char* text) override;

    virtual void SetMaxCharHeight(int twips);
    virtual void SetEmoticonButtonIcon(UINT iconId);
    virtual void SetEmoticonDir(const char* folder);
    virtual void LoadPhrases(const char* path);
    virtual void EnableLinks(BOOL enable);
    virtual void ShowEmoticonButton(BOOL show);
    virtual void CreateInputFont();
    virtual void CreateInputBox();
    virtual void CreateEmoticonButton();

    void SetLogControlId(int id) { m_logId = id; }
    CChatRichEditCtrl& GetLog() { return m_log; }
    CComboBox& GetInputBox() { return m_input; }
    CPictureButton& GetEmoticonButton() { return m_emoticonButton; }
    CEmoticonPickerWnd& GetPicker() { return m_picker; }
    void OnInitialUpdate() override;

protected:
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void DoDataExchange(CDataExchange* pDX) override;
    // The tick count that the send gate measures against.
    virtual DWORD Now() const { return GetTickCount(); }

    void OnSize(UINT type, int cx, int cy);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnInputEnter() { SendTableChat(); }
    void OnEmoticonButton();
    LRESULT OnGameEntered(WPARAM wParam, LPARAM lParam);
    LRESULT OnChatClear(WPARAM wParam, LPARAM lParam);
    LRESULT OnChatAppend(WPARAM wParam, LPARAM lParam);
    LRESULT OnChatSetInput(WPARAM wParam, LPARAM lParam);
    LRESULT OnEmoticonChosen(WPARAM wParam, LPARAM lParam);
    LRESULT OnLinkClicked(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The input's text cut to INPUT_BYTES on a character boundary; false when empty or gated.
    bool TakeInput(char (&text)[INPUT_BYTES + 1]);
    bool GateOpen() const;
    void Layout(int cx, int cy);
    void AfterSend(const char* text);
    void Append(const char* text);
    // A hidden-table room in which I play: tables and players' coming and going stay unseen.
    bool HidesTables();
    CString NameOrMe(int userId);

    DWORD m_lastSend = 0;
    BOOL m_emoticonButtonShown = TRUE;
    CChatRichEditCtrl m_log;
    int m_logId = 0;
    CComboBox m_input;
    CPictureButton m_emoticonButton;
    CEmoticonPickerWnd m_picker;
    CFont m_inputFont;
};
