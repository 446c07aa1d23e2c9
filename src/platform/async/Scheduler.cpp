#include "platform/async/Scheduler.h"

#include <algorithm>
#include <limits>

#include "platform/async/Task.h"

namespace engine {

namespace {

detail::SchedulerWait& AsWait(detail::ListNode& node) { return static_cast<detail::SchedulerWait&>(node); }

}  // namespace

Scheduler::Scheduler(const Time& time) : time_(time) {}

Scheduler::~Scheduler() { Shutdown(); }

void Scheduler::Shutdown() {
    shutDown_ = true;
    // Destroying a frame may end others (tasks awaiting it), and their awaiters unlink themselves;
    // so take one wait at a time instead of walking a list that changes underneath.
    for (;;) {
        detail::ListNode* node = woken_.PopFront();
        if (!node) node = update_.PopFront();
        if (!node) node = endOfFrame_.PopFront();
        if (!node) break;
        AsWait(*node).handle.destroy();
    }
}

void Scheduler::WaitForUpdate(detail::SchedulerWait& wait) {
    wait.frame = time_.frameCount();
    wait.woken = false;
    update_.PushBack(wait);
}

void Scheduler::WaitForEndOfFrame(detail::SchedulerWait& wait) {
    wait.frame = time_.frameCount();
    wait.woken = false;
    endOfFrame_.PushBack(wait);
}

void Scheduler::Wake(detail::SchedulerWait& wait) {
    wait.woken = true;
    woken_.PushBack(wait);
}

void Scheduler::ResumeWoken() {
    if (woken_.Empty()) return;
    detail::IntrusiveList batch;
    woken_.MoveAllTo(batch);
    while (detail::ListNode* node = batch.PopFront()) detail::ResumeTask(AsWait(*node).handle);
}

void Scheduler::RunUpdatePhase() {
    ResumeWoken();
    const std::uint64_t frame = time_.frameCount();
    // Stamps never decrease along the queue, so the waits of this frame are a tail: cut it off and
    // run the rest.
    detail::ListNode* last = update_.Back();
    while (last && AsWait(*last).frame >= frame) last = update_.Prev(*last);
    if (!last) return;
    detail::IntrusiveList due;
    update_.MoveFrontThrough(*last, due);

    while (detail::ListNode* node = due.PopFront()) {
        detail::SchedulerWait& wait = AsWait(*node);
        if (wait.poll) {
            const bool ready = wait.poll(wait, time_);
            // A condition may cancel its own token; the wake already queued it.
            if (wait.woken) continue;
            if (!ready) {
                wait.frame = frame;
                update_.PushBack(wait);
                continue;
            }
        }
        detail::ResumeTask(wait.handle);
    }
}

void Scheduler::RunEndOfFramePhase() {
    ResumeWoken();
    if (endOfFrame_.Empty()) return;
    detail::IntrusiveList due;
    endOfFrame_.MoveAllTo(due);
    while (detail::ListNode* node = due.PopFront()) detail::ResumeTask(AsWait(*node).handle);
}

double Scheduler::SecondsUntilDue() const {
    if (!woken_.Empty() || !endOfFrame_.Empty()) return 0;
    double soonest = std::numeric_limits<double>::infinity();
    for (const detail::ListNode* node = update_.Front(); node; node = update_.Next(*node)) {
        const auto& wait = static_cast<const detail::SchedulerWait&>(*node);
        if (!wait.due) return 0;
        soonest = std::min(soonest, std::max(0.0, wait.due(wait, time_)));
        if (soonest <= 0) return 0;
    }
    return soonest;
}

std::size_t Scheduler::WaitingCount() const { return update_.Size() + endOfFrame_.Size() + woken_.Size(); }

}  // namespace engine
