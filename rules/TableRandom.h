#pragma once
// The engine's random numbers: one generator seeded once per engine (a test injects the seed).
#include <cstdint>
#include <random>
#include <vector>

class CTableRandom {
public:
    explicit CTableRandom(uint32_t seed) : m_generator(seed) {}
    void Seed(uint32_t seed) { m_generator.seed(seed); }

    // 0 .. n - 1; 0 for n <= 0.
    int RandomBelow(int n);
    // Two dice of 1..6.
    void RollTwoDice(int& first, int& second);
    // A random order of 0 .. n - 1.
    std::vector<int> MakeRandomPermutation(int n);

private:
    std::mt19937 m_generator;
};

// A seed that differs between engines: the clock and a counter.
uint32_t MakeTableSeed();
