#pragma once
// Routines: work that spans frames, written as C++20 coroutines returning Routine.
//
//   Routine Door::open() {
//       co_await waitSeconds(0.5f);        // scaled clock; waitSeconds(0.5f, true) for the real clock
//       co_await slide();                  // another routine: resumes in the frame it finishes
//       co_await nextFrame();
//       co_await waitUntil([this] { return closed; });   // tested once per frame
//       co_await waitEndOfFrame();         // after all per-frame work and drawing
//   }
//   startRoutine(open());
//
// A routine belongs to the component that started it (see Component::startRoutine).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class RoutineScheduler;

struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        uint32_t slot = 0;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine to whoever runs it.
    Handle release() { return std::exchange(handle_, {}); }

    // `co_await someRoutine()` starts it on the awaiting routine's owner and waits until it finishes.
    struct Awaiter;
    Awaiter operator co_await() &&;

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

struct Routine::Awaiter {
    Routine routine;
    RoutineHandle child{};
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle waiting);
    void await_resume() const noexcept {}
};
inline Routine::Awaiter Routine::operator co_await() && { return Awaiter{std::move(*this)}; }

// Awaitables. Each one registers the waiting routine with its scheduler.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) const;
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    float seconds;
    bool ignoreTimeScale;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) const;
    void await_resume() const noexcept {}
};

struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting);
    void await_resume() const noexcept {}
};

// Waits for a routine that was already started (possibly by another component).
struct WaitRoutine {
    RoutineHandle routine;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle waiting) const;
    void await_resume() const noexcept {}
};

inline NextFrame nextFrame() { return {}; }
inline WaitSeconds waitSeconds(float seconds, bool ignoreTimeScale = false) { return {seconds, ignoreTimeScale}; }
inline WaitEndOfFrame waitEndOfFrame() { return {}; }
inline WaitUntil waitUntil(std::function<bool()> condition) { return {std::move(condition)}; }
inline WaitUntil waitWhile(std::function<bool()> condition) {
    return {[c = std::move(condition)] { return !c(); }};
}
inline WaitRoutine waitFor(RoutineHandle routine) { return {routine}; }

}  // namespace engine
