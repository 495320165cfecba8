#pragma once
// Runs routines: keeps each one's wait and resumes those whose wait has ended, one at a time in
// the order they were started. Timed waits sit in heaps ordered by wake time, so a frame in
// which many routines sleep and none wakes costs almost nothing.
#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class Component;
struct Time;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Takes the routine, runs it up to its first wait and answers its handle (which reads as
    // finished at once when the routine never waited).
    RoutineHandle start(Routine routine, Component* owner);
    // Starts a routine for another one to wait on, owned by the same component.
    RoutineHandle startNested(Routine routine, uint32_t waitingSlot);
    bool isRunning(RoutineHandle handle) const;
    // Ends a routine for good, without running any later step.
    void stop(RoutineHandle handle);
    void stopAllOf(const Component* owner);

    // Frame steps.
    void resumeReady();       // after the per-frame work
    void resumeEndOfFrame();  // after drawing

    size_t liveCount() const { return liveCount_; }

    // Used by the awaitables.
    void waitNextFrame(uint32_t slot);
    void waitSeconds(uint32_t slot, float seconds, bool unscaled);
    void waitEndOfFrame(uint32_t slot);
    void waitUntil(uint32_t slot, std::function<bool()> condition);
    // Makes `slot` wait for `child`; false when the child has already finished.
    bool waitFor(uint32_t slot, RoutineHandle child);

private:
    enum class WaitKind : uint8_t { None, NextFrame, Timer, EndOfFrame, Condition, Child };

    struct Slot {
        Routine::Handle handle;
        uint32_t generation = 1;
        Component* owner = nullptr;
        uint64_t order = 0;           // start sequence: resumption order within a frame
        int64_t waitFrame = 0;        // frame in which the current wait began
        WaitKind wait = WaitKind::None;
        std::function<bool()> condition;
        RoutineHandle parent;         // routine waiting for this one
        bool running = false;
        bool killed = false;
    };
    struct TimedWait {
        double wakeTime;
        uint64_t order;
        RoutineHandle routine;
        bool operator>(const TimedWait& other) const {
            return wakeTime != other.wakeTime ? wakeTime > other.wakeTime : order > other.order;
        }
    };
    using TimerHeap = std::priority_queue<TimedWait, std::vector<TimedWait>, std::greater<TimedWait>>;

    RoutineHandle handleOf(uint32_t slot) const { return {slot, slots_[slot].generation}; }
    Slot* find(RoutineHandle handle);
    const Slot* find(RoutineHandle handle) const;
    // Resumes the routine, then every parent whose child finished on the way.
    void resume(uint32_t slot);
    void finish(uint32_t slot);
    void release(uint32_t slot);
    void collectDueTimers(TimerHeap& heap, double now, std::vector<RoutineHandle>& ready);

    const Time& time_;
    std::vector<Slot> slots_{1};  // slot 0 is never used
    std::vector<uint32_t> freeSlots_;
    uint64_t nextOrder_ = 1;
    size_t liveCount_ = 0;

    std::vector<RoutineHandle> nextFrame_;
    std::vector<RoutineHandle> endOfFrame_;
    std::vector<RoutineHandle> conditions_;
    TimerHeap scaledTimers_;
    TimerHeap unscaledTimers_;
    std::vector<RoutineHandle> ready_;  // reused buffer
};

}  // namespace engine
