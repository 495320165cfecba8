/*
 * Drives each routine through a slot in slots_: start runs the coroutine to its first wait, the
 * awaitables record what it waits for, and a frame step later resumes it. The waiting lists hold
 * handles rather than pointers, so a routine stopped meanwhile is dropped when find no longer
 * matches it. resumeReady serves next-frame, timer and condition waits, resumeEndOfFrame the
 * end-of-frame ones. A routine waiting for a child is in no list; resume continues it when the
 * child finishes. Resuming can grow slots_, so references into it must be fetched again
 * afterwards.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/error_boundary.h"
#include "engine/core/time.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    for (uint32_t i = 1; i < slots_.size(); ++i) {
        if (slots_[i].handle) slots_[i].handle.destroy();
    }
}

RoutineScheduler::Slot* RoutineScheduler::find(RoutineHandle handle) {
    if (handle.index == 0 || handle.index >= slots_.size()) return nullptr;
    Slot& slot = slots_[handle.index];
    // release advances the generation, so a handle to the slot's earlier routine fails: an old {3,
    // 1} does not match the {3, 2} running now.
    return slot.generation == handle.generation && slot.handle ? &slot : nullptr;
}

const RoutineScheduler::Slot* RoutineScheduler::find(RoutineHandle handle) const {
    return const_cast<RoutineScheduler*>(this)->find(handle);
}

RoutineHandle RoutineScheduler::start(Routine routine, Component* owner) {
    Routine::Handle handle = routine.release();
    if (!handle) return {};
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.handle = handle;
    slot.owner = owner;
    slot.order = nextOrder_++;
    slot.wait = WaitKind::None;
    slot.parent = {};
    slot.killed = false;
    // The awaitables read both fields from the promise, so they must be set before the first
    // resume.
    handle.promise().scheduler = this;
    handle.promise().slot = index;
    ++liveCount_;
    // Taken before resume: a routine that never waits is released inside that call, and this
    // handle then reads as finished.
    RoutineHandle result = handleOf(index);
    // Must also precede resume, because release looks the handle up in the owner's list.
    if (owner) owner->routines_.push_back(result);
    resume(index);
    return result;
}

RoutineHandle RoutineScheduler::startNested(Routine routine, uint32_t waitingSlot) {
    // Sharing the waiter's owner lets stopAllOf end the nested routine together with the one
    // awaiting it.
    return start(std::move(routine), slots_[waitingSlot].owner);
}

bool RoutineScheduler::isRunning(RoutineHandle handle) const { return find(handle) != nullptr; }

void RoutineScheduler::stop(RoutineHandle handle) {
    Slot* slot = find(handle);
    if (!slot) return;
    if (slot->running) {
        slot->killed = true;  // ends when it next suspends; a running coroutine cannot be destroyed
    } else {
        release(handle.index);
    }
}

void RoutineScheduler::stopAllOf(const Component* owner) {
    // Copy: releasing edits the owner's list.
    std::vector<RoutineHandle> owned = owner->routines_;
    for (RoutineHandle handle : owned) stop(handle);
}

void RoutineScheduler::resume(uint32_t index) {
    // Climbs from a finished child to its parent in a loop instead of recursing. If A waits for B
    // and B for C, the end of C resumes B, and A follows only if B finishes too. Index 0 ends the
    // climb.
    while (index != 0) {
        {
            Slot& slot = slots_[index];
            slot.wait = WaitKind::None;
            slot.running = true;
            slot.handle.resume();
        }
        Slot& slot = slots_[index];  // the table may have grown while the routine ran
        slot.running = false;
        if (slot.killed) {
            release(index);
            return;
        }
        if (!slot.handle.done()) return;
        // Read before finish gives the slot up. It is still empty when the child ended during its
        // own start, so nothing is resumed here and waitFor lets the parent carry on instead.
        RoutineHandle parent = slot.parent;
        finish(index);
        Slot* waiting = find(parent);
        index = (waiting && waiting->wait == WaitKind::Child && !waiting->running) ? parent.index : 0;
    }
}

void RoutineScheduler::finish(uint32_t index) {
    Slot& slot = slots_[index];
    // The error lives in the promise and the log needs the owner, so both are read before release.
    // The exception stops here: a waiting parent is resumed as after a normal end.
    if (std::exception_ptr error = slot.handle.promise().error) {
        logException("routine", slot.owner ? &slot.owner->gameObject() : nullptr, error);
    }
    release(index);
}

void RoutineScheduler::release(uint32_t index) {
    Slot& slot = slots_[index];
    if (slot.owner) {
        auto& owned = slot.owner->routines_;
        // The owner's list holds the current generation, so this handle has to be built before the
        // increment below.
        RoutineHandle me = handleOf(index);
        owned.erase(std::find(owned.begin(), owned.end(), me));
    }
    slot.handle.destroy();
    slot.handle = {};
    slot.owner = nullptr;
    slot.condition = nullptr;
    slot.wait = WaitKind::None;
    ++slot.generation;
    freeSlots_.push_back(index);
    --liveCount_;
}

void RoutineScheduler::waitNextFrame(uint32_t index) {
    Slot& slot = slots_[index];
    slot.wait = WaitKind::NextFrame;
    slot.waitFrame = time_.frameCount;
    nextFrame_.push_back(handleOf(index));
}

void RoutineScheduler::waitSeconds(uint32_t index, float seconds, bool unscaled) {
    Slot& slot = slots_[index];
    slot.wait = WaitKind::Timer;
    slot.waitFrame = time_.frameCount;
    double now = unscaled ? time_.unscaledTime : time_.time;
    // A negative wait counts as 0. At time 10, waiting 0.5 gives a wake time of 10.5, reached in
    // the first later frame whose clock is at least that; waiting 0 means the next frame.
    TimedWait entry{now + std::max(0.0f, seconds), slot.order, handleOf(index)};
    (unscaled ? unscaledTimers_ : scaledTimers_).push(entry);
}

void RoutineScheduler::waitEndOfFrame(uint32_t index) {
    Slot& slot = slots_[index];
    slot.wait = WaitKind::EndOfFrame;
    slot.waitFrame = time_.frameCount;
    endOfFrame_.push_back(handleOf(index));
}

void RoutineScheduler::waitUntil(uint32_t index, std::function<bool()> condition) {
    Slot& slot = slots_[index];
    slot.wait = WaitKind::Condition;
    slot.waitFrame = time_.frameCount;
    slot.condition = std::move(condition);
    conditions_.push_back(handleOf(index));
}

// The result becomes await_suspend's answer, where false makes the coroutine continue without
// suspending. That covers a child that has already ended and a routine waiting for itself, which
// could never finish.
bool RoutineScheduler::waitFor(uint32_t index, RoutineHandle child) {
    Slot* childSlot = find(child);
    if (!childSlot || child.index == index) return false;
    childSlot->parent = handleOf(index);
    Slot& slot = slots_[index];
    slot.wait = WaitKind::Child;
    slot.waitFrame = time_.frameCount;
    return true;
}

void RoutineScheduler::collectDueTimers(TimerHeap& heap, double now, std::vector<RoutineHandle>& ready) {
    std::vector<TimedWait> tooYoung;  // began this frame: they wake next frame at the earliest
    while (!heap.empty() && heap.top().wakeTime <= now) {
        TimedWait entry = heap.top();
        heap.pop();
        Slot* slot = find(entry.routine);
        if (!slot || slot->wait != WaitKind::Timer) continue;
        if (slot->waitFrame >= time_.frameCount) {
            tooYoung.push_back(entry);
        } else {
            ready.push_back(entry.routine);
        }
    }
    // Put back only after the loop; pushed inside it, a due entry would return to the top and be
    // popped forever.
    for (const TimedWait& entry : tooYoung) heap.push(entry);
}

void RoutineScheduler::resumeReady() {
    const int64_t frame = time_.frameCount;
    ready_.clear();

    // Compacts the list in place: waits begun in this frame move to the front, due ones go to
    // ready_, and stale handles are dropped. A wait begun in frame 7 is due in frame 8.
    size_t kept = 0;
    for (RoutineHandle handle : nextFrame_) {
        Slot* slot = find(handle);
        if (!slot || slot->wait != WaitKind::NextFrame) continue;
        if (slot->waitFrame < frame) {
            ready_.push_back(handle);
        } else {
            nextFrame_[kept++] = handle;
        }
    }
    nextFrame_.resize(kept);

    collectDueTimers(scaledTimers_, time_.time, ready_);
    collectDueTimers(unscaledTimers_, time_.unscaledTime, ready_);

    kept = 0;
    for (size_t i = 0; i < conditions_.size(); ++i) {
        RoutineHandle handle = conditions_[i];
        Slot* slot = find(handle);
        if (!slot || slot->wait != WaitKind::Condition) continue;
        // Stays false for a condition that began waiting this frame, so its first test comes a
        // frame later.
        bool met = false;
        if (slot->waitFrame < frame) {
            guarded("routine condition", slot->owner ? &slot->owner->gameObject() : nullptr,
                    [&] { met = slot->condition(); });
        }
        if (met) {
            ready_.push_back(handle);
        } else {
            conditions_[kept++] = handle;
        }
    }
    conditions_.resize(kept);

    if (ready_.size() > 1) {
        // Handles were gathered by kind of wait, so sorting by start sequence is what interleaves
        // timers, conditions and next-frame waits in one order.
        std::sort(ready_.begin(), ready_.end(), [this](RoutineHandle a, RoutineHandle b) {
            return slots_[a.index].order < slots_[b.index].order;
        });
    }
    // Swap out: routines resumed now may start others, which must not disturb this pass.
    std::vector<RoutineHandle> batch;
    batch.swap(ready_);
    for (RoutineHandle handle : batch) {
        // An earlier routine in the batch may have stopped this one, so the handle is looked up
        // again.
        Slot* slot = find(handle);
        if (slot && !slot->running) resume(handle.index);
    }
    // Hands the emptied buffer back so that its capacity serves the next frame.
    batch.clear();
    ready_.swap(batch);
}

void RoutineScheduler::resumeEndOfFrame() {
    const int64_t frame = time_.frameCount;
    std::vector<RoutineHandle> due;
    size_t kept = 0;
    for (RoutineHandle handle : endOfFrame_) {
        Slot* slot = find(handle);
        if (!slot || slot->wait != WaitKind::EndOfFrame) continue;
        // Unlike the next-frame test, this accepts waits begun in the current frame, since its end
        // is still to come. A routine that waits again while being resumed below lands in
        // endOfFrame_, not in due, and runs at the next call.
        if (slot->waitFrame <= frame) {
            due.push_back(handle);
        } else {
            endOfFrame_[kept++] = handle;
        }
    }
    endOfFrame_.resize(kept);
    for (RoutineHandle handle : due) {
        if (find(handle)) resume(handle.index);
    }
}

// Awaitables: each registers the waiting routine with the scheduler that runs it.

bool Routine::Awaiter::await_suspend(Handle waiting) {
    RoutineScheduler* scheduler = waiting.promise().scheduler;
    // The child runs to its first wait inside this call, while the awaiting routine still counts
    // as running. Only if it is still alive afterwards does waitFor link the two.
    child = scheduler->startNested(std::move(routine), waiting.promise().slot);
    return scheduler->waitFor(waiting.promise().slot, child);
}

void NextFrame::await_suspend(Routine::Handle waiting) const {
    waiting.promise().scheduler->waitNextFrame(waiting.promise().slot);
}

void WaitSeconds::await_suspend(Routine::Handle waiting) const {
    waiting.promise().scheduler->waitSeconds(waiting.promise().slot, seconds, ignoreTimeScale);
}

void WaitEndOfFrame::await_suspend(Routine::Handle waiting) const {
    waiting.promise().scheduler->waitEndOfFrame(waiting.promise().slot);
}

void WaitUntil::await_suspend(Routine::Handle waiting) {
    waiting.promise().scheduler->waitUntil(waiting.promise().slot, std::move(condition));
}

bool WaitRoutine::await_suspend(Routine::Handle waiting) const {
    return waiting.promise().scheduler->waitFor(waiting.promise().slot, routine);
}

}  // namespace engine
