#pragma once
// Levels of players by score, and the small helpers over per-chair values.
#include <cstdint>

constexpr int LEVEL_COUNT = 20;

// 0 for value <= 0; else the highest level whose threshold × scale is at most value.
int GetLevelIndex(int value, int scale);
// The level value of the smallest of the n values.
int LookupLevelValue(const int* values, int n, int scale);
// 2^floor(log2(max(m, 100) / 100)) × (a / 10 + 1), m the smallest of the n values.
int GetDepositValue(const int* values, int a, int n);
// Every / some word holds all the bits.
bool AllHaveBits(const uint32_t* words, int n, uint32_t bits);
bool AnyHasBits(const uint32_t* words, int n, uint32_t bits);
// Seconds and minutes since start (0 seconds when above cap); false when start is 0.
bool GetElapsedTime(uint32_t start, uint32_t now, int& seconds, int& minutes, int cap);
