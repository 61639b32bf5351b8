#pragma once
// What the game's panes need of the game's application object beyond the framework's
// application: the one game state it owns, its sound switch, the banker's plate colour and the
// four game settings that the settings box edits.
// The game's application implements it; a pane finds it through GetGameAppParts.
// User-interface thread only.
#include <windows.h>

class CGameState;
struct ZelkSettings;

class IGameAppParts {
public:
    virtual CGameState& GetGameState() = 0;
    // While set, the application plays no sound at all.
    virtual bool IsSilence() const = 0;
    virtual void SetSilence(bool silence) = 0;
    virtual COLORREF GetBankerColor() const = 0;
    // The settings kept in the game's settings file; the sound switch and the colour read them.
    virtual ZelkSettings& GetSettings() = 0;

protected:
    ~IGameAppParts() = default;
};

// The current application's parts; null without a game application.
IGameAppParts* GetGameAppParts();
