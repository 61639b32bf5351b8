#pragma once
// The game's table pane: the table with the cards, the seat plates and the clock, the buttons
// of my turn and the options, the combination chooser, the throw and pass of my own turn, the
// timers (turn clock, automatic pass and give-up, automatic play, playing for an absent player,
// reward beeps, the start limit), the life of the table around the games (entering, start,
// deal, end, the result, the next game), what the server tells of the other players (throws,
// passes, give-ups, shown cards, drops, the watched hand) and the waiting animation and phone
// panel. Split by concern across TableView*.cpp.
// Threads: user-interface thread only; its requests block that thread until their reply.
// Ownership: the view owns its card area, seat plates, fonts, menu, result box, waiting
// animation and phone panel; the application owns the game state and the connection it borrows.
#include <cstdint>

#include "framework/GameTableView.h"
#include "controls/COwnerDrawMenu.h"
#include "game/CardArea.h"
#include "game/CardAreaHost.h"
#include "game/GameState.h"
#include "game/QrPanel.h"
#include "game/ResultDlg.h"
#include "game/SoundPlayer.h"
#include "game/TableButtons.h"
#include "game/TableSeats.h"
#include "game/WaitAnimation.h"
#include "game/ZelkPaneEvents.h"
#include "platform/mfc/CButton.h"
#include "rules/protocol/GameRequests.h"
#include "rules/protocol/ZelkRecords.h"

class CZelkConnection;

constexpr UINT ID_TYPE_MENU_FIRST = 32783;  // .. 32792, one per reading of the selection
constexpr int TYPE_MENU_ITEMS = 10;

constexpr UINT_PTR TIMER_LOOK_BUTTON = 7;
constexpr UINT_PTR TIMER_START_WAIT = 14;
constexpr UINT_PTR TIMER_REWARD_BEEP = 20;
constexpr UINT START_WAIT_MS = 30000;
constexpr UINT REWARD_BEEP_MS = 300;
constexpr UINT LOOK_BUTTON_MS = 15000;
// How long a thrown card stays raised in a hand I see, and shown cards stay on the table.
constexpr DWORD THROW_SHOW_MS = 500;
constexpr DWORD SHOWN_CARDS_MS = 2000;
// My turns that may run out in a row before automatic play takes over.
constexpr int EXPIRED_TURNS_BEFORE_AUTO = 2;

class CTableView : public CGameTableView, public ICardAreaHost, public IZelkTableEvents {
    DECLARE_DYNCREATE(CTableView)
public:
    CTableView();
    ~CTableView() override;

    CCardArea& GetCardArea() { return m_cards; }
    CSoundPlayer& GetSoundPlayer() { return m_soundPlayer; }
    CTableSeats& GetSeats() { return m_seats; }

    // Buttons.
    void ShowPlayButtons(bool show);
    void ShowOptionButtons(bool show);
    void UpdatePlayButton() override;
    void UpdatePassButton();
    void UpdateHintButton();
    bool CanPlaySelection() const;
    bool CanPass() const;
    bool CanHint();

    // My turn.
    void OnPlay();
    void OnPass();
    void OnHint();
    bool IsSelectionAmbiguous() const;
    void ShowTypeMenu(bool show);
    // The combination menu as last loaded (empty before).
    const COwnerDrawMenu& GetTypeMenu() const { return m_typeMenu; }
    void ThrowAsMenuItem(int n);
    // My selection thrown as the type; automatic play throws through here as well, never as
    // a reading picked from the chooser.
    void ThrowSelection(uint32_t type) override;
    void Pass() override;
    int FindBankerChair();
    // Whether the throw being sent was picked from the chooser (the connection asks).
    bool IsTypeChosen() const { return m_menuFlag; }

    // Clock and timers.
    void OnCountdownExpired();
    void ArmPlayForAbsent(bool expired);
    void OnAutoPlayOn();
    void OnAutoPlayOff();
    void StartRewardBeeps(int n);
    void OnRewardBeep();
    void OnSoundOn();
    void OnSoundOff();
    void SetSilence(bool silence);
    int GetExpiredTurns() const { return m_expiredTurns; }
    UINT_PTR GetStartWaitTimer() const { return m_startWaitTimer; }
    int GetRewardBeepsLeft() const { return m_beeps - m_beepsDone; }

    // The picture files LoadSkin reads, under the program's folder.
    static std::vector<std::string> GetPicturePaths(const char* programDir);

    // The games.
    void LoadSkin();
    void RefreshGameInfo();
    void OnStart();
    void OnGameStart();
    void BeginPlay() override;
    void OnGameEnd(const GameResultRecord& result);
    void ShowResult(const GameResultRecord& result);
    void PrepareNextGame();
    void ResetTable() override;
    void OnPlayerEntered(UserRecord* user) override;
    void OnPlayerLeft(UserRecord* user) override;
    void OnRandomSeating(const uint8_t* data, int length) override;
    CResultDlg& GetResultDialog() { return m_resultDlg; }

    // What the server tells of the table (bodies checked by the notification handler).
    void OnCardsThrown(const ThrowNotice& notice) override;
    void OnPassed(const PassNotice& notice) override;
    void OnGiveUpJokers(int chair, int nextChair) override;
    void OnShowCards(const ThrowNotice& notice) override;
    void OnPlayerOffline(int chair, uint32_t state) override;
    void OnPlayerStarted(int chair) override;
    void OnLookOnCards(const LookOnCardsNotice& notice) override;
    void OnLookPermission(int lookerUserId, bool allow) override;
    void RepaintReadyMark(int seat) override;
    // The look button of a looker-on: one request per 15 seconds.
    void OnAskLook();

    // The waiting animation and the phone panel.
    void ShowWaitAnimation(bool on) override;
    void DrawWaitAnimation(CDC& dc) const;
    RECT GetWaitAnimationRect() const;
    const CWaitAnimation& GetWaitAnimation() const { return m_waitAnimation; }
    void OnShowQrCode(const uint8_t* data, int length) override;
    virtual void RenderQrCode(const char* text);
    void DrawQrPanel(CDC& dc) const;
    const CQrPanel& GetQrPanel() const { return m_qrPanel; }
    void OnQrToggle();
    void OnQrClose();
    void OnOpenPhoneLink();
    void SetPhoneLink(const char* text, int length) override;

    // The table background of one rectangle, and the cloth's plain colour.
    void DrawTable(CDC* dc, const CRect& rect) override;
    COLORREF GetTableColor() const { return m_backgroundColor; }

    // What the card area and the seat plates reach through.
    HWND GetAreaWindow() const override { return m_hWnd; }
    SIZE GetAreaSize() const override;
    void DrawTable(CDC& dc, const RECT& area) override;
    RECT GetPlateRect(int seat) const override;
    void DrawPlate(CDC& dc, int seat) override;
    HFONT GetCountFont() const override { return m_countFont; }
    CGameState& GetGameState() override;
    int GetTurnSeat() const override { return m_seats.GetTurnSeat(); }
    bool IsTurnNewRound() const override { return m_seats.IsNewRound(); }
    int GetClockSeconds() const override { return m_seats.GetCountdown(); }
    void ResumeTurn(int seat, bool newRound) override;
    UINT_PTR StartTimer(UINT_PTR id, UINT elapse) override;
    void StopTimer(UINT_PTR id) override;
    void PlaySound(UINT id, DWORD flags) override;

    // The timer message; the tests call it as a window would.
    void OnTimer(UINT_PTR id);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC* dc) override;

    // The user-interface thread holds a picture on screen this long; nothing else is handled
    // meanwhile.
    virtual void HoldPicture(DWORD ms);

    LRESULT OnGameEntered(WPARAM, LPARAM);
    LRESULT OnResultClosed(WPARAM, LPARAM);
    BOOL OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnSortMode();
    void OnTypeMenu(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    CGameApp* App() const;
    // The main frame's score board: each chair's score change of a game; its rows anew, with
    // its six values cleared first or not; six values loaded from a restored game.
    void AddRoundScores(const int32_t* changes);
    void RefreshScoreBoard(bool clear);
    void LoadScoreBoard(const int32_t* last, const int32_t* total);
    CZelkConnection* Connection() const;
    bool IsLooker() const;
    bool IsStandaloneApp() const;
    bool IsMyTurn() const { return m_seats.GetTurnSeat() == SEAT_OWN && m_seats.IsPlayPhase(); }
    CWnd* Button(int id) const { return GetDlgItem(id); }
    void ShowButton(int id, bool show);
    void EnableButton(int id, bool enable);
    void LayoutButtons();
    // One throw of my selection; corrected tells that it is the server's correction of this
    // turn's throw, which is never corrected again.
    void ThrowCards(uint32_t type, bool corrected);
    // The cards of a correction, when every one is in my hand.
    bool SelectCorrection(const CardId* correction);
    void OnClockTick();
    void OnPlayForAbsent();
    void OnStartWait();
    void OnGiveUpJokers();
    void OnAutoPass();
    void ClearSelection();
    // Stops a table-view timer whose id is stored, and forgets it.
    void KillStoredTimer(UINT_PTR& stored);
    void PrepareTable(bool armStartLimit);
    void RestoreGame();
    // The turn came to the seat by a notice: my buttons and the automatic pass or give-up when
    // it is mine.
    void TakeTurnByNotice(int seat, bool newRound, bool checkAutoPass);
    void OnWaitAnimationStep();

    COwnerDrawMenu m_typeMenu;
    CButton m_buttons[TABLE_BUTTONS];
    HFONT m_buttonFont = nullptr;
    HFONT m_countFont = nullptr;
    CGameState m_noGame;  // what the view shows without a game application: no game
    CCardArea m_cards;
    CTableSeats m_seats;
    CSoundPlayer m_soundPlayer;
    bool m_menuFlag = false;
    bool m_throwPending = false;  // a throw of mine waits for its reply
    int m_hintCounter = 0;
    int m_expiredTurns = 0;
    int m_beeps = 0;
    int m_beepsDone = 0;
    UINT_PTR m_beepTimer = 0;
    UINT_PTR m_startWaitTimer = 0;
    UINT_PTR m_lookTimer = 0;
    CResultDlg m_resultDlg;
    CWaitAnimation m_waitAnimation;
    UINT_PTR m_waitTimer = 0;
    CQrPanel m_qrPanel;
    bool m_pressed = false;
    bool m_dragging = false;
    CPoint m_pressPoint;
};
