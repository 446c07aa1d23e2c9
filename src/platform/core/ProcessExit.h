#pragma once
// A process that ends when its run ends (`veyra lint`, a headless run from the command line) would
// free what it built one allocation at a time on its way out: the parsed scene files alone are tens
// of thousands of JSON nodes, a tenth of a lint, that nobody waits for. Such a process says so when
// it starts, its run says when it is over, and from then on the owners of big caches may leave them
// to the operating system. Builds with a leak checker always free everything, so that every leak
// is still found; so does any process that did not say it ends with its run (the tests).

#include <memory>

namespace engine {

class ProcessExit {
public:
    // Said by main() for a run after which the process ends.
    static void EndsWithTheRun();
    // Said by the run once only tearing down is left.
    static void RunIsOver();
    // Both were said, and the build has no leak checker.
    [[nodiscard]] static bool MayLeaveMemory();

    // Destroys `object` now, or never when memory may be left (it stays reachable to the end).
    template <class T>
    static void Leave(std::unique_ptr<T> object) {
        if (object && MayLeaveMemory())
            Keep(std::shared_ptr<void>(std::move(object)));
        else
            object.reset();
    }

private:
    static void Keep(std::shared_ptr<void> object);
};

}  // namespace engine
