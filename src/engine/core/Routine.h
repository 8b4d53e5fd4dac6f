#pragma once
// Timed routines: C++20 coroutines owned by the component that started them.
//
//   Routine Gun::Burst() {
//       for (int i = 0; i < 3; ++i) { Fire(); co_await Wait(0.1f); }
//   }
//   StartCoroutine(Burst(), "Burst");
//
// The first step runs inside StartCoroutine. Waits count scaled time, so a paused game (time
// scale 0) holds them. Deactivating or destroying the owner ends its routines.
#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <utility>

namespace md {

struct RoutineEntry;  // the scheduler's record, see Engine.cpp

namespace detail {
void routineWaitSeconds(RoutineEntry* entry, double seconds);
void routineWaitFrame(RoutineEntry* entry);
void routineWaitUntil(RoutineEntry* entry, std::function<bool()> predicate);
void routineSetCurrent(RoutineEntry* entry, std::coroutine_handle<> current);
void routineFinished(RoutineEntry* entry);
// Frames come from the engine's recycled memory (Pool.h).
void* routineFrameAllocate(std::size_t bytes);
void routineFrameRelease(void* frame, std::size_t bytes) noexcept;
}  // namespace detail

class [[nodiscard]] Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept {
            auto& p = h.promise();
            if (p.continuation) {
                detail::routineSetCurrent(p.entry, p.continuation);
                return p.continuation;
            }
            if (p.entry) detail::routineFinished(p.entry);
            return std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineEntry* entry = nullptr;
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        static void* operator new(std::size_t bytes) { return detail::routineFrameAllocate(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept {
            detail::routineFrameRelease(frame, bytes);
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle handle() const { return handle_; }
    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    // co_await another routine: it runs inside this one, which goes on when it ends.
    struct NestedAwaiter;
    NestedAwaiter operator co_await() &&;

  private:
    Handle handle_;
};

struct Routine::NestedAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.handle() || child.handle().done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        auto& cp = child.handle().promise();
        cp.entry = parent.promise().entry;
        cp.continuation = parent;
        detail::routineSetCurrent(cp.entry, child.handle());
        return child.handle();
    }
    void await_resume() const noexcept {}
};

inline Routine::NestedAwaiter Routine::operator co_await() && {
    return NestedAwaiter{std::move(*this)};
}

// co_await Wait(seconds): resumes once that much scaled time has passed (at the earliest on the
// next frame).
struct Wait {
    double seconds;
    explicit Wait(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        detail::routineSetCurrent(h.promise().entry, h);
        detail::routineWaitSeconds(h.promise().entry, seconds);
    }
    void await_resume() const noexcept {}
};

// co_await NextFrame(): resumes on the next frame (also while paused).
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        detail::routineSetCurrent(h.promise().entry, h);
        detail::routineWaitFrame(h.promise().entry);
    }
    void await_resume() const noexcept {}
};

// co_await WaitUntil([&]{ return done; }): checked once a frame from the next frame on.
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(Routine::Handle h) {
        detail::routineSetCurrent(h.promise().entry, h);
        detail::routineWaitUntil(h.promise().entry, std::move(predicate));
    }
    void await_resume() const noexcept {}
};

}  // namespace md
