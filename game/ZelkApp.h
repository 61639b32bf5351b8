#pragma once
// This game's application object: the framework's application with the game's connection,
// notification handler and game state, its four settings (Zelk.ini [GAMESET]) and its main
// window, and the gate every sound effect passes.
// Threads: user-interface thread; the one object lives for the whole process.
#include "framework/GameApp.h"
#include "game/GameAppParts.h"
#include "game/GameState.h"
#include "game/ZelkConnection.h"
#include "game/ZelkNotifyHandler.h"
#include "game/ZelkSettings.h"

class CZelkApp : public CGameApp, public IGameAppParts {
public:
    static constexpr int DEFAULT_PORT = 21398;
    static constexpr int VERSION_MAJOR = 5;
    static constexpr int VERSION_MINOR = 1;

    // The running game application, or null.
    static CZelkApp* GetCurrent();

    CZelkApp();
    ~CZelkApp() override;

    BOOL InitInstance() override;
    void PrefetchWindowResources() override;
    int ExitInstance() override;
    CGameNotifyHandler* GetNotifyHandler() override { return &m_notifyHandler; }
    CGameConnection* GetConnection() override { return &m_connection; }
    int GetEnterOption() override { return 0; }
    void* GetGameInfoRecord() override { return &m_state.GetRecord(); }
    void PlaySound(UINT soundId, DWORD flags) override;

    void LoadSettings();
    void SaveSettings();
    BOOL CreateMainWindow();

    ZelkSettings& GetSettings() override { return m_settings; }
    CZelkConnection& GetZelkConnection() { return m_connection; }
    CGameState& GetGameState() override { return m_state; }
    bool IsSilence() const override { return m_settings.Silence != 0; }
    void SetSilence(bool silence) override { m_settings.Silence = silence ? 1 : 0; }
    COLORREF GetBankerColor() const override { return static_cast<COLORREF>(m_settings.BankerColor); }

private:
    ZelkSettings m_settings;
    CZelkConnection m_connection;
    CGameState m_state;
    CZelkNotifyHandler m_notifyHandler{m_state, m_settings.RejectKanPaiAsk};
};
