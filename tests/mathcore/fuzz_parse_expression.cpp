// Any text handed to the expression parser parses or is rejected at a position inside it
// (or one past its end), and evaluating whatever parsed ends with a status code.
#include "mathcore/parse.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    for (int mode = 0; mode <= 1; ++mode) {
        parse p;
        p.set_variable('x', 0.5);
        p.set_variable('y', -2);
        p.set_interval_variable('x', interval(-1, 2));
        p.set_interval_variable('y', interval(-3, -2));
        int r = p.set_expression(text, mode, mode == 0);
        if (r > static_cast<int>(size) + 1 || r < -1 || (r == 0) != p.is_parsed())
            std::abort();
        double v = 0;
        int code = p.evaluate(v);
        if (code != 0 && code != -2 && code != -3 && code != -4 && code != -5)
            std::abort();
        interval iv;
        code = p.evaluate_interval(iv);
        if (code != 0 && code != -2 && code != -3 && code != -4 && code != -5)
            std::abort();
    }
    return 0;
}
