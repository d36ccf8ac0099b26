#include "geometry/geom_format.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <locale.h>
#include <string>
#include <vector>

namespace {

// Widths and precisions beyond this are copied as text: a label is never that wide.
constexpr int max_field = 100;

locale_t c_locale()
{
    static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return loc;
}

// printf of one double conversion in the C locale.
std::string print_one(const std::string& spec, double v)
{
    char buffer[512];
    locale_t old = uselocale(c_locale());
    std::snprintf(buffer, sizeof buffer, spec.c_str(), v);
    uselocale(old);
    return buffer;
}

std::string print_int(const std::string& spec, double v)
{
    long long n = 0;
    if (std::isnan(v))
        n = 0;
    else if (v >= 9.2e18)
        n = 9200000000000000000LL;
    else if (v <= -9.2e18)
        n = -9200000000000000000LL;
    else
        n = static_cast<long long>(v);
    // The conversion ends in d or i; ask printf for the long long form.
    const std::string s = spec.substr(0, spec.size() - 1) + "ll" + spec.back();
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, s.c_str(), n);
    return buffer;
}

} // namespace

wxString geom_format(const wxString& format, const std::vector<double>& args)
{
    std::size_t next = 0;
    const std::string f = format.utf8_string();
    std::string out;
    std::size_t i = 0;
    while (i < f.size()) {
        if (f[i] != '%') {
            out += f[i++];
            continue;
        }
        if (i + 1 < f.size() && f[i + 1] == '%') {
            out += '%';
            i += 2;
            continue;
        }
        std::size_t j = i + 1;
        while (j < f.size() && std::string("-+ #0").find(f[j]) != std::string::npos)
            ++j;
        int width = 0, precision = 0;
        while (j < f.size() && f[j] >= '0' && f[j] <= '9' && width <= max_field)
            width = width * 10 + (f[j++] - '0');
        if (j < f.size() && f[j] == '.') {
            ++j;
            while (j < f.size() && f[j] >= '0' && f[j] <= '9' && precision <= max_field)
                precision = precision * 10 + (f[j++] - '0');
        }
        const char conv = j < f.size() ? f[j] : '\0';
        const bool is_double = conv && std::string("fFeEgGaA").find(conv) != std::string::npos;
        const bool is_int = conv == 'd' || conv == 'i';
        if (width > max_field || precision > max_field || (!is_double && !is_int)) {
            out += '%'; // not a conversion of ours: the text goes through as it is
            ++i;
            continue;
        }
        const std::string spec = f.substr(i, j + 1 - i);
        const double v = next < args.size() ? args[next] : 0.0;
        ++next;
        out += is_double ? print_one(spec, v) : print_int(spec, v);
        i = j + 1;
    }
    return wxString::FromUTF8(out);
}
