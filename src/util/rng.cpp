/*
 * One global multiplicative generator modulo 2^61 - 1: rng_next multiplies and reduces the state,
 * and rng_int and rng_real scale it to a range. Seeding sets the state directly.
 */
#include "util/rng.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

constexpr std::uint64_t kMultiplier = 17180000261ULL;      // 2^34 + 2^17 + 5
constexpr std::uint64_t kModulus = 2305843009213693951ULL; // 2^61 - 1
constexpr double kTwoPow61 = 2305843009213693952.0;
constexpr std::int64_t kMaxWidth = std::int64_t(1) << 31; // exclusive

std::uint64_t g_state = 0;

} // namespace

std::uint32_t rng_seed(std::uint64_t seed)
{
    // Zero takes the clock in seconds plus one, since a zero state would stay zero under rng_next;
    // the return is the state's low 32 bits.
    if (seed != 0)
        g_state = seed;
    else
        g_state = static_cast<std::uint64_t>(static_cast<std::int64_t>(std::time(nullptr))) + 1;
    return static_cast<std::uint32_t>(g_state);
}

std::uint64_t rng_seed_run(std::uint64_t seed)
{
    if (seed == 0) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        seed = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) % kModulus;
        // Zero would mean "use the clock" again, so 1 is taken.
        if (seed == 0)
            seed = 1;
    }
    rng_seed(seed);
    // The seed actually used is returned; passing it back gives the same sequence.
    return seed;
}

bool rng_parse_seed(const std::string& text, std::uint64_t& seed)
{
    // Twenty digits hold 2^64 - 1, so signs, blanks and longer text fail at once and ERANGE
    // catches larger twenty-digit values. Zero is refused because the seeders read it as "use the
    // clock".
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (errno == ERANGE || end == nullptr || *end != '\0' || value == 0)
        return false;
    seed = value;
    return true;
}

std::uint64_t rng_next()
{
    g_state = (g_state * kMultiplier) % kModulus; // the product wraps modulo 2^64 first
    return g_state;
}

bool rng_int_checked(int a, int b, int& out)
{
    const std::int64_t width = static_cast<std::int64_t>(b) - static_cast<std::int64_t>(a) + 1;
    if (width <= 0 || width >= kMaxWidth)
        return false;
    // Example: a = 1, b = 6 gives width 6 and r = state % 6, so out is 1 to 6; b < a gives width 0
    // and false.
    const std::uint64_t r = rng_next() % static_cast<std::uint64_t>(width);
    out = static_cast<int>(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(r));
    return true;
}

int rng_int(int a, int b)
{
    int result = 0;
    if (!rng_int_checked(a, b, result))
        throw RngRangeError("random integer range " + std::to_string(a) + " to " + std::to_string(b) +
                            " is empty or holds 2^31 values or more");
    return result;
}

double rng_real(double a, double b)
{
    // After rng_next the state is below 2^61, so the quotient lies between 0 and 1.
    const auto signed_state = static_cast<std::int64_t>(rng_next());
    return a + (static_cast<double>(signed_state) / kTwoPow61) * (b - a);
}

std::uint64_t rng_state()
{
    return g_state;
}
