// The leak pause hides what is allocated inside a library's call, and our own code that the
// library calls back there is counted again. Each case runs in a process of its own, where a
// leak check reports a block leaked from a thread that has ended (no stale copy of its
// address is left on a live stack), or finds nothing.
#include "platform/foreign_leak_pause.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <sys/wait.h>
#include <thread>

namespace {

#ifdef QM_LEAK_SANITIZER
struct Leak {
    const char* name;
    int pauses;        // pauses open, nested, round the leak
    bool ownCode;      // leaked by our code the library calls back inside them
    bool afterOwnCode; // leaked once that code has returned, still inside the pauses
    bool reported;
};

void leak_from_a_thread(const Leak& leak)
{
    std::thread([&leak] {
        std::optional<platform::ForeignLeakPause> pauses[2];
        for (int i = 0; i < leak.pauses; ++i)
            pauses[i].emplace();
        {
            std::optional<platform::OwnCodeInForeignCall> ours;
            if (leak.ownCode)
                ours.emplace();
            if (!leak.afterOwnCode)
                static_cast<volatile char*>(std::malloc(4096))[0] = 1;
        }
        if (leak.afterOwnCode)
            static_cast<volatile char*>(std::malloc(4096))[0] = 1;
    }).join();
    // Dies with a report when it finds a leak.
    __lsan_do_leak_check();
    std::_Exit(0);
}
#endif

TEST(ForeignLeakPause, HidesTheLibrarysAllocationsAndCountsOurCallbacksAgain)
{
#ifndef QM_LEAK_SANITIZER
    GTEST_SKIP() << "built without the sanitizers";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Leak cases[] = {
        {"no pause", 0, false, false, true},
        {"inside two pauses", 2, false, false, false},
        {"our code called back inside two pauses", 2, true, false, true},
        {"after our code, inside the pause", 1, true, true, false},
    };
    const auto reported = [](int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); };
    for (const Leak& leak : cases) {
        if (leak.reported)
            EXPECT_EXIT(leak_from_a_thread(leak), reported, "detected memory leaks") << leak.name;
        else
            EXPECT_EXIT(leak_from_a_thread(leak), testing::ExitedWithCode(0), "") << leak.name;
    }
#endif
}

} // namespace
