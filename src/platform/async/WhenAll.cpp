/*
 * Waits for a group of valueless tasks, collects how each ended and rethrows at most one failure,
 * picked by a helper the header's templates share.
 */
#include "platform/async/WhenAll.h"

namespace engine {

namespace detail {

void RethrowWhenAllFailure(const TaskOutcome* outcomes, std::size_t count) {
    const TaskOutcome* error = nullptr;
    const TaskOutcome* cancellation = nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        const TaskOutcome& outcome = outcomes[i];
        if (!outcome.error) continue;
        if (outcome.canceled) {
            if (!cancellation) cancellation = &outcome;
        } else if (!error) {
            error = &outcome;
        } else {
            // OutcomeOf's Exception() call marked this task observed, so its own state stays
            // silent. Outcomes canceled, A, B: B is reported here, A rethrown.
            ReportUnobserved(outcome.error, false);
        }
    }
    if (error) std::rethrow_exception(error->error);
    if (cancellation) std::rethrow_exception(cancellation->error);
}

}  // namespace detail

Task<> WhenAll(std::vector<Task<>> tasks) {
    // WhenDone() does not rethrow, so an early failure cannot end this loop while later tasks
    // still run.
    for (const auto& task : tasks) co_await task.WhenDone();
    std::vector<detail::TaskOutcome> outcomes;
    outcomes.reserve(tasks.size());
    for (const auto& task : tasks) outcomes.push_back(detail::OutcomeOf(task));
    detail::RethrowWhenAllFailure(outcomes.data(), outcomes.size());
}

}  // namespace engine
