/*
 * Lays the card slots out in two rows, adds up their points and paints cards and total into an
 * off-screen bitmap that is copied to the window in one step, so no half-drawn picture shows. The
 * size handler sets the slot positions that painting later reads. Painting looks the table view up
 * anew for the cloth, the card faces and the box colour, and goes on without them when there is
 * none. This code only reads a slot's Used and Card; they are filled in through the reference that
 * GetCard hands out.
 */
#include "game/TableView2.h"

#include <cstdio>
#include <cstring>

#include "framework/GameDraw.h"
#include "framework/GameFrameWnd.h"
#include "framework/GameMessages.h"
#include "framework/SkinLibrary.h"
#include "game/TableView.h"
#include "res/ZelkRes.h"
#include "rules/ZelkTableModel.h"
#include "rules/TableModelParams.h"

namespace {

constexpr int ROW_CARDS = 12;
constexpr int FIRST_ROW_Y = 2, SECOND_ROW_Y = 34;
constexpr int CARD_SPACE = 73;  // a card's width and the margins beside the rows
// A COLORREF holds red in its lowest byte and green in the next, so 0xFFFF is full red plus full
// green: yellow.
constexpr COLORREF TOTAL_COLOR = 0xFFFF;

// Starts from the stock GUI font so that its face and character set are kept; only height and
// weight change. A negative height asks for the character height without internal leading. The
// caller owns the font returned.
HFONT MakeGuiFont(int height, int weight)
{
    LOGFONTA font = {};
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    font.lfHeight = height;
    font.lfWeight = weight;
    return CreateFontIndirectA(&font);
}

void TextAt(HDC dc, HFONT font, int x, int y, const char* text)
{
    const HGDIOBJ old = SelectObject(dc, font);
    TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
    SelectObject(dc, old);
}

}  // namespace

IMPLEMENT_DYNCREATE(CTableView2, CGameFormView)

BEGIN_MESSAGE_MAP(CTableView2, CGameFormView)
    ON_WM_SIZE()
    ON_MESSAGE(WM_GAME_ENTERED, OnGameEntered)
END_MESSAGE_MAP()

CTableView2::CTableView2()
    : CGameFormView(IDD_TABLE_VIEW2), m_font(MakeGuiFont(-16, FW_NORMAL)), m_totalFont(MakeGuiFont(-20, FW_BOLD))
{
}

CTableView2::~CTableView2()
{
    DeleteObject(m_font);
    DeleteObject(m_totalFont);
}

CTableView* CTableView2::Table()
{
    CGameFrameWnd* frame = CGameFrameWnd::GetMainFrame();
    // The cast gives null both for a missing view and for a view of another class, so callers need
    // a single null test.
    return frame ? dynamic_cast<CTableView*>(frame->GetTableView()) : nullptr;
}

BOOL CTableView2::OnSize(UINT type, int cx, int cy)
{
    // When the base class answers FALSE, the old slot positions stay and nothing is repainted.
    if (!CGameFormView::OnSize(type, cx, cy)) return FALSE;
    LayoutCards(GetPaneWidth());
    Invalidate();
    return TRUE;
}

LRESULT CTableView2::OnGameEntered(WPARAM, LPARAM)
{
    RedrawPane();
    return 0;
}

void CTableView2::LayoutCards(int width)
{
    // Width 800 leaves a = 727, so the step is 66 with remainder 1 and x0 is 1. The twelfth card
    // then starts at 1 + 11 * 66 = 727, which leaves exactly CARD_SPACE up to the right edge.
    const int a = width - CARD_SPACE;
    const int step = a / (ROW_CARDS - 1);
    const int x0 = (a % (ROW_CARDS - 1) + 2) / 2;
    for (int i = 0; i < COLLECTED_CARDS; ++i) {
        m_cards[i].X = x0 + (i % ROW_CARDS) * step;
        m_cards[i].Y = i < ROW_CARDS ? FIRST_ROW_Y : SECOND_ROW_Y;
    }
}

int CTableView2::SumPoints() const
{
    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);
    int total = 0;
    for (const CardSlot& slot : m_cards) {
        // Used decides whether a slot counts, not the card's value, because 0 is itself a card.
        if (slot.Used) total += engine.GetCardPoints(slot.Card);
    }
    return total;
}

void CTableView2::DrawCards(CDC& dc) const
{
    const CTableView* table = Table();
    if (!table) return;
    for (const CardSlot& slot : m_cards) {
        // Drawing goes in index order, so where cards overlap, the right neighbour covers the left
        // one and the second row covers the first.
        if (slot.Used) const_cast<CTableView*>(table)->GetCardArea().DrawLargeFace(dc, slot.Card, slot.X, slot.Y);
    }
}

void CTableView2::DrawTotal(CDC& dc) const
{
    const int total = SumPoints();
    if (total == 0) return;
    char number[16];
    std::snprintf(number, sizeof number, "%d", total);
    const SIZE labels = GetTextSize(dc, m_font, "共分");
    const SIZE digits = GetTextSize(dc, m_totalFont, number);
    CRect client;
    GetClientRect(&client);
    // With right edge 600, labels 32 wide and digits 30, d is 538. The first label goes to 536,
    // the number to 552 and the last label to 582, ending at 598, two pixels short of the edge.
    // Half of labels.cx serves as the width of one label.
    const int d = client.right - labels.cx - digits.cx;
    const int top = client.bottom - digits.cy;
    const CTableView* table = Table();
    const RECT box{d - 4, top, client.right, client.bottom};
    HBRUSH fill = CreateSolidBrush(table ? table->GetTableColor() : 0);
    FillRect(dc, &box, fill);
    DeleteObject(fill);
    SetTextColor(dc, TOTAL_COLOR);
    SetBkMode(dc, TRANSPARENT);
    TextAt(dc, m_font, d - 2, top + 2, "共");
    TextAt(dc, m_font, d + labels.cx / 2 - 2 + digits.cx, top + 3, "分");
    TextAt(dc, m_totalFont, d + labels.cx / 2 - 2, top, number);
}

void CTableView2::OnDraw(CDC* dc)
{
    if (!dc) return;
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty()) return;
    CDC memory;
    memory.Attach(CreateCompatibleDC(*dc));
    // The bitmap is made from the window's DC: a new memory DC holds a monochrome bitmap, and one
    // compatible with it would have no colours.
    HBITMAP bitmap = CreateCompatibleBitmap(*dc, client.Width(), client.Height());
    const HGDIOBJ old = SelectObject(memory, bitmap);
    if (CTableView* table = Table()) table->DrawTable(memory, static_cast<const RECT&>(client));
    DrawCards(memory);
    DrawTotal(memory);
    BitBlt(*dc, 0, 0, client.Width(), client.Height(), memory, 0, 0, SRCCOPY);
    // This has to happen while the bitmap is still selected, since afterwards the memory DC no
    // longer holds the picture.
    CSkinLibrary::Get().SetBackgroundDC(m_hWnd, memory);
    // A bitmap cannot be deleted while a DC has it selected, so the old one goes back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
}
