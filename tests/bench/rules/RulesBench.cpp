// Times Classify and ComparePlays over a fixed-seed corpus of selections from dealt hands with 0
// to 4 jokers, and searches the runs with four jokers for the slowest case.
//   rules_bench [selections]
#include "rules/Cards.h"
#include "rules/ZelkTableModel.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

using Selection = std::vector<CardId>;  // THROW_SLOTS slots, -1 padded

// The counter's frequency is fixed while the system runs, so the static asks for it once, on the
// first call. The product is formed in double: at 10,000,000 ticks a second, 25 ticks become 25 *
// 1e6 / 1e7 = 2.5 microseconds.
double TicksToMicroseconds(LONGLONG ticks)
{
    static LONGLONG frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    return ticks * 1e6 / static_cast<double>(frequency);
}

// A raw counter value. It has meaning only as a difference from another one, which
// TicksToMicroseconds converts.
LONGLONG Now()
{
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return t.QuadPart;
}

// The result includes the overhead of reading the counter, and a call shorter than one tick can
// read as 0. That is why the slowest cases are measured again through Retime.
template <typename Call>
double Time(Call call)
{
    const LONGLONG start = Now();
    call();
    return TicksToMicroseconds(Now() - start);
}

// All times are in microseconds. worstIndex is a position in the vector given to Summarise, not in
// its sorted copy.
struct Stats {
    double median = 0, p99 = 0, worst = 0;
    size_t worstIndex = 0;
};

// Sorts a copy, because the position of a time identifies the case it belongs to. An empty input
// gives all zeros.
Stats Summarise(const std::vector<double>& times)
{
    Stats stats;
    if (times.empty()) return stats;
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    // For an even count this is the upper of the two middle values: of 4 times, sorted[2].
    stats.median = sorted[sorted.size() / 2];
    // The index stays below the size for any non-empty input: 200 times give index 198, a single
    // time gives index 0.
    stats.p99 = sorted[sorted.size() * 99 / 100];
    const auto worst = std::max_element(times.begin(), times.end());
    stats.worst = *worst;
    stats.worstIndex = static_cast<size_t>(worst - times.begin());
    return stats;
}

// The card names are GBK; the bench prints UTF-8, which a terminal of today reads.
std::string Utf8FromGbk(const std::string& gbk)
{
    // The first call only measures and the second fills. The length is passed explicitly, so no
    // terminator is counted or written, and the string gets exactly the converted characters.
    const int wide = MultiByteToWideChar(936, 0, gbk.data(), static_cast<int>(gbk.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(936, 0, gbk.data(), static_cast<int>(gbk.size()), text.data(), wide);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

// Empty slots are skipped wherever they stand. The names are joined while still GBK and converted
// once at the end.
std::string Describe(const Selection& cards)
{
    std::string text;
    char name[16];
    for (CardId id : cards) {
        if (id == NO_CARD) continue;
        GetCardName(id, name, sizeof(name));
        text += name;
        text += ' ';
    }
    return Utf8FromGbk(text);
}

// Card ids for natural values, taking a further copy of a value each time it repeats.
Selection FromValues(const std::vector<int>& values, int jokers)
{
    // Values must lie in 1 to 13, and values plus jokers must fit in THROW_SLOTS, since the write
    // position is not checked. copies is indexed by the value itself, so entry 0 stays unused.
    Selection cards(THROW_SLOTS, NO_CARD);
    int copies[14] = {};
    size_t at = 0;
    for (int v : values) {
        const int copy = copies[v]++;
        // The first four copies of a value lie 26 ids apart, and the next four repeat those places
        // 13 higher. Value 3 gets 2, 28, 54, 80, then 15, 41, 67, 93. A ninth copy would get 28
        // again, so callers must keep to eight of one value.
        cards[at++] = (copy % 4) * 26 + (copy / 4) * 13 + (v - 1);
    }
    // Joker ids start right after the highest natural id, 3 * 26 + 13 + 12 = 103.
    for (int j = 0; j < jokers; ++j) cards[at++] = 104 + j;
    return cards;
}

// Selections from dealt hands: random picks of a hand's natural cards and runs or groups of the
// hand's values with some cards replaced by jokers.
std::vector<Selection> MakeCorpus(const CZelkTableModel& engine, size_t count, std::mt19937& random)
{
    std::vector<Selection> corpus;
    std::vector<CardId> deck(DECK_CARDS);
    // Each deal yields up to 3 hands of 200 selections, so the default 200000 takes 334 deals.
    // Both inner loops check the count too, so that the corpus ends at exactly that size.
    while (corpus.size() < count) {
        std::iota(deck.begin(), deck.end(), 0);
        std::shuffle(deck.begin(), deck.end(), random);
        for (int chair = 0; chair < 3 && corpus.size() < count; ++chair) {
            std::vector<CardId> naturals;
            for (int i = 0; i < HAND_SLOTS; ++i) {
                const CardId id = deck[chair * HAND_SLOTS + i];
                if (GetCardSuit(id) != JOKER_SUIT) naturals.push_back(id);
            }
            for (int pick = 0; pick < 200 && corpus.size() < count; ++pick) {
                const int jokers = static_cast<int>(random() % 5);
                Selection cards(THROW_SLOTS, NO_CARD);
                // Even picks are mostly arbitrary cards, odd picks are shaped like plays, so the
                // corpus holds both refusals and matches.
                if (pick % 2 == 0) {
                    std::shuffle(naturals.begin(), naturals.end(), random);
                    const size_t take = 1 + random() % 10;
                    for (size_t i = 0; i < take && i < naturals.size(); ++i) cards[i] = naturals[i];
                    for (int j = 0; j < jokers; ++j) cards[take + j] = 104 + j;
                } else {
                    // A group or run of the values this hand holds, short of `jokers` cards.
                    const int size = 1 + static_cast<int>(random() % 3);
                    // Single runs get 5 to 10 values, pairs 1 to 6 and triples 1 to 3.
                    const int length = size == 1 ? 5 + static_cast<int>(random() % 6)
                                                 : 1 + static_cast<int>(random() % (size == 2 ? 6 : 3));
                    const int start = engine.GetCardValue(naturals[random() % naturals.size()]);
                    std::vector<int> values;
                    // A run is cut at 13: start 11 with length 5 gives 11, 12, 13. With length 1
                    // the value is repeated 4 + size times instead, so 6 or 7 cards of one value.
                    for (int v = start; v < start + length && v <= 13; ++v)
                        for (int c = 0; c < (length == 1 ? 4 + size : size); ++c) values.push_back(v);
                    // One card goes for each joker, which keeps the total: four pairs with 2
                    // jokers become 6 naturals and 2 jokers. At least one natural is left.
                    for (int j = 0; j < jokers && values.size() > 1; ++j)
                        values.erase(values.begin() + random() % values.size());
                    // One time in four a stray value is added, which often spoils the shape and
                    // lengthens the selection by one.
                    if (random() % 4 == 0) values.push_back(1 + static_cast<int>(random() % 13));
                    // Only the values come from the hand; the ids are assigned afresh and need not
                    // be cards the hand holds.
                    cards = FromValues(values, jokers);
                }
                corpus.push_back(cards);
            }
        }
    }
    return corpus;
}

// The median of repeated timings of one call: tells a slow case from a preempted one.
template <typename Call>
double Retime(Call call)
{
    // With an odd count, index 50 is the true middle. nth_element places that one value correctly
    // without sorting the rest.
    std::vector<double> times(101);
    for (double& t : times) t = Time(call);
    std::nth_element(times.begin(), times.begin() + 50, times.end());
    return times[50];
}

// The calls timed once and slowest are timed again; the worst of their medians is the cost of
// the slowest case, without the pauses of a busy machine. call(i) repeats the i-th call.
template <typename Call>
std::pair<double, size_t> SlowestRetimed(const std::vector<double>& times, Call call)
{
    // Indices are ordered rather than times, so that call can repeat the very case behind each
    // time.
    std::vector<size_t> order(times.size());
    std::iota(order.begin(), order.end(), 0);
    // The limit keeps partial_sort within range for short inputs and bounds the work at 40 * 101 =
    // 4040 calls.
    const size_t few = std::min<size_t>(40, order.size());
    std::partial_sort(order.begin(), order.begin() + few, order.end(),
                      [&](size_t a, size_t b) { return times[a] > times[b]; });
    // Stays {0, 0} when there are no times.
    std::pair<double, size_t> slowest{0, 0};
    for (size_t k = 0; k < few; ++k) {
        const double t = Retime([&] { call(order[k]); });
        if (t > slowest.first) slowest = {t, order[k]};
    }
    return slowest;
}

}  // namespace

int main(int argc, char** argv)
{
    const size_t count = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200000;
    // All random draws, here and further down, come from this one generator in sequence. Adding or
    // removing a draw changes every case made after it, and results are then no longer comparable
    // with earlier runs.
    std::mt19937 random(5);
    const CZelkTableModel engine(CLIENT_TABLE_MODEL_PARAMS);
    const std::vector<Selection> corpus = MakeCorpus(engine, count, random);

    // Classify, once per selection (after one warm-up pass).
    std::vector<PlayDesc> descs(corpus.size());
    for (size_t i = 0; i < corpus.size(); ++i)
        engine.Classify(THROW_SLOTS, corpus[i].data(), descs[i], false);
    std::vector<double> classifyTimes(corpus.size());
    size_t plays = 0;
    for (size_t i = 0; i < corpus.size(); ++i) {
        classifyTimes[i] =
            Time([&] { engine.Classify(THROW_SLOTS, corpus[i].data(), descs[i], false); });
        if (descs[i].Type != 0) ++plays;
    }

    // ComparePlays: every play against another play with the same number of cards.
    std::vector<std::vector<size_t>> bySize(THROW_SLOTS + 1);
    // A selection has 0 to THROW_SLOTS cards, hence the one extra bucket.
    for (size_t i = 0; i < corpus.size(); ++i)
        if (descs[i].Type != 0) bySize[CountCardsInList(corpus[i].data(), THROW_SLOTS)].push_back(i);
    std::vector<double> compareTimes;
    std::vector<std::pair<size_t, size_t>> comparePairs;
    for (size_t i = 0; i < corpus.size(); ++i) {
        if (descs[i].Type == 0) continue;
        const auto& same = bySize[CountCardsInList(corpus[i].data(), THROW_SLOTS)];
        // Play i is in this bucket itself, so the modulo never divides by zero. It may also draw
        // itself as its opponent.
        const size_t j = same[random() % same.size()];
        PlayDesc newDesc = descs[i];
        PlayDesc prevDesc = descs[j];
        // Keeps the lowest set bit: for 12 (binary 1100), ~11 leaves 4. Working on copies keeps
        // descs intact for the second timing.
        prevDesc.Type &= ~(prevDesc.Type - 1);  // the table records one bit
        compareTimes.push_back(Time([&] {
            engine.ComparePlays(THROW_SLOTS, corpus[i].data(), newDesc, corpus[j].data(), prevDesc);
        }));
        // Kept parallel to compareTimes, so that position k leads back to the pair that was timed.
        comparePairs.emplace_back(i, j);
    }

    // Four jokers in a pair run or a triple run: random naturals around them.
    std::vector<Selection> pairRuns, tripleRuns;
    for (int round = 0; round < 20000; ++round) {
        const bool triples = round % 2 == 1;
        // The counts are chosen so that four jokers complete the shape: 2, 5 or 8 naturals make 6,
        // 9 or 12 cards for triples, and 2, 4, 6 or 8 make 6 to 12 cards for pairs.
        const int naturals = triples ? 2 + 3 * static_cast<int>(random() % 3)
                                     : 2 + 2 * static_cast<int>(random() % 4);
        std::vector<int> values;
        for (int i = 0; i < naturals; ++i) values.push_back(1 + static_cast<int>(random() % 13));
        (triples ? tripleRuns : pairRuns).push_back(FromValues(values, 4));
    }
    // Receives results nobody reads; only the time matters. Cases that form no run are therefore
    // timed as well.
    PlayDesc scratch{};
    const auto pairRun = [&](size_t i) {
        engine.DescribeAsType(pairRuns[i].data(), THROW_SLOTS, CT_PAIR_RUN, scratch);
    };
    const auto tripleRun = [&](size_t i) {
        engine.DescribeAsType(tripleRuns[i].data(), THROW_SLOTS, CT_AIRPLANE, scratch);
    };
    std::vector<double> pairTimes(pairRuns.size()), tripleTimes(tripleRuns.size());
    for (size_t i = 0; i < pairRuns.size(); ++i) pairTimes[i] = Time([&] { pairRun(i); });
    for (size_t i = 0; i < tripleRuns.size(); ++i) tripleTimes[i] = Time([&] { tripleRun(i); });

    // The client builds an engine for every check.
    std::vector<double> buildTimes(2000);
    // The engine is local to the lambda, so its destruction is part of the measured time.
    for (double& t : buildTimes) t = Time([] { CZelkTableModel check(CLIENT_TABLE_MODEL_PARAMS); });

    // Writes to scratch, not descs, because the comparison below still reads the descriptions in
    // descs.
    const auto classifyAgain = SlowestRetimed(classifyTimes, [&](size_t i) {
        engine.Classify(THROW_SLOTS, corpus[i].data(), scratch, false);
    });
    // Prepares the descriptions exactly as in the first timing, so the same comparison is
    // repeated. Here the copying and masking fall inside the measured time.
    const auto compareAgain = SlowestRetimed(compareTimes, [&](size_t k) {
        const auto [i, j] = comparePairs[k];
        PlayDesc newDesc = descs[i];
        PlayDesc prevDesc = descs[j];
        prevDesc.Type &= ~(prevDesc.Type - 1);
        engine.ComparePlays(THROW_SLOTS, corpus[i].data(), newDesc, corpus[j].data(), prevDesc);
    });
    const auto pairAgain = SlowestRetimed(pairTimes, pairRun);
    const auto tripleAgain = SlowestRetimed(tripleTimes, tripleRun);

    // These figures come from the single timings, so the worst one may include a pause of the
    // machine; the re-timed medians are printed beside them for that reason.
    const Stats classify = Summarise(classifyTimes);
    const Stats compare = Summarise(compareTimes);
    const Stats build = Summarise(buildTimes);
    std::printf("corpus: %zu selections from dealt hands, 0-4 jokers, %zu of them plays\n",
                corpus.size(), plays);
    std::printf("Classify:      median %.2f us, p99 %.2f us, worst single %.2f us; "
                "slowest case re-timed %.2f us (%s)\n",
                classify.median, classify.p99, classify.worst, classifyAgain.first,
                Describe(corpus[classifyAgain.second]).c_str());
    std::printf("ComparePlays:  median %.2f us, p99 %.2f us, worst single %.2f us; "
                "slowest case re-timed %.2f us (%zu pairs)\n",
                compare.median, compare.p99, compare.worst, compareAgain.first,
                compareTimes.size());
    std::printf("four jokers, pair run (%zu cases): median %.2f us, worst single %.2f us; "
                "slowest case re-timed %.2f us (%s)\n",
                pairRuns.size(), Summarise(pairTimes).median, Summarise(pairTimes).worst,
                pairAgain.first, Describe(pairRuns[pairAgain.second]).c_str());
    std::printf("four jokers, triple run (%zu cases): median %.2f us, worst single %.2f us; "
                "slowest case re-timed %.2f us (%s)\n",
                tripleRuns.size(), Summarise(tripleTimes).median, Summarise(tripleTimes).worst,
                tripleAgain.first, Describe(tripleRuns[tripleAgain.second]).c_str());
    std::printf("engine construction: median %.2f us, worst single %.2f us\n", build.median,
                build.worst);
    return 0;
}
