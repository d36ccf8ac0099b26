#pragma once
// While one of these lives, LeakSanitizer does not report what is allocated (nor what
// those allocations come to hold): for memory a library takes and never gives back, when
// its stack cannot name it in a suppression (a library built without frame pointers ends
// the stack inside itself, so a suppression could only name the whole library). Nothing
// in builds without the sanitizer.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_LEAK_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(QM_LEAK_SANITIZER)
#define QM_LEAK_SANITIZER 1
#endif

#ifdef QM_LEAK_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {

class ForeignLeakPause {
public:
#ifdef QM_LEAK_SANITIZER
    ForeignLeakPause()
    {
        __lsan_disable();
    }
    ~ForeignLeakPause()
    {
        __lsan_enable();
    }
#else
    ForeignLeakPause() = default;
#endif
    ForeignLeakPause(const ForeignLeakPause&) = delete;
    ForeignLeakPause& operator=(const ForeignLeakPause&) = delete;
};

} // namespace platform
