#pragma once
// The test loader's size bound lowered for as long as the object lives, so that a test can
// reach the refusals with a small file; the bounds before come back however the test ends.
#include "quizmint/app/testdoc/test_file_limits.h"

#include <cstddef>

namespace tdtest {

class LoweredFileBounds {
public:
    explicit LoweredFileBounds(std::size_t fileBytes)
    {
        testfile::FileBounds bounds;
        bounds.fileBytes = fileBytes;
        previous = testfile::set_file_bounds(bounds);
    }
    ~LoweredFileBounds() { testfile::set_file_bounds(previous); }
    LoweredFileBounds(const LoweredFileBounds&) = delete;
    LoweredFileBounds& operator=(const LoweredFileBounds&) = delete;

private:
    testfile::FileBounds previous;
};

} // namespace tdtest
