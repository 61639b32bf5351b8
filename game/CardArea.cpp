// Card area: construction, card bitmaps, card backs and sprites, slot access.
#include "game/CardArea.h"

#include "framework/GameApp.h"
#include "framework/GameUtil.h"
#include "framework/SkinLibrary.h"
#include "game/GameState.h"
#include "rules/Cards.h"

#include <mutex>
#include <utility>

namespace {

// A face's resource id is its base plus the GetCardBitmapIndex value: index 53 is 28653 large and
// 28713 small.
constexpr int LARGE_FACE_BASE = 28600;
constexpr int SMALL_FACE_BASE = 28660;
constexpr int MASK_BASE = 28597;  // large, landscape, portrait
constexpr int FACE_KINDS = 54;

// In the order of the Back enum, which indexes this table in LoadCardBacks.
const char* const BACK_NAMES[] = {"CardBack_Small0", "CardBack_Small1", "CardBack_Small2",
                                  "CardBack_Small3", "CardBack_Large3"};
constexpr DWORD ROP_AND_NOT_SOURCE = 0x00220326;  // DSna

// A null handle or a failed query gives 0 x 0, which the callers take as nothing to do.
SIZE GetBitmapSize(HBITMAP bitmap)
{
    BITMAP info = {};
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info)) return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

// Blackens the image where its mask is white, so that drawing needs two plain copies: the mask
// with AND, then the image with OR.
void BlackenOutsideMask(HBITMAP image, HBITMAP mask)
{
    const SIZE size = GetBitmapSize(image);
    if (!mask || size.cx <= 0) return;
    HDC imageDc = CreateCompatibleDC(nullptr);
    HDC maskDc = CreateCompatibleDC(nullptr);
    const HGDIOBJ oldImage = SelectObject(imageDc, image);
    const HGDIOBJ oldMask = SelectObject(maskDc, mask);
    // Each image bit is ANDed with the inverted mask bit: white mask pixels turn the image black,
    // black ones leave it as it was.
    BitBlt(imageDc, 0, 0, size.cx, size.cy, maskDc, 0, 0, ROP_AND_NOT_SOURCE);
    // The old bitmaps go back first, because a bitmap still selected into a device context cannot
    // be deleted or selected into another.
    SelectObject(maskDc, oldMask);
    SelectObject(imageDc, oldImage);
    DeleteDC(maskDc);
    DeleteDC(imageDc);
}

// The card images' prefetch.
std::mutex g_prefetchLock;

// A 32-bit copy of a bitmap that stays ours.
HBITMAP CopyBitmap(HBITMAP source)
{
    const SIZE size = GetBitmapSize(source);
    if (size.cx <= 0) return nullptr;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size.cx;
    // A negative height makes the rows run from the top down.
    info.bmiHeader.biHeight = -size.cy;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP copy = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!copy) return nullptr;
    HDC from = CreateCompatibleDC(nullptr);
    HDC to = CreateCompatibleDC(nullptr);
    const HGDIOBJ oldFrom = SelectObject(from, source);
    const HGDIOBJ oldTo = SelectObject(to, copy);
    BitBlt(to, 0, 0, size.cx, size.cy, from, 0, 0, SRCCOPY);
    SelectObject(to, oldTo);
    SelectObject(from, oldFrom);
    DeleteDC(to);
    DeleteDC(from);
    return copy;
}

// The table's sprites by id; the bomb sizes 4..12 follow as "n.png" under n + 4.
const struct {
    int Id;
    const char* File;
} SPRITE_FILES[] = {
    {SPRITE_READY, "ready.png"},       {SPRITE_LOGO, "logo.png"},
    {SPRITE_CLOCK, "clock.png"},       {SPRITE_AUTO_PLAY, "tuoguanzhong.png"},
    {SPRITE_BANKER_LEFT, "bw0.png"},   {SPRITE_BANKER_RIGHT, "bw2.png"},
    {SPRITE_BANKER_OWN, "bw3.png"},    {SPRITE_DRAG_MARK, "mark.png"},
};

// Under the program's folder.
constexpr char SPRITE_FOLDER[] = "skins\\common\\";

struct SpriteFile {
    int Id;
    std::string File;
};

std::vector<SpriteFile> SpriteFiles()
{
    std::vector<SpriteFile> files;
    for (const auto& sprite : SPRITE_FILES) files.push_back({sprite.Id, sprite.File});
    // The bombs take ids 8 to 16, exactly the gap between SPRITE_BANKER_OWN and SPRITE_DRAG_MARK;
    // a size of 13 would collide with the drag mark.
    for (int n = 4; n <= 12; ++n) files.push_back({SPRITE_BOMB_BASE + n, std::to_string(n) + ".png"});
    return files;
}

// Lives as long as the process, so the slot getters can return a reference to it for an index out
// of range.
const CardSlot EMPTY_SLOT = {NO_CARD, 0, 0, 0, 0, 0, 0, 0, 0, 0};

}  // namespace

int GetCardBitmapIndex(CardId card)
{
    if (!IsCardId(card)) return -1;
    // Suit 2, rank 5 gives 2 * 13 + 5 - 1 = 30.
    return GetCardSuit(card) * 13 + GetCardRank(card) - 1;
}

CCardArea::CCardArea(ICardAreaHost* host) : m_host(host)
{
    ClearCardList(m_tableCards, HAND_SLOTS);
    // Must come before the backs, whose blackening needs the masks loaded here.
    LoadCardBitmaps();
    LoadCardBacks();
}

CCardArea::~CCardArea()
{
    FreeCardBitmaps();
}

// Uses no card area's state, so PrefetchCardImages can run it on another thread. Whoever takes the
// result owns its bitmaps; an image that fails to load stays null.
CCardArea::CardImages CCardArea::LoadCardImages()
{
    CardImages images;
    const CString path = GetHallDir() + "kwcardres.dll";
    HMODULE library = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!library) return images;  // the cards are drawn without images
    const auto load = [library](int id) {
        return static_cast<HBITMAP>(
            LoadImageA(library, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    };
    for (int i = 0; i < FACE_KINDS; ++i) {
        images.faces[i] = load(LARGE_FACE_BASE + i);
        images.smallFaces[i] = load(SMALL_FACE_BASE + i);
    }
    for (int i = 0; i < MASK_KINDS; ++i) images.masks[i] = load(MASK_BASE + i);
    // LoadImage made bitmaps of their own, so they outlive the library.
    FreeLibrary(library);
    // Runs after the masks are loaded; a missing mask leaves the faces unchanged.
    for (int i = 0; i < FACE_KINDS; ++i) {
        BlackenOutsideMask(images.faces[i], images.masks[MASK_LARGE]);
        BlackenOutsideMask(images.smallFaces[i], images.masks[MASK_LANDSCAPE]);
    }
    return images;
}

std::future<CCardArea::CardImages>& CCardArea::PrefetchedImages()
{
    static std::future<CardImages> prefetched;
    return prefetched;
}

void CCardArea::PrefetchCardImages()
{
    std::lock_guard lock(g_prefetchLock);
    // The async policy starts the load at once instead of at get(). Assigning over a prefetch that
    // nobody took waits for that load to finish, with the lock held, so call this once per card
    // area to come.
    PrefetchedImages() = std::async(std::launch::async, LoadCardImages);
}

void CCardArea::LoadCardBitmaps()
{
    std::future<CardImages> prefetched;
    {
        std::lock_guard lock(g_prefetchLock);
        // Moving the future out leaves the shared one invalid, so one card area takes the images
        // and a later one loads its own. The lock is released before get(), which may wait for the
        // loading thread.
        prefetched = std::move(PrefetchedImages());
    }
    m_images = prefetched.valid() ? prefetched.get() : LoadCardImages();
}

// The handles are set to null after deletion, so a second call does no harm.
void CCardArea::FreeCardBitmaps()
{
    for (HBITMAP& bitmap : m_images.faces) DeleteObject(bitmap), bitmap = nullptr;
    for (HBITMAP& bitmap : m_images.smallFaces) DeleteObject(bitmap), bitmap = nullptr;
    for (HBITMAP& bitmap : m_images.masks) DeleteObject(bitmap), bitmap = nullptr;
    for (HBITMAP& bitmap : m_backs) DeleteObject(bitmap), bitmap = nullptr;
}

void CCardArea::LoadCardBacks()
{
    // Copies: the skin library may free its bitmaps when the skin changes.
    for (int i = 0; i < BACK_KINDS; ++i) {
        DeleteObject(m_backs[i]);
        // Without a skin bitmap of that name the copy is null and this back stays without an
        // image.
        m_backs[i] = CopyBitmap(CSkinLibrary::Get().GetBitmapRes(BACK_NAMES[i]));
        // The side backs use the landscape mask, the top and pile backs the portrait one, and the
        // large back the large one.
        BlackenOutsideMask(m_backs[i], m_images.masks[GetBackMask(static_cast<Back>(i))]);
    }
}

std::vector<std::string> CCardArea::GetSpritePaths(const char* programDir)
{
    std::vector<std::string> paths;
    // Nothing is inserted between the parts, so programDir must end with a backslash.
    for (const SpriteFile& sprite : SpriteFiles()) paths.push_back(std::string(programDir) + SPRITE_FOLDER + sprite.File);
    return paths;
}

void CCardArea::LoadSprites()
{
    m_sprites.SetFolder(GetProgramDir() + SPRITE_FOLDER);
    for (const SpriteFile& sprite : SpriteFiles()) m_sprites.Load(sprite.File.c_str(), sprite.Id);
    // A skin switch may free the bitmaps the old skin handed out.
    LoadCardBacks();
}

bool CCardArea::DrawSprite(CDC& dc, int id, int x, int y, int alpha) const
{
    return m_sprites.Draw(dc, id, x, y, alpha);
}

// For writers: null means there is no such slot and nothing is to be written, while the read
// getters fall back to EMPTY_SLOT.
CardSlot* CCardArea::HandSlot(int seat, int slot)
{
    return IsSeat(seat) && IsSlot(slot) ? &m_hand[seat][slot] : nullptr;
}

const CardSlot& CCardArea::GetHandSlot(int seat, int slot) const
{
    return IsSeat(seat) && IsSlot(slot) ? m_hand[seat][slot] : EMPTY_SLOT;
}

const CardSlot& CCardArea::GetPlayedSlot(int seat, int slot) const
{
    return IsSeat(seat) && IsSlot(slot) ? m_played[seat][slot] : EMPTY_SLOT;
}

const CardSlot& CCardArea::GetBottomSlot(int slot) const
{
    return slot >= 0 && slot < BOTTOM_SLOTS ? m_bottom[slot] : EMPTY_SLOT;
}

const CardSlot& CCardArea::GetDealSlot(int slot) const
{
    return slot >= 0 && slot < DECK_CARDS ? m_deal[slot] : EMPTY_SLOT;
}

SIZE CCardArea::GetAreaSize() const
{
    return m_host ? m_host->GetAreaSize() : SIZE{0, 0};
}

bool CCardArea::IsLookerOn() const
{
    const CGameApp* app = CGameApp::GetCurrent();
    return app && app->IsLookerOn();
}

// A null cards leaves the table list empty; otherwise all HAND_SLOTS entries are read, so a
// shorter play must come in a full-length list. Don't pass the pointer from GetTableCards, since
// that list is cleared before the copy.
void CCardArea::SetTablePlay(const CardId* cards, uint32_t type, int chair)
{
    ClearCardList(m_tableCards, HAND_SLOTS);
    for (int i = 0; cards && i < HAND_SLOTS; ++i) m_tableCards[i] = cards[i];
    m_tableType = type;
    m_lastThrower = chair;
}

// Zero stands for no running timer, so repeated calls are harmless. The id is dropped even without
// a host, when there is nobody to stop the timer. The two methods below follow the same pattern.
void CCardArea::KillAutoPassTimer()
{
    if (m_autoPassTimer && m_host) m_host->StopTimer(m_autoPassTimer);
    m_autoPassTimer = 0;
}

void CCardArea::KillGiveUpTimer()
{
    if (m_giveUpTimer && m_host) m_host->StopTimer(m_giveUpTimer);
    m_giveUpTimer = 0;
}

void CCardArea::KillPlayForAbsentTimer()
{
    if (m_playForAbsentTimer && m_host) m_host->StopTimer(m_playForAbsentTimer);
    m_playForAbsentTimer = 0;
}
