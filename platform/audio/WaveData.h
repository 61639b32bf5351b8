#pragma once
// Reading of WAV data (RIFF, 8- or 16-bit PCM, mono or stereo) into the mixer's format:
// interleaved 16-bit stereo frames at the mixing rate.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// False for anything that is not such a WAV or plays longer than ten minutes; every read stays
// inside the size bytes.
bool DecodeWave(const uint8_t* data, size_t size, DWORD mixRate, std::vector<int16_t>* frames);
