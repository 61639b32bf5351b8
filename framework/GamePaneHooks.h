#pragma once
// The hooks through which the frame, the notification dispatcher and the application reach the
// three panes of the main frame (table pane, chat pane, player list). The panes derive from
// these; every hook does nothing here, so a pane overrides only what it shows. Notice bodies
// come with their length, and a hook reads only within it.
// Threads: user-interface thread only.
#include <cstdint>

struct UserRecord;

// The notices that more than one pane shows.
class CGamePaneHooks {
public:
    virtual ~CGamePaneHooks() = default;
    virtual void OnSystemMessage(const uint8_t*, int) {}
    virtual void OnRandomSeating(const uint8_t*, int) {}
    virtual void OnSilverMoved(const uint8_t*, int) {}
    virtual void OnClothingChanged(const uint8_t*, int) {}
    virtual void OnMembershipChanged(const uint8_t*, int) {}
    virtual void OnTableMoved(const uint8_t*, int) {}
    virtual void OnMemberAmulet(const uint8_t*, int) {}
    virtual void OnSeatNames(const uint8_t*, int) {}
    virtual void OnLotteryState(const uint8_t*, int) {}
    virtual void OnLotteryStateEx(const uint8_t*, int) {}
    virtual void OnLotteryDraw(const uint8_t*, int) {}
    virtual void OnLotteryBroadcast(const uint8_t*, int) {}
    virtual void OnRecharge(const uint8_t*, int) {}
    virtual void OnMoneyUpdate(const uint8_t*, int) {}
    virtual void OnGameResult(const uint8_t*, int) {}
    virtual void OnPlayerEntered(UserRecord*) {}
    virtual void OnPlayerLeft(UserRecord*) {}
};

class CGameTableHooks : public CGamePaneHooks {
public:
    // A game runs exactly while the turn clock runs.
    virtual bool IsClockRunning() { return false; }
    virtual void ResetTable() {}
    virtual void OnShowQrCode(const uint8_t*, int) {}
    // The idle time-out: armed on entering as a player, stopped on a start, forgotten when the
    // frame's idle-kick timer fired.
    // Whether the time-out was set.
    virtual bool InitIdleTimeout() { return false; }
    virtual void StopIdleTimer() {}
    virtual void ClearIdleTimer() {}
};

class CGameChatHooks : public CGamePaneHooks {
public:
    // A line with chat markup (what WM_CHAT_APPEND carries).
    virtual void AppendChatLine(const char*) {}
    // A downloaded notice text (large characters and live links allowed for it).
    virtual void AppendNotice(const char*) {}
    virtual void OnCallPlayer(const uint8_t*, int) {}
    virtual void OnChatRelay(const uint8_t*, int) {}
    virtual void OnTableChat(const uint8_t*, int) {}
    virtual void OnLookerLeft(UserRecord*) {}
    virtual void OnLookerEntered(UserRecord*) {}
};

class CGamePlayerHooks : public CGamePaneHooks {
public:
    virtual void RemoveUser(UserRecord*) {}
    virtual void AddUser(UserRecord*) {}
    virtual void InsertUser(UserRecord*) {}
    virtual void DeleteUser(UserRecord*) {}
    virtual void ReloadSeats() {}
    virtual void ReloadSeatsAfterMove() {}
    virtual void UpdateUserStats(const uint8_t*, int) {}
};
