/*
 * Turns the bytes of a WAV into stereo frames at the mixer's rate. DecodeWave walks the chunks to
 * find the format and the sample data, checks both, and then computes each output frame from the
 * two nearest source frames. Nothing is written to the result until all checks have passed.
 */
#include "platform/audio/WaveData.h"

#include <cstring>

namespace {

// Puts the little-endian value together byte by byte, so p needs no alignment.
uint32_t Read32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t Read16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_EXTENSIBLE = 0xFFFE;
// Longer sounds are refused rather than held in memory as mixed frames.
constexpr size_t MAX_SECONDS = 600;

}  // namespace

bool DecodeWave(const uint8_t* data, size_t size, DWORD mixRate, std::vector<int16_t>* frames)
{
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return false;
    uint16_t channels = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* samples = nullptr;
    size_t sampleBytes = 0;
    size_t at = 12;
    // The first chunk follows the 12-byte RIFF header. With a 16-byte format chunk next, the walk
    // goes from 12 to 36, and the data begins at 44.
    while (at + 8 <= size) {
        uint32_t length = Read32(data + at + 4);
        const uint8_t* body = data + at + 8;
        size_t available = size - at - 8;
        if (std::memcmp(data + at, "fmt ", 4) == 0) {
            if (length < 16 || available < 16) return false;
            uint16_t format = Read16(body);
            if (format != FORMAT_PCM && format != FORMAT_EXTENSIBLE) return false;
            channels = Read16(body + 2);
            rate = Read32(body + 4);
            bits = Read16(body + 14);
        } else if (std::memcmp(data + at, "data", 4) == 0) {
            samples = body;
            sampleBytes = length < available ? length : available;  // a cut file plays what it holds
        }
        if (length > available) break;
        // Chunks start at even offsets, so an odd length is followed by one padding byte.
        at += 8 + size_t(length) + (length & 1);
    }
    if (!samples || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate < 1000 || rate > 384000)
        return false;
    size_t bytesPerFrame = size_t(channels) * (bits / 8);
    // An incomplete frame at the end is dropped by the division.
    size_t sourceFrames = sampleBytes / bytesPerFrame;
    if (sourceFrames == 0) return false;
    auto sampleAt = [&](size_t frame, int channel) -> int {
        const uint8_t* p = samples + frame * bytesPerFrame + (channels == 2 ? channel : 0) * (bits / 8);
        // 8-bit samples are unsigned with silence at 128, so 128 becomes 0 and 255 becomes 32512;
        // 16-bit samples are already signed.
        return bits == 8 ? (int(p[0]) - 128) << 8 : int(int16_t(Read16(p)));
    };
    // Linear interpolation to the mixing rate.
    size_t outFrames = size_t(uint64_t(sourceFrames) * mixRate / rate);
    // A very short sound can round down to nothing when the rate is lowered; it still gets one
    // frame.
    if (outFrames == 0) outFrames = 1;
    if (outFrames > size_t(mixRate) * MAX_SECONDS) return false;
    frames->assign(outFrames * 2, 0);
    for (size_t i = 0; i < outFrames; ++i) {
        // From 22050 to 44100 Hz, output frame 1 gives 128: source frame 0 with t = 128, halfway
        // to frame 1.
        uint64_t pos = uint64_t(i) * rate * 256 / mixRate;  // in 1/256 source frames
        size_t a = size_t(pos >> 8);
        // The last source frame has no successor and is blended with itself.
        size_t b = a + 1 < sourceFrames ? a + 1 : a;
        int t = int(pos & 255);
        for (int c = 0; c < 2; ++c)
            (*frames)[i * 2 + c] = int16_t((sampleAt(a, c) * (256 - t) + sampleAt(b, c) * t) / 256);
    }
    return true;
}
