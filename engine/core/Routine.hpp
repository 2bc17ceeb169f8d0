#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the frame
// loop after Update. They stop when the owner is destroyed or its object
// deactivated.
//
//   Routine blink() { for (;;) { co_await wait(0.5f); toggle(); } }
//   StartCoroutine(blink());

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace engine {

class Component;

enum class WaitKind { None, NextFrame, EndOfFrame, Scaled, Realtime, Until, Child };

class Routine {
public:
    struct promise_type {
        WaitKind kind = WaitKind::None;
        double until = 0;
        int frame = 0;
        std::function<bool()> predicate;
        std::coroutine_handle<promise_type> child;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        ~promise_type() {
            if (child) child.destroy();
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle release() {
        Handle h = handle_;
        handle_ = nullptr;
        return h;
    }
    bool valid() const { return static_cast<bool>(handle_); }

    /// Awaiting a routine runs it as a child: the parent resumes when it ends.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{release()}; }

private:
    Handle handle_;
};

struct WaitAwaiter {
    WaitKind kind;
    double amount = 0;
    std::function<bool()> predicate;
    bool absolute = false;  // amount is a point in time, not a duration
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

/// Resumes after `seconds` of scaled game time.
WaitAwaiter wait(float seconds);
/// Resumes once scaled time (Time::time) reaches `time`.
WaitAwaiter waitUntilTime(double time);
/// Resumes after `seconds` of real time (ignores the time scale).
WaitAwaiter waitRealtime(float seconds);
/// Resumes in the next frame.
WaitAwaiter nextFrame();
/// Resumes at the end of this frame, after rendering.
WaitAwaiter endOfFrame();
/// Resumes in the first frame in which pred() is true (checked every frame).
WaitAwaiter until(std::function<bool()> pred);

/// Identifies a started routine, for stopping it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : id_(id) {}
    uint64_t id() const { return id_; }
    bool running() const;
    explicit operator bool() const { return id_ != 0; }

private:
    uint64_t id_ = 0;
};

namespace routines {
/// Starts a routine for owner (null: owned by nobody, runs until it ends).
RoutineHandle start(Component* owner, Routine routine, bool survivesDeactivation = false,
                    std::string name = {});
void stop(const RoutineHandle& h);
void stopOwnedBy(const Component* owner, bool includingSurvivors);
void stopNamed(const Component* owner, const std::string& name);
bool hasNamed(const Component* owner, const std::string& name);
/// Resumes every routine whose wait is over (endOfFrame: only those waiting for the end of frame).
void tick(bool endOfFrame);
int count();
void clear();
}  // namespace routines

}  // namespace engine
