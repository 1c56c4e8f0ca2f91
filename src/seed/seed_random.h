#pragma once
// The generator's own random numbers: splitmix64 spreads the seed, xoshiro256** draws. Both are defined bit for
// bit, so one seed gives the same information base on every compiler, platform and standard library.
#include <QtGlobal>
#include <array>
#include <span>

namespace zev::seed {

// One step of splitmix64: advances `state` and returns the next output.
inline quint64 splitMix64(quint64& state) {
    state += 0x9E3779B97F4A7C15ULL;
    quint64 z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

class Random {
public:
    explicit Random(quint64 seed) {
        quint64 spread = seed;
        for (quint64& word : state_)
            word = splitMix64(spread);
    }

    // The next 64 bits of xoshiro256**.
    quint64 next() {
        const quint64 result = rotate(state_[1] * 5, 7) * 9;
        const quint64 shifted = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= shifted;
        state_[3] = rotate(state_[3], 45);
        return result;
    }

    // A whole number in [0, bound); the draws that would favour small numbers are thrown away. 0 for bound 0.
    quint64 below(quint64 bound) {
        if (bound == 0) return 0;
        const quint64 threshold = (0 - bound) % bound;
        for (;;) {
            const quint64 draw = next();
            if (draw >= threshold) return draw % bound;
        }
    }

    // A whole number from low to high, both included.
    int between(int low, int high) {
        if (high <= low) return low;
        return low + int(below(quint64(qint64(high) - qint64(low) + 1)));
    }

    // True `perMille` times in a thousand.
    bool chance(int perMille) { return perMille > 0 && int(below(1000)) < perMille; }

    template <typename T> const T& pick(std::span<const T> items) { return items[below(items.size())]; }

    // An index into `weights`, each chosen in proportion to its weight; 0 when every weight is 0.
    int weighted(std::span<const int> weights) {
        quint64 total = 0;
        for (int weight : weights)
            total += quint64(qMax(weight, 0));
        if (total == 0) return 0;
        quint64 draw = below(total);
        for (int i = 0; i < int(weights.size()); ++i) {
            const quint64 weight = quint64(qMax(weights[i], 0));
            if (draw < weight) return i;
            draw -= weight;
        }
        return int(weights.size()) - 1;
    }

private:
    static quint64 rotate(quint64 value, int bits) { return (value << bits) | (value >> (64 - bits)); }

    std::array<quint64, 4> state_{};
};

} // namespace zev::seed
