#pragma once
// The program's single pseudo-random generator: a multiplicative generator modulo
// 2^61 - 1. Every random value of a question variation comes from here, so variations
// depend only on the seed and the order of draws. Main thread only.
#include <cstdint>
#include <stdexcept>
#include <string>

// state = seed, or for seed 0 the current calendar time in seconds + 1. Returns the
// low 32 bits of the new state.
std::uint32_t rng_seed(std::uint64_t seed);

// For command lines: seeds with `seed`, or for 0 with the current time in nanoseconds, so
// that runs started within the same second still give different variations. Returns the
// seed used.
std::uint64_t rng_seed_run(std::uint64_t seed);

// The value of a --seed option: a whole number from 1 to 2^64 - 1, digits only.
bool rng_parse_seed(const std::string& text, std::uint64_t& seed);

// Advances the state and returns it: ((state * 17180000261) mod 2^64) mod (2^61 - 1).
std::uint64_t rng_next();

// Thrown by rng_int for a range it cannot draw from.
class RngRangeError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// An integer from a to b inclusive. The range must hold at least one and fewer than
// 2^31 values (a <= b and b - a + 1 < 2^31); otherwise RngRangeError is thrown and the
// state is left as it was.
int rng_int(int a, int b);

// As rng_int, but reports a bad range by answering false (no draw, `out` untouched).
bool rng_int_checked(int a, int b, int& out);

// A real from a up to b.
double rng_real(double a, double b);

// The current state, without advancing it.
std::uint64_t rng_state();
