#pragma once
// The game's notification handler: the game's own notification ids, each checked against its
// body and handed to the panes (table view, chat pane, player list, advert pane) and the game
// state; every other id goes on, unchanged, to the framework's dispatcher.
// Threads: user-interface thread only. Ownership: the application owns the one handler; the
// game state and the look-request setting are the application's, borrowed for its lifetime.
#include "framework/GameNotifyHandler.h"
#include "game/ZelkPaneEvents.h"

class CGameState;

class CZelkNotifyHandler : public CGameNotifyHandler {
public:
    // rejectLookAsks: the setting that, while non-zero, ignores looker-ons' requests to see a hand.
    CZelkNotifyHandler(CGameState& state, const int& rejectLookAsks);
    ~CZelkNotifyHandler() override;

    bool Dispatch(uint32_t id, const uint8_t* data, int length) override;
    void OnGameAborted(const uint8_t* data, int length) override;
    void OnRandomSeatingStart(const uint8_t* data, int length) override;
    virtual void OnWaitPlayers();
    virtual void OnAdvertText(const uint8_t* data, int length);

    void OnPlayerStarted(const uint8_t* data, int length);
    void OnGameStart(const uint8_t* data, int length);
    void OnGameEnd(const uint8_t* data, int length);
    void OnLookAsk(const uint8_t* data, int length);
    void OnLookPermission(const uint8_t* data, int length);
    void OnCardsThrown(const uint8_t* data, int length);
    void OnShowCards(const uint8_t* data, int length);
    void OnLookOnCards(const uint8_t* data, int length);
    void OnPassed(const uint8_t* data, int length);
    void OnPlayerOffline(const uint8_t* data, int length);
    void OnExitRequest(const uint8_t* data, int length);
    void OnExitAnswer(const uint8_t* data, int length);
    void OnPhoneLink(const uint8_t* data, int length);
    void OnGiveUpJokers(const uint8_t* data, int length);

protected:
    // The game's side of the main frame's panes; each null when the pane is absent.
    virtual IZelkTableEvents* GameTable() const;
    virtual IZelkChatEvents* GameChat() const;
    virtual IZelkPlayerEvents* GamePlayers() const;
    virtual IZelkAdvertEvents* GameAdvert() const;

private:
    void RefreshRanking() const;

    CGameState& m_state;
    const int& m_rejectLookAsks;
};
