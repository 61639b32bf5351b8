/*
 * Synthesises sound effects as 16-bit mono WAV files and lists them in a resource script.
 * WriteSounds walks the ids, ToneFor turns an id into a pitch glide, and WriteWav samples that
 * glide behind a 44-byte head. The first failure ends the work, and the script is closed either
 * way.
 */
#include "tools/resgen/ResGen.h"

#include <windows.h>
#include <mmsystem.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int RATE = 22050;
constexpr double PI = 3.14159265358979323846;

// One effect: a tone of some length whose pitch glides, with a short attack and a decay.
struct Tone {
    double hz;
    double endHz;
    double seconds;
};

Tone ToneFor(int id)
{
    if (id >= 29000 && id <= 29006) return {880, 880, 0.08};        // countdown ticks
    if (id == 29010) return {1800, 1200, 0.03};                      // click
    if (id == 29015) return {660, 440, 0.30};                        // warning
    // 2014 starts at 220 Hz and 2022 at 220 - 8 * 12 = 124 Hz; both fall to 60.
    if (id >= 2014 && id <= 2022) return {220 - (id - 2014) * 12.0, 60, 0.40};  // bombs, larger lower
    // Id 2013 gives 2013 % 29 = 12, so a glide from 720 to 660 Hz.
    return {300 + (id % 29) * 35.0, 300 + (id % 29) * 30.0, 0.15};
}

bool WriteWav(const std::string& name, const Tone& tone)
{
    std::vector<short> samples(size_t(tone.seconds * RATE));
    double phase = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        double t = double(i) / samples.size();
        double hz = tone.hz + (tone.endHz - tone.hz) * t;
        // Summing the phase step by step keeps the wave continuous while the pitch changes.
        phase += 2 * PI * hz / RATE;
        // Rises from silence over about 110 samples (0.005 * 22050), then fades towards zero at
        // the end, so neither end clicks.
        double envelope = std::fmin(1.0, i / (0.005 * RATE)) * (1 - t);
        samples[i] = short(std::lround(std::sin(phase) * envelope * 12000));
    }
    DWORD dataBytes = DWORD(samples.size() * 2);
    struct {
        char riff[4] = {'R', 'I', 'F', 'F'};
        DWORD size;
        char wave[4] = {'W', 'A', 'V', 'E'};
        char fmt[4] = {'f', 'm', 't', ' '};
        DWORD fmtSize = 16;
        WORD format = WAVE_FORMAT_PCM, channels = 1;
        DWORD rate = RATE, byteRate = RATE * 2;
        WORD align = 2, bits = 16;
        char data[4] = {'d', 'a', 't', 'a'};
        DWORD dataSize;
    } head;
    static_assert(sizeof head == 44, "a canonical WAV head");
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
    head.size = 36 + dataBytes;
    head.dataSize = dataBytes;
    std::FILE* out = std::fopen(name.c_str(), "wb");
    if (!out) return false;
    std::fwrite(&head, sizeof head, 1, out);
    std::fwrite(samples.data(), 2, samples.size(), out);
    return CloseWrittenFile(out);
}

}  // namespace

bool WriteSounds()
{
    std::FILE* rc = std::fopen("sounds.rc", "w");
    if (!rc) return false;
    bool ok = true;
    for (int first : {2000, 29000}) {
        int last = first == 2000 ? 2022 : 29015;
        for (int id = first; id <= last && ok; ++id) {
            std::string name = std::to_string(id) + ".wav";
            ok = WriteWav(name, ToneFor(id)) && std::fprintf(rc, "%d sound \"%s\"\n", id, name.c_str()) > 0;
        }
    }
    return CloseWrittenFile(rc) && ok;
}
