#pragma once
// A table of the generic climbing family: the layer's own kinds and numbering, no wild cards
// unless a test sets them, and the card encoding of the two decks.
#include "rules/Cards.h"
#include "rules/ClimbTableModel.h"

class CClimbTestTable : public CClimbTableModel {
public:
    explicit CClimbTestTable(const TableModelParams& params = CLIENT_TABLE_MODEL_PARAMS)
        : CClimbTableModel(params)
    {
    }
    int GetSuit(CardId id) const override { return GetCardSuit(id); }
    int GetRank(CardId id) const override { return GetCardRank(id); }

    // What the analysis of plays never reaches.
    bool CheckDeck() const override { return false; }
    int AssignSides() override { return 0; }
    int CalcSettlement(const GameResultRecord&, int*) const override { return 0; }
    bool IsWinningChair(const GameResultRecord&, int) const override { return false; }
    int CalcBaseScore(int requested) const override { return requested; }
    int GetGameInfoSize() const override { return 0; }
    int GetGameInfo(void*, int, int, bool) const override { return 0; }
    int GetGameStartSize() const override { return 0; }
    int GetGameStart(void*, int, int, bool) const override { return 0; }
    int GetGameResultSize() const override { return 0; }
    int GetGameResult(void*, int, int) override { return 0; }

protected:
    void Shuffle() override {}
    int SelectDealer() override { return 0; }
    void Deal() override {}
    int OnAfterDeal() override { return 1; }
    int SelectBanker() override { return 0; }
    int SettleRewards(const GameResultRecord&, int*, int*) const override { return 0; }
};
