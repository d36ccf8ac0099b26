#include "quizmint/app/testdoc/page_margins.h"

#include <algorithm>
#include <cmath>

namespace Quizmint {

Margins SafeMargins(const Margins& wanted, const Margins& fallback, double pageHeight, double headerHeight)
{
    Margins result;
    result.top = std::max(0.0, wanted.top);
    result.bottom = std::max(0.0, wanted.bottom);
    const double body = BodyBottom(pageHeight, result.bottom) - BodyTop(result.top, headerHeight);
    if (!std::isfinite(wanted.top) || !std::isfinite(wanted.bottom) || !(body >= kMinimumBody)) {
        result.top = fallback.top;
        result.bottom = fallback.bottom;
    }
    const double coverTop = std::isfinite(wanted.coverTop) ? wanted.coverTop : fallback.coverTop;
    result.coverTop = std::clamp(coverTop, 0.0, std::max(0.0, pageHeight - kMinimumBody));
    return result;
}

} // namespace Quizmint
