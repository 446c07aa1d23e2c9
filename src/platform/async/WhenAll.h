#pragma once
// WhenAll: one task that completes when every given task has, with their values in the order given.
// It resumes its awaiter inside whatever completes the last of them. When any failed, it waits for
// the rest anyway, then rethrows one failure: the first real error in argument order, or, when every
// failure was a cancellation, the first OperationCanceledException. Further real errors go to the
// unobserved-error handler, so none is lost. An empty list completes at once.

#include <exception>
#include <initializer_list>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/async/Task.h"

namespace engine {

namespace detail {

struct TaskOutcome {
    std::exception_ptr error;
    bool canceled;
};

// Rethrows the failure WhenAll passes on, if any; reports the other real errors.
void RethrowWhenAllFailure(const TaskOutcome* outcomes, std::size_t count);

template <typename T>
TaskOutcome OutcomeOf(const Task<T>& task) {
    return {task.Exception(), task.IsCanceled()};
}

}  // namespace detail

template <typename T>
requires(!std::is_void_v<T>) Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    for (const auto& task : tasks) co_await task.WhenDone();
    std::vector<detail::TaskOutcome> outcomes;
    outcomes.reserve(tasks.size());
    for (const auto& task : tasks) outcomes.push_back(detail::OutcomeOf(task));
    detail::RethrowWhenAllFailure(outcomes.data(), outcomes.size());
    std::vector<T> results;
    results.reserve(tasks.size());
    for (auto& task : tasks) results.push_back(std::move(task).Result());
    co_return results;
}

Task<> WhenAll(std::vector<Task<>> tasks);

// Tasks of different value types: a tuple of their values.
template <typename... Ts>
requires(sizeof...(Ts) > 0 && (!std::is_void_v<Ts> && ...)) Task<std::tuple<Ts...>> WhenAll(Task<Ts>... tasks) {
    (co_await tasks.WhenDone(), ...);
    const detail::TaskOutcome outcomes[] = {detail::OutcomeOf(tasks)...};
    detail::RethrowWhenAllFailure(outcomes, sizeof...(Ts));
    co_return std::tuple<Ts...>(std::move(tasks).Result()...);
}

// Several Task<> at once.
template <typename... Ts>
requires(sizeof...(Ts) > 0 && (std::is_void_v<Ts> && ...)) Task<> WhenAll(Task<Ts>... tasks) {
    return WhenAll(std::vector<Task<>>{std::move(tasks)...});
}

}  // namespace engine
