#pragma once
// What the game's panes need of the game's application object beyond the framework's
// application: the one game state it owns and its sound switch. The game's application
// implements it; a pane finds it through GetGameAppParts. User-interface thread only.
class CGameState;

class IGameAppParts {
public:
    virtual CGameState& GetGameState() = 0;
    // While set, the application plays no sound at all.
    virtual bool IsSilence() const = 0;
    virtual void SetSilence(bool silence) = 0;

protected:
    ~IGameAppParts() = default;
};

// The current application's parts; null without a game application.
IGameAppParts* GetGameAppParts();
