#pragma once
// Every card shown on the table: the four seats' hands, the cards each seat played last, the
// three bottom cards and the 108-card deal pile; the card bitmaps and the table's sprites; the
// selection in the own hand, its two sort orders, the hint search and the decisions of
// automatic play. A member of the table view, which it reaches through ICardAreaHost (the
// pointer is borrowed; null draws nothing and starts no timer). User-interface thread only.
#include <windows.h>

#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include "game/CardAreaHost.h"
#include "game/CardSlot.h"
#include "game/ImageCache.h"
#include "game/TableObject.h"
#include "rules/CardTypes.h"

class CCardPainter;
class CZelkTableModel;

constexpr int CARD_AREA_SEATS = 4;
constexpr int BOTTOM_SLOTS = 3;

// Sprite ids of the image cache.
enum CardAreaSprite {
    SPRITE_READY = 0,
    SPRITE_LOGO = 1,
    SPRITE_CLOCK = 2,
    SPRITE_AUTO_PLAY = 3,
    SPRITE_BANKER_LEFT = 4,
    SPRITE_BANKER_RIGHT = 6,
    SPRITE_BANKER_OWN = 7,
    SPRITE_BOMB_BASE = 4,  // + the bomb's card count, 4..12
    SPRITE_DRAG_MARK = 17,
};

// Face index of the card bitmaps: suit * 13 + rank - 1 (52 small joker, 53 big joker); -1 for
// anything that is not a card.
int GetCardBitmapIndex(CardId card);
// 1..13 by rank, 15 small joker, 16 big joker.
int GetCardSortValue(CardId card);
// Higher sort value first.
bool CompareCardsDesc(CardId a, CardId b);
struct RankGroupEntry {
    int Value;
    int Count;
    CardId Card;
};
// Big jokers, small jokers, then larger groups first and higher values first.
bool CompareRankGroups(const RankGroupEntry& a, const RankGroupEntry& b);

class CCardArea : public CTableObject {
public:
    // Loads the card bitmaps from the hall's card-image library and the backs from the skin.
    explicit CCardArea(ICardAreaHost* host = nullptr);
    ~CCardArea() override;
    CCardArea(const CCardArea&) = delete;
    CCardArea& operator=(const CCardArea&) = delete;

    void SetHost(ICardAreaHost* host) { m_host = host; }

    // Images. The sprites come from "skins\common\" under the program folder; the backs are
    // fetched again from the current skin, whose switch may have freed the old ones.
    void LoadSprites();
    // The files LoadSprites reads, under the program's folder.
    static std::vector<std::string> GetSpritePaths(const char* programDir);
    void LoadCardBacks();
    bool DrawSprite(CDC& dc, int id, int x, int y, int alpha = -1) const;
    bool HasCardImages() const { return m_images.faces[0] != nullptr; }
    // Loads the hall library's card images on a thread of their own; the next card area made
    // takes them instead of loading them itself.
    static void PrefetchCardImages();

    // Geometry, in table-view coordinates.
    RECT GetSeatHandRect(int seat) const;
    RECT GetPlayedOrigin(int seat) const;
    RECT GetPlayedRect(int seat) const;
    RECT GetHandRect(int seat) const;
    RECT GetBottomCardsRect() const;
    RECT GetDealRect() const;
    RECT GetLogoRect() const;
    RECT GetAutoPlayBadgeRect() const;

    // Layouts.
    void ResetHandLayout();
    void ResetPlayedLayout();
    void LayoutBottomCards(bool spread);
    void ClearBottomCards();
    void SetBottomCards(const CardId* cards);
    void SetBottomCardsFaceUp(bool faceUp);
    void ShowBottomCards(bool show);
    void ResetDealPile();
    void ShowDealPile();
    void HideDealPile();

    // Slot access (seat 0..3, slot 0..35; others read as an empty slot and write nothing).
    const CardSlot& GetHandSlot(int seat, int slot) const;
    const CardSlot& GetPlayedSlot(int seat, int slot) const;
    const CardSlot& GetBottomSlot(int slot) const;
    const CardSlot& GetDealSlot(int slot) const;

    // Selection.
    void SetSlotState(int seat, int slot, bool selected);
    bool IsSlotSelected(int seat, int slot) const;
    void ClearSelection(int seat);
    void SelectCards(int seat, const CardId* list);
    void SelectFirstOf(int seat, const CardId* list);
    int CountSelected(int seat) const;
    int GetSelected(int seat, CardId* out) const;
    int GetUnselected(int seat, CardId* out) const;
    static bool ListContains(const CardId* list, CardId card);
    // The own hand's slot under a point relative to its area's origin, the top one first; -1.
    int HitTestHand(int x, int y) const;
    void SetSlotMark(int seat, int slot, bool marked);
    bool GetSlotMark(int seat, int slot) const;
    void ClearMarks(int seat, bool marked = false);
    bool StartDrag(POINT press, POINT current, int& low, int& high) const;

    // Sorting.
    void SortByValue(int seat);
    void SortByGroups(int seat);
    void MarkGroupCounts(int seat);
    int GetSortMode() const { return m_sortMode; }
    void SetSortMode(int mode) { m_sortMode = mode; }
    // The sort button: switches the order of the own hand and repaints it.
    void ToggleSortMode();

    // Hands.
    void SetHandCentered(int seat, int n, const CardId* list);
    void PlaceHand(int firstSlot, int seat, const CardId* list);
    void SetHand(int seat, const CardId* list);
    void SetHandHidden(int seat, bool hidden);
    bool IsHandFaceUp(int seat) const;
    int CountHand(int seat) const;
    int FirstHandSlot(int seat) const;
    int LastHandSlot(int seat) const;
    int GetHandList(int seat, CardId* out) const;
    int GetHandCards(int seat, CardId* out) const;
    int RemoveFromHand(int seat, CardId* out, const CardId* thrown) const;
    int MakeBackHand(int seat, CardId* out, const CardId* thrown) const;
    void LoadHands();

    // Played cards.
    void ClearPlayed(int seat);
    int CountPlayed(int seat) const;
    void SetPlayed(int seat, int n, const CardId* list);
    void SetPlayedOrdered(int seat, int n, const CardId* list);
    static void OrderForDisplay(CardId* list, int n);
    // A play of that type shown on the seat: a three-with-two of fewer than two jokers in its
    // arranged order, anything else as listed.
    void ShowPlay(int seat, uint32_t type, int n, const CardId* list);
    void SetPlayedType(int seat, uint32_t type, int count);
    uint32_t GetPlayedType(int seat) const;
    void ClearOtherPlayed(int seat);
    // Erases the played cards of the seats after from in play order, up to and excluding to;
    // one round of seats at most.
    void ClearPlayedUntil(int from, int to);
    void RestoreLastThrow();
    void PlayCombinationSound(uint32_t type, int count, DWORD flags);

    // The table play every check compares against.
    void SetTablePlay(const CardId* cards, uint32_t type, int chair);
    const CardId* GetTableCards() const { return m_tableCards; }
    uint32_t GetTableType() const { return m_tableType; }
    int GetLastThrower() const { return m_lastThrower; }

    // Dealing and restoring.
    void StartDeal();
    void DealAll();
    void DealOneCard();
    void EndDeal();
    void DrawDealFrame(int seat, int slot);
    bool IsDealing() const { return m_dealTimer != 0; }
    void RestoreTable();

    // Checks and searches on the own hand; every output is a CardList of 36, cleared first.
    bool CanPlaySelection(int seat, bool newRound) const;
    // The selection may be thrown now, by the turn state of the seat plates.
    bool CanPlayNow() const;
    bool IsWholeHandTriple(const CZelkTableModel& engine, int count, const CardId* cards,
                           bool newRound) const;
    bool HasOnlyJokers(int seat) const;
    static bool CanPass(bool newRound) { return !newRound; }
    bool FindWholeHandWithJokers(const CardId* hand, CardId* out, bool& matched);
    bool FindLeadPlay(CardId* out);
    bool FindBeatingPlay(CardId* out, const CardId* targetCards, uint32_t targetType);
    bool FindBeatingLastPlay(CardId* out);
    bool FindBeatingSingle(const CardId* hand, CardId* out, const PlayDesc& target);
    bool FindBeatingPair(const CardId* hand, CardId* out, const PlayDesc& target);
    bool FindBeatingTriple(const CardId* hand, CardId* out, const PlayDesc& target);
    bool FindBeatingRun(const CardId* hand, CardId* out, const PlayDesc& target,
                        const CardId* targetCards);
    bool FindBeatingBomb(const CardId* hand, CardId* out, const PlayDesc& target,
                         const CardId* targetCards);
    bool HasBeatingPlay(bool newRound);
    // Whether any cards of the own hand beat the table play by the rules engine, jokers and
    // broken groups included; the selection is left as it is.
    bool CanBeatTable() const;
    // The hint button: the next play above the last hint, wrapping to the lowest; the counter
    // is the table view's.
    bool HintCycle(int& counter);

    // Automatic play.
    void CheckAutoPass();
    void CheckOnlyJokers();
    void AutoPlayStep();
    bool IsAutoPlay() const { return m_autoPlay; }
    void SetAutoPlay(bool on) { m_autoPlay = on; }
    void KillAutoPassTimer();
    void KillGiveUpTimer();
    void KillPlayForAbsentTimer();
    void SetPlayForAbsentTimer(UINT_PTR id) { m_playForAbsentTimer = id; }
    UINT_PTR GetPlayForAbsentTimer() const { return m_playForAbsentTimer; }
    UINT_PTR GetAutoPassTimer() const { return m_autoPassTimer; }
    UINT_PTR GetGiveUpTimer() const { return m_giveUpTimer; }

    // Drawing.
    void DrawHand(CDC& dc, int seat);
    void DrawPlayed(CDC& dc, int seat) const;
    void DrawBottomCards(CDC& dc) const;
    void DrawDealPile(CDC& dc) const;
    void DrawLogo(CDC& dc) const;
    void DrawAutoPlayBadge(CDC& dc) const;
    // One card's 71 x 96 face at (x, y), through the large mask.
    void DrawLargeFace(CDC& dc, CardId card, int x, int y) const;
    // The card area's share of the table's picture: the deal pile, the bottom cards, the hands
    // and the played cards of seats 0, 2 and 3, in that order.
    void DrawCards(CDC& dc);

    // Immediate repaints of one rectangle.
    void RepaintHand(int seat);
    void PaintPlayed(int seat);
    void ErasePlayedArea(int seat);
    void ErasePlayed(int seat);
    void PaintBottomCards();
    void PaintDealPile();
    void PaintDealStep(int index);
    void RepaintAutoPlayBadge();

private:
    // The bitmaps of the library, by face index and mask kind.
    enum Mask { MASK_LARGE, MASK_LANDSCAPE, MASK_PORTRAIT, MASK_KINDS };
    enum Back { BACK_LEFT, BACK_TOP, BACK_RIGHT, BACK_PILE, BACK_LARGE, BACK_KINDS };

    static Mask GetBackMask(Back back)
    {
        return back == BACK_LARGE ? MASK_LARGE : back == BACK_TOP || back == BACK_PILE ? MASK_PORTRAIT : MASK_LANDSCAPE;
    }
    // The library's card images: the faces by index, large and small, and the masks.
    struct CardImages {
        HBITMAP faces[54] = {};
        HBITMAP smallFaces[54] = {};
        HBITMAP masks[MASK_KINDS] = {};
    };
    static CardImages LoadCardImages();
    // The one prefetch's result, until a card area takes it (under the prefetch's lock).
    static std::future<CardImages>& PrefetchedImages();
    void LoadCardBitmaps();
    void FreeCardBitmaps();
    static bool IsSeat(int seat) { return seat >= 0 && seat < CARD_AREA_SEATS; }
    static bool IsSlot(int slot) { return slot >= 0 && slot < HAND_SLOTS; }
    CardSlot* HandSlot(int seat, int slot);
    SIZE GetAreaSize() const;
    bool IsLookerOn() const;
    bool IsNewRoundNow() const;
    void FillSlots(CardSlot* slots, int first, const CardId* list, int n, bool reverse);
    // Selects a found play and asks whether it may be thrown now.
    bool OfferPlay(const CardId* out);

    void BlitCard(CCardPainter& painter, HBITMAP image, Mask mask, int x, int y, int cx, int cy) const;
    void DrawFace(CCardPainter& painter, CardId card, bool small, int x, int y) const;
    // The back of a side or top hand's card.
    void DrawSeatBack(CCardPainter& painter, int seat, int x, int y) const;
    void DrawHandMine(CDC& dc);
    void DrawHandLeft(CDC& dc) const;
    void DrawHandRight(CDC& dc) const;
    void DrawHandSide(CDC& dc, int seat) const;
    void DrawHandTop(CDC& dc) const;
    void DrawGroupCount(CDC& dc, const CardSlot& slot, POINT origin) const;
    // Paints a rectangle into an off-screen picture over the table background and copies it
    // to the window.
    template <typename Paint>
    void RepaintRect(const RECT& rect, Paint paint);

    ICardAreaHost* m_host;
    CardSlot m_hand[CARD_AREA_SEATS][HAND_SLOTS] = {};
    CardSlot m_played[CARD_AREA_SEATS][HAND_SLOTS] = {};
    CardSlot m_bottom[BOTTOM_SLOTS] = {};
    CardSlot m_deal[DECK_CARDS] = {};
    CardId m_tableCards[HAND_SLOTS];
    uint32_t m_tableType = 0;
    int m_lastThrower = -1;
    uint32_t m_playedType[CARD_AREA_SEATS] = {};
    int m_playedCount[CARD_AREA_SEATS] = {};
    int m_sortMode = 0;

    int m_dealSeat = 0;
    int m_dealSlot = 0;
    int m_dealt = 0;
    int m_dealerSeat = 0;
    UINT_PTR m_dealTimer = 0;
    UINT_PTR m_playForAbsentTimer = 0;
    UINT_PTR m_autoPassTimer = 0;
    UINT_PTR m_giveUpTimer = 0;
    bool m_autoPlay = false;

    CardImages m_images;
    HBITMAP m_backs[BACK_KINDS] = {};  // copies of the skin's
    CImageCache m_sprites;
};
