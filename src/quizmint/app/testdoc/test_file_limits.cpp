/*
 * Keeps the bounds in force in one function-local static, starting from FileBounds' defaults;
 * set_file_bounds hands back the replaced ones so they can be restored.
 */
#include "quizmint/app/testdoc/test_file_limits.h"

namespace testfile {

namespace {

FileBounds& bounds_in_force()
{
    static FileBounds bounds;
    return bounds;
}

} // namespace

const FileBounds& file_bounds()
{
    return bounds_in_force();
}

FileBounds set_file_bounds(const FileBounds& bounds)
{
    const FileBounds previous = bounds_in_force();
    bounds_in_force() = bounds;
    return previous;
}

} // namespace testfile
