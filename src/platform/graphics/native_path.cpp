/*
 * Turns a cairo_path_t into NativePathSegment values. Each record's header gives its type and a
 * length that counts the header plus its points. The loop steps by that length and stops at the
 * first malformed record, clearing out so that no partial path is returned.
 */
#include "platform/graphics/native_path.h"

#include <cairo.h>

namespace gfx {

bool read_native_path(const void* native, std::vector<NativePathSegment>& out)
{
    out.clear();
    const auto* path = static_cast<const cairo_path_t*>(native);
    if (!path || path->status != CAIRO_STATUS_SUCCESS)
        return false;
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t* data = &path->data[i];
        const int length = data->header.length;
        // A length below 1 would never advance i, and a record that runs past num_data would read
        // outside the array.
        if (length < 1 || i + length > path->num_data) {
            out.clear();
            return false;
        }
        NativePathSegment segment;
        int points = 0;
        switch (data->header.type) {
        case CAIRO_PATH_MOVE_TO:
            segment.kind = NativePathSegment::Move;
            points = 1;
            break;
        case CAIRO_PATH_LINE_TO:
            segment.kind = NativePathSegment::Line;
            points = 1;
            break;
        case CAIRO_PATH_CURVE_TO:
            segment.kind = NativePathSegment::Curve;
            points = 3;
            break;
        case CAIRO_PATH_CLOSE_PATH: segment.kind = NativePathSegment::Close; break;
        }
        // A record must hold its points after the header: a curve needs a length of at least 4, a
        // move or line at least 2.
        if (length < points + 1) {
            out.clear();
            return false;
        }
        for (int p = 0; p < points; ++p) {
            segment.x[p] = data[p + 1].point.x;
            segment.y[p] = data[p + 1].point.y;
        }
        out.push_back(segment);
    }
    return true;
}

} // namespace gfx
