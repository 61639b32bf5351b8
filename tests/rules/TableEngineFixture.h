#pragma once
// An engine with a clock the tests set, three seated players and a game start.
#include "rules/ZelkTableModel.h"

#include <memory>

// Three players (user ids 1..3) with the given silver and score; first flag words (CHF_SILVER
// settles silver).
inline void SeatThreePlayers(CTableModel& table, int silver, int score, uint32_t flags = 0)
{
    for (int c = 0; c < 3; ++c) {
        auto user = std::make_unique<CTableUser>();
        user->UserId = c + 1;
        user->Silver = silver;
        user->Score = score;
        table.AddPlayer(std::move(user), c);
        table.SetChairFlags(c, flags, 0);
    }
}

class CTestTable : public CZelkTableModel {
public:
    explicit CTestTable(const TableModelParams& params = CLIENT_TABLE_MODEL_PARAMS)
        : CZelkTableModel(params)
    {
    }
    uint32_t Now() const override { return m_Now; }
    void Advance(uint32_t ms) { m_Now += ms; }

    void SeatPlayers(int silver, int score, uint32_t flags = 0)
    {
        SeatThreePlayers(*this, silver, score, flags);
    }

    // The chair's cards as a 64-slot throw list.
    std::vector<CardId> HandList(int chair) const
    {
        std::vector<CardId> list(THROW_SLOTS, NO_CARD);
        GetHand(chair, list.data(), HAND_SLOTS);
        return list;
    }

    // Plays out the chair's hand but for the cards kept.
    void KeepOnly(int chair, const std::vector<CardId>& kept)
    {
        std::vector<CardId> gone = HandList(chair);
        for (CardId& id : gone)
            for (CardId keep : kept)
                if (id == keep) id = NO_CARD;
        RemoveCards(chair, gone.data());
    }

private:
    uint32_t m_Now = 1000;
};

inline GameStartParams OpenStart()
{
    GameStartParams params{};
    params.Stake = 1;
    params.MinScore = -1000000;
    params.MaxScore = 1000000;
    params.GamesPerPlayer = 1000000;
    params.GamesPerTable = 1000000;
    params.RequestedBaseScore = 10;
    return params;
}

// A table of three players with silver settled and its first game started.
inline std::unique_ptr<CTestTable> StartedTable(uint32_t seed)
{
    auto table = std::make_unique<CTestTable>();
    table->SetRandomSeed(seed);
    table->SeatPlayers(100000, 100, CHF_SILVER);
    int chair = -1;
    table->StartGame(chair, OpenStart());
    return table;
}
