#pragma once
// The collected-cards pane: up to 24 cards in two rows over the table's cloth and, in its bottom
// right corner, their point total (共 n 分). It borrows the main frame's table view for the
// cloth and the card faces; the main frame does not make it.
// Threads: user-interface thread only. Ownership: the pane owns its fonts and card list.
#include "framework/GameFormView.h"
#include "game/CardSlot.h"

class CTableView;

constexpr int COLLECTED_CARDS = 24;

class CTableView2 : public CGameFormView {
    DECLARE_DYNCREATE(CTableView2)
public:
    CTableView2();
    ~CTableView2() override;

    CardSlot& GetCard(int i) { return m_cards[i >= 0 && i < COLLECTED_CARDS ? i : 0]; }
    // Two rows of twelve across a pane of this width.
    void LayoutCards(int width);
    int SumPoints() const;
    void DrawCards(CDC& dc) const;
    void DrawTotal(CDC& dc) const;

protected:
    void OnDraw(CDC* dc) override;
    BOOL OnSize(UINT type, int cx, int cy);
    LRESULT OnGameEntered(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    // The main frame's table view; null without one.
    static CTableView* Table();

    CardSlot m_cards[COLLECTED_CARDS] = {};
    HFONT m_font = nullptr;
    HFONT m_totalFont = nullptr;
};
