#pragma once
// The client's copy of the server's table state: the table-state record, filled from the
// game-start record or replaced by the server's reply, and whether a game is in progress.
#include <windows.h>

#include "game/TableObject.h"
#include "platform/mfc/CDC.h"
#include "rules/protocol/ZelkRecords.h"

class CGameState : public CTableObject {
public:
    CGameState();

    GameInfoRecord& GetRecord() { return m_record; }
    const GameInfoRecord& GetRecord() const { return m_record; }

    // A new game: the fields the start record carries; the leave requests of the last game
    // are forgotten.
    void LoadStart(const GameStartRecord& start);
    void SetPlaying(bool playing) { m_playing = playing; }
    bool IsPlaying() const { return m_playing; }
    // On entering the table: a game is in progress when the record says one runs.
    void OnGameEntered();
    void OnGameEnd();

    bool IsIdle() const { return m_record.Status == 0; }
    bool IsMustBeat() const;
    bool IsNewRound() const { return m_record.ThrowsSinceClear == 0; }
    int GetTurnSeconds() const { return m_record.TurnSeconds; }
    int GetLastThrowChair() const { return m_record.TableChair; }
    int GetFirstPlayer() const { return m_record.FirstPlayer; }
    int GetRound() const { return m_record.GameNumber; }
    int GetBaseScore() const { return m_record.BaseScore; }
    bool IsForcedLeaveForbidden() const { return m_record.AnyChairFlag4000 != 0; }
    static RECT GetBannerRect() { return RECT{0, 0, 180, 50}; }
    // The banker: the first chair whose side (its low byte) no other chair shares; -1 when
    // none is alone on its side.
    int FindBankerChair() const;
    // The banker and the base score in the banner, while a game is in progress, in the device
    // context's font.
    void DrawBanner(CDC& dc) const;
    // Draws the banner again over the table at once.
    void RepaintBanner() const;

private:
    GameInfoRecord m_record;
    bool m_playing = false;
};
