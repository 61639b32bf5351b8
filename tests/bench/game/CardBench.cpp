// Timing of the card area: every press of the hint cycle and the automatic-play decisions over a
// fixed-seed corpus of 36-card hands with 0 to 4 jokers against table plays of every kind, and a
// full drawing of the card area into a memory DC. Prints the median and the worst per call.
//   card_bench.exe [cases]
#include "framework/GameUtil.h"
#include "framework/SkinLibrary.h"
#include "game/CardArea.h"
#include "rules/Cards.h"
#include "rules/ZelkTableModel.h"
#include "rules/protocol/TableStatusBits.h"
#include "tests/game/TestCardHost.h"
#include "tests/game/TestZelkApp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// The performance counter (std::chrono carries a "µs" the GBK execution charset cannot hold).
double Now()
{
    // The lambda runs once, on the first call; the counter's frequency stays fixed while Windows
    // runs, so later calls reuse it.
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // Multiplying by 1e6 first turns the tick count into a double, so the division keeps fractions
    // of a microsecond.
    return now.QuadPart * 1e6 / frequency.QuadPart;
}

// build\tests\bench\game\card_bench.exe: the client's folder is build\bin\.
std::string BinDir()
{
    char path[MAX_PATH];
    std::string dir(path, GetModuleFileNameA(nullptr, path, MAX_PATH));
    // Each pass cuts the last path component: the exe name, then game, bench and tests, which
    // leaves the build folder.
    for (int up = 0; up < 4; ++up) dir = dir.substr(0, dir.find_last_of('\\'));
    return dir + "\\bin\\";
}

// Samples of one kind of call in microseconds, kept singly because median and p99 need the whole
// sorted set.
struct Timings {
    explicit Timings(const char* label) : name(label) {}
    const char* name;
    std::vector<double> micros;
    // Takes the start time, not a duration. The clock is read before push_back runs, so growth of
    // the vector is not counted in this sample.
    void Add(double start) { micros.push_back(Now() - start); }
    void Print()
    {
        if (micros.empty()) return;
        std::sort(micros.begin(), micros.end());
        // Both indexes stay below the size: 600 samples give 300 for the median and 594 for p99,
        // and a single sample gives 0 for both.
        std::printf("%-28s calls %7zu  median %9.1f us  p99 %9.1f us  worst %9.1f us\n", name, micros.size(),
                    micros[micros.size() / 2], micros[micros.size() * 99 / 100], micros.back());
    }
};

// Table plays of every kind, by value; the bench shifts the natural values.
const std::vector<std::vector<int>> SHAPES = {
    {1}, {2, 2}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 6, 7}, {1, 1, 2, 2, 3, 3}, {1, 1, 2, 2, 3, 3, 4, 4},
    {2, 2, 2, 1, 1}, {3, 3, 3, 1, 2}, {2, 2, 2, 2}, {1, 1, 1, 1, 1}, {2, 2, 2, 2, 2, 2}, {1, 1, 1}, {2, 2, 2, 1},
    {1, 15}, {1, 2, 15, 4, 5}, {3, 3, 15, 16}, {1, 1, 15, 2, 2},
};

}  // namespace

int main(int argc, char** argv)
{
    // atoi gives 0 for text that is no number; the corpus loop then does nothing and only the
    // drawing is timed.
    const int cases = argc > 1 ? std::atoi(argv[1]) : 600;
    const std::string bin = BinDir();
    WritePrivateProfileStringA("SYSTEM", "ExePath", (bin + "Hall.exe").c_str(), GetHallSettingsPath());
    CSkinLibrary::Get().Load((bin + "vnSkin.dll").c_str());
    CSkinLibrary::Get().LoadSkin((bin + "skins\\skin1\\skin.ini").c_str());

    CTestZelkApp app(1);
    CTestCardHost host;
    CCardArea area(&host);
    if (!area.HasCardImages()) std::printf("warning: no card images under %s\n", bin.c_str());
    host.state.GetRecord().Status = TS_PLAYING | TS_THROWING;
    host.state.GetRecord().TurnSeconds = 20;
    for (int c = 0; c < 3; ++c) host.state.GetRecord().Chairs[c].Side = c == 0 ? 0 : 1;
    host.clock = 10;
    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);

    Timings hint{"hint press"}, cycle{"whole hint cycle"}, autoStep{"automatic-play step"},
        autoPass{"automatic-pass check"}, draw{"full card-area drawing"};
    // The fixed seed repeats the same hands and tables from run to run of one build, so timings
    // can be compared.
    std::mt19937 random(20261219);
    int played = 0, skipped = 0;
    for (int k = 0; k < cases; ++k) {
        // A hand of 36 with k mod 5 jokers; the table's cards come from the rest of the deck.
        std::vector<CardId> naturals, jokers = {104, 105, 106, 107};
        for (CardId id = 0; id < 104; ++id) naturals.push_back(id);
        std::shuffle(naturals.begin(), naturals.end(), random);
        std::shuffle(jokers.begin(), jokers.end(), random);
        const int wild = k % 5;
        CardId hand[HAND_SLOTS];
        // Jokers fill the first slots. With wild = 2, slots 0 and 1 are jokers and slots 2 to 35
        // take naturals 0 to 33.
        for (int i = 0; i < HAND_SLOTS; ++i) hand[i] = i < wild ? jokers[i] : naturals[i - wild];
        // Starts right after the naturals dealt to the hand, so hand and table never share a card:
        // with wild = 2, 70 naturals and 2 jokers remain.
        std::vector<CardId> rest(naturals.begin() + (HAND_SLOTS - wild), naturals.end());
        rest.insert(rest.end(), jokers.begin() + wild, jokers.end());

        // There are 17 shapes and 5 joker counts, with no common factor, so any 85 consecutive
        // cases pair each shape with each joker count.
        const std::vector<int>& shape = SHAPES[k % SHAPES.size()];
        const int shift = static_cast<int>(random() % 7);
        CardId table[HAND_SLOTS];
        ClearCardList(table, HAND_SLOTS);
        bool complete = true;
        for (size_t i = 0; i < shape.size() && complete; ++i) {
            // Only natural values move, by 0 to 6; a joker in the shape keeps its value.
            const int value = shape[i] >= SMALL_JOKER_VALUE ? shape[i] : shape[i] + shift;
            const auto found = std::find_if(rest.begin(), rest.end(), [value](CardId id) { return GetCardSortValue(id) == value; });
            complete = found != rest.end();
            if (complete) {
                table[i] = *found;
                // Removing the card makes a repeated value, as in a pair, find a different card
                // next time.
                rest.erase(found);
            }
        }
        PlayDesc desc{};
        uint32_t type = complete ? engine.Classify(HAND_SLOTS, table, desc, shape.size() <= 4) : 0;
        if (!type) {
            ++skipped;
            continue;
        }
        // Keeps only the lowest set bit when Classify reports several types: 0x600 becomes 0x200.
        type &= ~(type - 1);
        ++played;
        area.ResetHandLayout();
        area.SetHandCentered(SEAT_OWN, HAND_SLOTS, hand);
        area.SortByValue(SEAT_OWN);
        area.SetTablePlay(table, type, k % 2 ? 0 : 2);
        host.newRound = false;

        int counter = 0;
        const double whole = Now();
        for (int press = 0; press < 40; ++press) {
            const double start = Now();
            const bool found = area.HintCycle(counter);
            hint.Add(start);
            // The counter carries the position from press to press. Back at 1 after the first
            // press means the cycle has wrapped; that last press is still counted. The loop stops
            // after 40 presses in any case.
            if (!found || (counter == 1 && press > 0)) break;  // wrapped to the lowest play
        }
        cycle.Add(whole);

        // Automatic play is switched outside the timed spans, and it is off again before the pass
        // check.
        area.SetAutoPlay(true);
        double start = Now();
        area.AutoPlayStep();
        autoStep.Add(start);
        area.SetAutoPlay(false);
        start = Now();
        area.CheckAutoPass();
        autoPass.Add(start);
    }

    // The fullest table: every hand of 36, played cards on the three seats, bottom cards, pile.
    CardId backs[HAND_SLOTS], mine[HAND_SLOTS], thrown[HAND_SLOTS];
    // Card ids repeat between these lists, as with 60 in both mine and thrown; they only fill the
    // picture and are no real deal.
    for (int i = 0; i < HAND_SLOTS; ++i) backs[i] = 0, mine[i] = i * 2, thrown[i] = i < 12 ? 60 + i : NO_CARD;
    area.ResetHandLayout();
    area.ResetPlayedLayout();
    area.ResetDealPile();
    area.ShowDealPile();
    for (const int seat : {SEAT_LEFT, SEAT_RIGHT}) area.SetHandCentered(seat, HAND_SLOTS, backs);
    area.SetHandCentered(SEAT_OWN, HAND_SLOTS, mine);
    for (const int seat : {SEAT_LEFT, SEAT_RIGHT, SEAT_OWN}) area.SetPlayed(seat, 12, thrown);
    const CardId bottom[3] = {104, 105, 106};
    area.SetBottomCards(bottom);
    area.ShowBottomCards(true);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // Made from the screen DC because a new memory DC holds a monochrome bitmap, and a bitmap
    // compatible with that would be monochrome too.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, CTestCardHost::kWidth, CTestCardHost::kHeight);
    ReleaseDC(nullptr, screen);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    for (int i = 0; i < 200; ++i) {
        const double start = Now();
        area.DrawCards(*CDC::FromHandle(memory));
        draw.Add(start);
    }
    // The bitmap must be out of the DC before DeleteObject, which fails on a selected one.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);

    std::printf("corpus: %d cases (%d table plays the deck could not form skipped)\n", played, skipped);
    for (Timings* t : {&hint, &cycle, &autoStep, &autoPass, &draw}) t->Print();
    CSkinLibrary::Get().ExitSkin();
    return 0;
}
