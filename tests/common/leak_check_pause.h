#pragma once
// Leaks of what is allocated while one of these lives are not reported: for drawing a
// recording on a PDF page, where Cairo 1.16's PDF surface keeps the snapshot it takes of
// an unbounded recording and never frees it, even with every surface destroyed (a bare
// Cairo program does the same). Cairo is built without frame pointers, so the leak's
// stack ends inside it and a suppression could only name the whole library.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace qmtest {

class LeakCheckPause {
public:
#if defined(__SANITIZE_ADDRESS__)
    LeakCheckPause()
    {
        __lsan_disable();
    }
    ~LeakCheckPause()
    {
        __lsan_enable();
    }
#else
    LeakCheckPause() = default;
#endif
    LeakCheckPause(const LeakCheckPause&) = delete;
    LeakCheckPause& operator=(const LeakCheckPause&) = delete;
};

} // namespace qmtest
