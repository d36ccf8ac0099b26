#pragma once
// While one of these lives, LeakSanitizer does not report what is allocated (nor what
// those allocations come to hold): for memory a library takes and never gives back, when
// its stack cannot name it in a suppression (a library built without frame pointers ends
// the stack inside itself, so a suppression could only name the whole library). Wrap the
// library's call alone, never code of ours; where the library calls back into our code
// during it (a destroy notification), that code holds an OwnCodeInForeignCall, so that
// what it allocates is counted again. Nothing in builds without the sanitizer.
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
        ++depth();
    }
    ~ForeignLeakPause()
    {
        --depth();
        __lsan_enable();
    }
    // Pauses open on this thread.
    static int& depth()
    {
        thread_local int open = 0;
        return open;
    }
#else
    ForeignLeakPause() = default;
#endif
    ForeignLeakPause(const ForeignLeakPause&) = delete;
    ForeignLeakPause& operator=(const ForeignLeakPause&) = delete;
};

// Our own code run by a library inside a ForeignLeakPause: while one of these lives, leaks
// are counted again, and the pauses go on when it ends.
class OwnCodeInForeignCall {
public:
#ifdef QM_LEAK_SANITIZER
    OwnCodeInForeignCall() : lifted_(ForeignLeakPause::depth())
    {
        for (int i = 0; i < lifted_; ++i)
            __lsan_enable();
        ForeignLeakPause::depth() = 0;
    }
    ~OwnCodeInForeignCall()
    {
        ForeignLeakPause::depth() = lifted_;
        for (int i = 0; i < lifted_; ++i)
            __lsan_disable();
    }
#else
    OwnCodeInForeignCall() = default;
#endif
    OwnCodeInForeignCall(const OwnCodeInForeignCall&) = delete;
    OwnCodeInForeignCall& operator=(const OwnCodeInForeignCall&) = delete;

private:
#ifdef QM_LEAK_SANITIZER
    int lifted_ = 0;
#endif
};

} // namespace platform
