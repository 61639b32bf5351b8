#pragma once
// What the game's notifications call on the panes of the main frame: the table view, the chat
// pane, the player list and the advert pane. Each pane implements its interface; the game's
// notification handler finds it through the framework's pane getters (the advert pane through
// the main frame) and hands it bodies already checked: chairs 0..2 and card counts of at most
// 36. User-interface thread only; the bodies stay the caller's.
#include <windows.h>

#include <cstdint>

#include "rules/protocol/GameNotices.h"
#include "rules/protocol/ZelkRecords.h"

class CGameState;

// wParam: a heap copy (new[]) of the advert page address; the pane navigates to it and frees it.
constexpr UINT WM_ADVERT_TEXT = 0x85BA;

class IZelkTableEvents {
public:
    virtual void OnGameStart() = 0;
    virtual void OnGameEnd(const GameResultRecord& result) = 0;
    virtual void OnCardsThrown(const ThrowNotice& notice) = 0;
    virtual void OnPassed(const PassNotice& notice) = 0;
    virtual void OnGiveUpJokers(int chair, int nextChair) = 0;
    // The cards the server shows for a chair (the throw notice's layout).
    virtual void OnShowCards(const ThrowNotice& notice) = 0;
    virtual void OnPlayerOffline(int chair, uint32_t state) = 0;
    virtual void OnPlayerStarted(int chair) = 0;
    virtual void OnLookOnCards(const LookOnCardsNotice& notice) = 0;
    virtual void OnLookPermission(int lookerUserId, bool allow) = 0;
    // The server's phone link: length bytes of text, not terminated.
    virtual void SetPhoneLink(const char* text, int length) = 0;
    virtual void ShowWaitAnimation(bool on) = 0;
    virtual void RepaintReadyMark(int seat) = 0;

protected:
    ~IZelkTableEvents() = default;
};

class IZelkChatEvents {
public:
    virtual void ShowRoundBanner() = 0;
    virtual void ShowPlayerStarted(int userId) = 0;
    // +0 the player's user id, +16 the looker-on's, +20 the allow flag.
    virtual void ShowLookPermission(const LookPermissionBody& body) = 0;

protected:
    ~IZelkChatEvents() = default;
};

class IZelkPlayerEvents {
public:
    virtual void UpdateSeatStats(const GameResultRecord& result) = 0;
    virtual void ShowLookAskPopup(int lookerUserId) = 0;
    // reason: NUL-terminated, at most EXIT_REASON_FIELD - 1 bytes.
    virtual void ShowExitRequest(int requesterUserId, const char* reason) = 0;

protected:
    ~IZelkPlayerEvents() = default;
};

class IZelkAdvertEvents {
public:
    // Clicks the page's ranking refresh.
    virtual void RefreshRanking() = 0;
    // The pane's window, which WM_ADVERT_TEXT goes to; null while it has none.
    virtual HWND GetAdvertWindow() const = 0;

protected:
    ~IZelkAdvertEvents() = default;
};

// The main frame hands out its advert pane through this; null while it has none.
class IZelkAdvertHolder {
public:
    virtual IZelkAdvertEvents* GetAdvertEvents() = 0;

protected:
    ~IZelkAdvertHolder() = default;
};
