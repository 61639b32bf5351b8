#pragma once
// The framework's notification dispatcher: each framework notification id maps to one virtual
// handler, which updates the application's user records and calls the hooks of the panes the
// main frame offers. The game's handler sees every notification first and passes the rest here.
// Every handler gets the body with its length and ignores a body shorter than its fields.
// Threads: user-interface thread only, inside the frame's handling of socket data; the body
// stays the frame's.
#include <cstdint>

class CGameApp;
class CGameFrameWnd;
class CGameTableHooks;
class CGameChatHooks;
class CGamePlayerHooks;

class CGameNotifyHandler {
public:
    virtual ~CGameNotifyHandler() = default;

    // Runs the handler of the id; false for an id the framework does not know (dropped).
    virtual bool Dispatch(uint32_t id, const uint8_t* data, int length);
    virtual void OnUserStats(const uint8_t* data, int length);
    virtual void OnGameAborted(const uint8_t* data, int length);
    virtual void OnChatRelay(const uint8_t* data, int length);
    virtual void OnTableChat(const uint8_t* data, int length);
    virtual void OnCallPlayer(const uint8_t* data, int length);
    virtual void OnRelayToHall(const uint8_t* data, int length);
    virtual void OnLookerLeft(const uint8_t* data, int length);
    virtual void OnEndSilverShort(const uint8_t* data, int length);
    virtual void OnEndScoreShort(const uint8_t* data, int length);
    virtual void OnEndScoreOver(const uint8_t* data, int length);
    virtual void OnEndUserBouts(const uint8_t* data, int length);
    virtual void OnEndTableBouts(const uint8_t* data, int length);
    virtual void OnEndClosedHours(const uint8_t* data, int length);
    virtual void OnEndMessage(const uint8_t* data, int length);
    virtual void OnShowResult(const uint8_t* data, int length);
    virtual void OnSilverMoved(const uint8_t* data, int length);
    virtual void OnTableMoved(const uint8_t* data, int length);
    virtual void OnMemberAmulet(const uint8_t* data, int length);
    virtual void OnSeatNames(const uint8_t* data, int length);
    virtual void OnRecharge(const uint8_t* data, int length);
    virtual void OnMoneyUpdate(const uint8_t* data, int length);
    virtual void OnGameResult(const uint8_t* data, int length);
    virtual void OnShowQrCode(const uint8_t* data, int length);
    virtual void OnClothingChanged(const uint8_t* data, int length);
    virtual void OnMembershipChanged(const uint8_t* data, int length);
    virtual void OnLotteryState(const uint8_t* data, int length);
    virtual void OnLotteryStateEx(const uint8_t* data, int length);
    virtual void OnLotteryDraw(const uint8_t* data, int length);
    virtual void OnLotteryBroadcast(const uint8_t* data, int length);
    virtual void OnSystemMessage(const uint8_t* data, int length);
    virtual void OnPlayerEntered(const uint8_t* data, int length);
    virtual void OnPlayerLeft(const uint8_t* data, int length);
    virtual void OnRandomSeating(const uint8_t* data, int length);
    // The game's start data that follows the new seat list; nothing in the framework.
    virtual void OnRandomSeatingStart(const uint8_t* data, int length);

protected:
    CGameApp& App() const;
    // The panes of the thread's main frame; each may be absent.
    CGameTableHooks* Table() const;
    CGameChatHooks* Chat() const;
    CGamePlayerHooks* Players() const;
    // A table-end notice: a modeless box whose closing ends the client.
    void ShowEndBox(const char* text, int seconds, int extraHeight = 0);
    // The name of the user at +0 of a table-end body.
    void ShowUserEndBox(const char* format, const uint8_t* data, int length);
};
