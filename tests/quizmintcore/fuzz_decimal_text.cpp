// Any bytes read as a decimal number: the text written back reads as the same value,
// and every operation finishes with a value whose text reads back the same.
#include "quizmint/quizmintcore/decimal.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void expectRoundTrip(const qm::Decimal& value)
{
    const std::string text = value.toString();
    if (qm::Decimal::fromString(text).toString() != text)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const qm::Decimal x = qm::Decimal::fromString(text);
    expectRoundTrip(x);
    const qm::Decimal y = qm::Decimal::fromString("7.25");
    const qm::Decimal results[] = {
        x + y,
        x - y,
        x * y,
        x / y,
        y / x,
        x.remainder(y),
        y.remainder(x),
        x.power(y),
        -x,
        x.abs(),
        x.trim(),
        x.rescale(2),
        x.round(),
        x.floor(),
        x.ceil(),
        x.sqrt(),
        x.ln(),
        x.exp(),
        x.log10(),
        qm::Decimal::min(x, y),
        qm::Decimal::max(x, y),
        x.scaleB(3),
        y.power(x),
        x.power(qm::Decimal::fromInt(-3)),
        x.rescale(-6140),
    };
    for (const auto& r : results)
        expectRoundTrip(r);
    if (x.isFinite() && !x.trim().equals(x))
        std::abort();
    return 0;
}
