// Replays every file of the corpus folders given on the command line through the fuzz
// entry point, then a fixed number of deterministic mutations of them (bit flips, byte
// changes, truncations, insertions, splices). Crashes are found by the sanitizers the
// test build runs with; the run always ends by itself.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// The entry point comes from the fuzz target this driver is linked with.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

// An empty input still gets a one-byte block, since malloc(0) may return null, but the size passed
// on stays 0.
void run_one(const Bytes& input)
{
    // Copy into an exact-size heap block so the sanitizer sees reads past the end.
    auto* copy = static_cast<uint8_t*>(std::malloc(input.size() ? input.size() : 1));
    if (!input.empty())
        std::memcpy(copy, input.data(), input.size());
    LLVMFuzzerTestOneInput(copy, input.size());
    std::free(copy);
}

Bytes mutate(const std::vector<Bytes>& corpus, std::mt19937& rng)
{
    // Works on a copy of a corpus entry picked at random, applying between 1 and 4 mutation steps.
    Bytes b = corpus[rng() % corpus.size()];
    int steps = 1 + static_cast<int>(rng() % 4);
    for (int s = 0; s < steps; ++s) {
        switch (rng() % 6) {
        case 0:
            if (!b.empty())
                b[rng() % b.size()] ^= static_cast<uint8_t>(1u << (rng() % 8));
            break;
        case 1:
            if (!b.empty())
                b[rng() % b.size()] = static_cast<uint8_t>(rng());
            break;
        case 2:
            // rng() % size is always below size, so this truncates, possibly to an empty input.
            if (!b.empty())
                b.resize(rng() % b.size());
            break;
        case 3: {
            // The position ranges over 0 … size, so a byte can also be appended at the end.
            size_t pos = b.empty() ? 0 : rng() % (b.size() + 1);
            static const uint8_t interesting[] = {0, 0xff, 0x7f, 0x80, '<', '>', '"', '\\', '{', '}'};
            b.insert(b.begin() + static_cast<long>(pos), interesting[rng() % sizeof interesting]);
            break;
        }
        case 4: {
            const Bytes& other = corpus[rng() % corpus.size()];
            if (other.empty() || b.empty())
                break;
            // from is in [0, size) and len in [1, size − from], so the slice stays inside other;
            // with size 10 and from 7, len is 1 to 3.
            size_t from = rng() % other.size();
            size_t len = rng() % (other.size() - from) + 1;
            size_t at = rng() % b.size();
            b.insert(b.begin() + static_cast<long>(at), other.begin() + static_cast<long>(from),
                     other.begin() + static_cast<long>(from + len));
            break;
        }
        case 5:
            if (b.size() >= 4) {
                // at is at most size − 4, so all four written bytes fit.
                size_t at = rng() % (b.size() - 3);
                // Half the time all ones, otherwise a random word; memcpy avoids unaligned stores.
                uint32_t v = (rng() & 1) ? 0xffffffffu : static_cast<uint32_t>(rng());
                std::memcpy(&b[at], &v, 4);
            }
            break;
        }
    }
    return b;
}

} // namespace

int main(int argc, char** argv)
{
    // Defaults to 1000; --mutations=N overrides it, and text strtol cannot read gives 0.
    long mutations = 1000;
    std::vector<Bytes> corpus;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--mutations=", 12) == 0) {
            mutations = std::strtol(argv[i] + 12, nullptr, 10);
            continue;
        }
        std::filesystem::path p = argv[i];
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(p)) {
            for (const auto& e : std::filesystem::recursive_directory_iterator(p))
                if (e.is_regular_file())
                    files.push_back(e.path());
        } else if (std::filesystem::is_regular_file(p)) {
            files.push_back(p);
        }
        // Sorting makes the corpus order, and with the fixed seed every mutation, the same from
        // run to run.
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    // An empty corpus gets one empty input, so mutate's rng() % corpus.size() never divides by
    // zero.
    if (corpus.empty())
        corpus.push_back({});
    for (const Bytes& b : corpus)
        run_one(b);
    // The fixed seed makes the mutation sequence repeatable.
    std::mt19937 rng(12345);
    for (long i = 0; i < mutations; ++i)
        run_one(mutate(corpus, rng));
    std::printf("fuzz driver: %zu corpus inputs and %ld mutations ran\n", corpus.size(), mutations);
    return 0;
}
