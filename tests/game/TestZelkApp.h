#pragma once
// An application object launched for one chair of table 4 in room 3, with the game state as its
// table-state buffer and the other two chairs seated.
#include "framework/GameApp.h"
#include "game/GameState.h"

class CTestZelkApp : public CGameApp {
public:
    static constexpr int kUserId = 5001;
    static constexpr int kRoomId = 3;
    static constexpr int kTableNo = 4;
    // User ids of the other chairs: 7000 + chair.
    static constexpr int kOtherUserBase = 7000;

    explicit CTestZelkApp(int chair, int userId = kUserId, bool lookerOn = false);

    void* GetGameInfoRecord() override { return &m_state.GetRecord(); }
    // Launched again for the same chair, as its player or as a looker-on of it.
    void Relaunch(bool lookerOn);

    CGameState m_state;

private:
    int m_chair;
    int m_userId;
};
