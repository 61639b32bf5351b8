// Card area: drawing of the cards through their masks and of the area's sprites.
#include "game/CardArea.h"

#include "game/CardPainter.h"
#include "rules/Cards.h"

namespace {

// The landscape size is the portrait size turned on its side, for the cards of the left and right
// seats. Large and portrait match the two sizes that CardSlot::Large tells apart.
constexpr int LARGE_W = 71, LARGE_H = 96;
constexpr int LANDSCAPE_W = 68, LANDSCAPE_H = 50;
constexpr int PORTRAIT_W = 50, PORTRAIT_H = 68;
// A COLORREF holds blue, green, red from the high byte down, so 0x3C00 is green 60 with no red or
// blue: a dark green.
constexpr COLORREF GROUP_COUNT_COLOR = 0x3C00;

}  // namespace

// Image, mask and size must belong to the same shape: the painter clears the target by the mask
// and then ORs the image in, so a mismatched pair would leave wrong pixels around or inside the
// card.
void CCardArea::BlitCard(CCardPainter& painter, HBITMAP image, Mask mask, int x, int y, int cx, int cy) const
{
    painter.Draw(image, m_images.masks[mask], x, y, cx, cy);
}

void CCardArea::DrawFace(CCardPainter& painter, CardId card, bool small, int x, int y) const
{
    const int index = GetCardBitmapIndex(card);
    // A negative index has no bitmap; leaving here keeps it from reaching the face arrays.
    if (index < 0) return;
    if (small) BlitCard(painter, m_images.smallFaces[index], MASK_LANDSCAPE, x, y, LANDSCAPE_W, LANDSCAPE_H);
    else BlitCard(painter, m_images.faces[index], MASK_LARGE, x, y, LARGE_W, LARGE_H);
}

void CCardArea::DrawLargeFace(CDC& dc, CardId card, int x, int y) const
{
    // This builds a painter for a single card. Loops over many cards share one painter and call
    // DrawFace instead.
    CCardPainter painter(dc);
    DrawFace(painter, card, false, x, y);
}

void CCardArea::DrawSeatBack(CCardPainter& painter, int seat, int x, int y) const
{
    if (seat == SEAT_TOP) BlitCard(painter, m_backs[BACK_TOP], MASK_PORTRAIT, x, y, PORTRAIT_W, PORTRAIT_H);
    else BlitCard(painter, m_backs[seat == SEAT_LEFT ? BACK_LEFT : BACK_RIGHT], MASK_LANDSCAPE, x, y, LANDSCAPE_W, LANDSCAPE_H);
}

void CCardArea::DrawHand(CDC& dc, int seat)
{
    switch (seat) {
    case SEAT_LEFT: DrawHandLeft(dc); break;
    case SEAT_RIGHT: DrawHandRight(dc); break;
    case SEAT_TOP: DrawHandTop(dc); break;
    case SEAT_OWN:
        // The counts are written into the slots just before they are read, so the numbers drawn
        // fit the hand as it is now. This is why DrawHand cannot be const.
        MarkGroupCounts(SEAT_OWN);
        DrawHandMine(dc);
        break;
    default: break;
    }
}

void CCardArea::DrawHandLeft(CDC& dc) const
{
    DrawHandSide(dc, SEAT_LEFT);
}

void CCardArea::DrawHandRight(CDC& dc) const
{
    DrawHandSide(dc, SEAT_RIGHT);
}

// The two side hands differ only by their place and their backs.
void CCardArea::DrawHandSide(CDC& dc, int seat) const
{
    CCardPainter cards(dc);
    const RECT area = GetSeatHandRect(seat);
    for (const CardSlot& slot : m_hand[seat]) {
        if (!slot.Used) continue;
        const int x = area.left + slot.X, y = area.top + slot.Y;
        if (slot.FaceUp) DrawFace(cards, slot.Card, true, x, y);
        else DrawSeatBack(cards, seat, x, y);
    }
}

void CCardArea::DrawHandTop(CDC& dc) const
{
    CCardPainter cards(dc);
    const RECT area = GetSeatHandRect(SEAT_TOP);
    for (const CardSlot& slot : m_hand[SEAT_TOP]) {
        if (!slot.Used || slot.FaceUp) continue;  // the top seat never shows a face
        DrawSeatBack(cards, SEAT_TOP, area.left + slot.X, area.top + slot.Y);
    }
}

void CCardArea::DrawHandMine(CDC& dc)
{
    CCardPainter cards(dc);
    const RECT area = GetSeatHandRect(SEAT_OWN);
    for (const CardSlot& slot : m_hand[SEAT_OWN]) {
        if (!slot.Used) continue;
        const int x = area.left + slot.X, y = area.top + slot.Y;
        if (!slot.FaceUp) {
            // A face-down card of the own hand ends here, so it shows neither a group count nor a
            // drag mark.
            BlitCard(cards, m_backs[BACK_LARGE], MASK_LARGE, x, y, LARGE_W, LARGE_H);
            continue;
        }
        DrawFace(cards, slot.Card, false, x, y);
        // Drawn after the face so that the number lies over it. Five cards of one value show 5 on
        // the first of them; three show nothing.
        if (slot.GroupCount > 3) DrawGroupCount(dc, slot, POINT{x, y});
        if (slot.Marked) DrawSprite(dc, SPRITE_DRAG_MARK, x, y);
    }
}

void CCardArea::DrawGroupCount(CDC& dc, const CardSlot& slot, POINT origin) const
{
    char text[16];
    // The returned length excludes the terminating zero, as TextOutA needs it. Sixteen bytes hold
    // any 32-bit number with its sign.
    const int length = wsprintfA(text, "%d", slot.GroupCount);
    const HFONT font = m_host ? m_host->GetCountFont() : nullptr;
    // Without a host or font the text uses whatever font the context already has, and nothing is
    // put back afterwards.
    const HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    const COLORREF oldColor = SetTextColor(dc, GROUP_COUNT_COLOR);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, origin.x + 2, origin.y + 75, text, length);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColor);
    if (font) SelectObject(dc, oldFont);
}

void CCardArea::DrawPlayed(CDC& dc, int seat) const
{
    if (!IsSeat(seat)) return;
    CCardPainter cards(dc);
    const RECT area = GetPlayedOrigin(seat);
    int leftmost = -1;
    // The rightmost card lies on top on every seat.
    for (int k = 0; k < HAND_SLOTS; ++k) {
        // Later cards cover earlier ones, so the right seat is walked from its last slot down to
        // slot 0.
        const CardSlot& slot = m_played[seat][seat == SEAT_RIGHT ? HAND_SLOTS - 1 - k : k];
        if (!slot.Used) continue;
        DrawFace(cards, slot.Card, false, area.left + slot.X, area.top + slot.Y);
        if (leftmost < 0 || slot.X < leftmost) leftmost = slot.X;
    }
    // The size of a bomb lying on the table, until a new round begins.
    if (leftmost >= 0 && !IsNewRoundNow() && m_playedType[seat] == CT_BOMB) {
        // The sprite is picked by the card count: a bomb of six uses SPRITE_BOMB_BASE + 6. It is
        // placed from the leftmost card found above, so it follows the play's width.
        DrawSprite(dc, SPRITE_BOMB_BASE + m_playedCount[seat], area.left + leftmost + 5, area.bottom - 27);
    }
}

void CCardArea::DrawBottomCards(CDC& dc) const
{
    CCardPainter cards(dc);
    const RECT area = GetBottomCardsRect();
    for (const CardSlot& slot : m_bottom) {
        if (!slot.Used) continue;
        const int x = area.left + slot.X, y = area.top + slot.Y;
        // A face-up card is drawn large even when Large is 0; that flag only chooses between the
        // two backs.
        if (!slot.Large && !slot.FaceUp) BlitCard(cards, m_backs[BACK_PILE], MASK_PORTRAIT, x, y, PORTRAIT_W, PORTRAIT_H);
        else if (slot.FaceUp) DrawFace(cards, slot.Card, false, x, y);
        else BlitCard(cards, m_backs[BACK_LARGE], MASK_LARGE, x, y, LARGE_W, LARGE_H);
    }
}

void CCardArea::DrawDealPile(CDC& dc) const
{
    CCardPainter cards(dc);
    const RECT area = GetDealRect();
    // Drawn from the last card to card 0, which ends on top. DealOneCard clears Used from card 0
    // upwards, so the pile shrinks from its top.
    for (int i = DECK_CARDS - 1; i >= 0; --i) {
        const CardSlot& slot = m_deal[i];
        if (slot.Used) {
            BlitCard(cards, m_backs[BACK_PILE], MASK_PORTRAIT, area.left + slot.X, area.top + slot.Y,
                     PORTRAIT_W, PORTRAIT_H);
        }
    }
}

void CCardArea::DrawLogo(CDC& dc) const
{
    const RECT logo = GetLogoRect();
    DrawSprite(dc, SPRITE_LOGO, logo.left, logo.top);
}

void CCardArea::DrawAutoPlayBadge(CDC& dc) const
{
    if (!m_autoPlay) return;
    const RECT badge = GetAutoPlayBadgeRect();
    DrawSprite(dc, SPRITE_AUTO_PLAY, badge.left, badge.top);
}

void CCardArea::DrawCards(CDC& dc)
{
    DrawDealPile(dc);
    DrawBottomCards(dc);
    for (const int seat : {SEAT_LEFT, SEAT_RIGHT, SEAT_OWN}) DrawHand(dc, seat);
    // A second loop, so that played cards lie over all the hands where they overlap. The top seat
    // is in neither loop.
    for (const int seat : {SEAT_LEFT, SEAT_RIGHT, SEAT_OWN}) DrawPlayed(dc, seat);
}
