// random_field.h: seeded random battlefields for comparing passes. The values
// lean towards the places where a pass can go wrong: the escape line, the edges
// of the wear boxes and of tank bodies, lives just below 1, cells with almost
// no life left, tanks piled on one another.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <random>

// A seeded source of the random choices.
class Dice {
public:
    explicit Dice(uint32_t seed) : rng_(seed) {}
    // 0 .. n - 1 (0 when n is 0).
    uint32_t Below(uint32_t n) { return n == 0 ? 0 : static_cast<uint32_t>(rng_() % n); }
    bool Chance(double p) { return Unit() < p; }
    double Unit() { return static_cast<double>(rng_()) / 4294967296.0; }
    float Between(float low, float high) {
        return static_cast<float>(low + (static_cast<double>(high) - low) * Unit());
    }
    template <typename T>
    T Pick(std::initializer_list<T> values) {
        return values.begin()[Below(static_cast<uint32_t>(values.size()))];
    }

private:
    std::mt19937 rng_;
};

// How big a battlefield to make.
struct FieldSize {
    uint32_t maxTanks;
    uint32_t maxBullets;
    uint32_t maxExplosions;
    bool crowded;  // tanks in one to three lanes only, many piled up
};

// Fills the game variables, the 36 cells (keeping their widgets), the tanks,
// the bullets and the explosions from the dice, ready for a logic tick of play.
void MakeRandomField(Dice& dice, const FieldSize& size);

// What arrives between two ticks: a few shots, now and then a new tank or a
// newly bought unit.
void AddRandomArrivals(Dice& dice);
