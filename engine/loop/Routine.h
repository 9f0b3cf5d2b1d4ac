#pragma once
// Resumable routines as C++20 coroutines. A routine belongs to an owner (a component);
// the scene stops an owner's routines when its object is deactivated or destroyed.
//
//   engine::Routine Blink() { co_await engine::WaitForSeconds(1); ... co_await engine::NextFrame(); }
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class RoutineScheduler;

// What a routine waits for before it resumes.
struct RoutineWait {
    enum class Kind { NextFrame, Seconds, RealSeconds, EndOfFrame, Until, FixedStep, Child };
    Kind kind = Kind::NextFrame;
    double until = 0;                 // Seconds: game time; RealSeconds: unscaled time
    int frame = 0;                    // the frame in which the wait began
    std::function<bool()> predicate;  // Until
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<> continuation;  // parent waiting on this child
        std::coroutine_handle<promise_type> child;
        bool done = false;
        bool started = false;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(o._h) { o._h = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _h = o._h;
            o._h = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(_h); }
    Handle Release() {
        auto h = _h;
        _h = {};
        return h;
    }

    // Awaiting a routine runs it as a child; the parent resumes when it ends.
    bool await_ready() const noexcept { return !_h || _h.done(); }
    void await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
    void await_resume() noexcept {}

private:
    void Reset() {
        if (_h) _h.destroy();
        _h = {};
    }
    Handle _h;
    friend class RoutineScheduler;
};

// Awaitables.
struct WaitAwaitable {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() noexcept {}
};
WaitAwaitable NextFrame();
WaitAwaitable WaitForSeconds(double seconds);
WaitAwaitable WaitForSecondsRealtime(double seconds);
WaitAwaitable WaitForEndOfFrame();
WaitAwaitable WaitForFixedUpdate();
WaitAwaitable WaitUntil(std::function<bool()> predicate);
WaitAwaitable WaitWhile(std::function<bool()> predicate);

// A handle to a started routine, for stopping it.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

// Runs every started routine. Owners are opaque keys (the scene uses object ids).
class RoutineScheduler {
public:
    static RoutineScheduler& Instance();

    // Runs the routine at once up to its first wait (as a started routine does), then keeps it.
    RoutineId Start(std::uint64_t owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(std::uint64_t owner);
    bool IsRunning(RoutineId id) const;
    int Count() const;

    // Called by the loop at its stages.
    void RunFrame();       // after Update: next-frame, seconds, real seconds, until
    void RunFixedStep();   // after each fixed step
    void RunEndOfFrame();  // last in the frame
    void Clear();

private:
    // One started routine, with a copy of what its innermost step waits for, so a pass over
    // the routines reads this list alone and wakes only those whose wait is over (a copy taken
    // each time the routine runs, the only time its wait can change).
    struct Entry {
        RoutineId id;
        std::uint64_t owner = 0;
        Routine::Handle root;
        bool stopped = false;
        int startedFrame = 0;
        RoutineWait::Kind kind = RoutineWait::Kind::NextFrame;
        double until = 0;
        int frame = 0;
    };
    void Resume(Entry& e);
    void Remember(Entry& e);
    template <typename Ready>
    void RunWhere(RoutineWait::Kind kind, Ready ready);
    static Routine::Handle Leaf(Routine::Handle root);
    void Sweep();
    void MarkStopped(Entry& e);
    std::vector<Entry> _entries;
    std::vector<Entry> _incoming;
    std::unordered_map<std::uint64_t, int> _perOwner;  // routines running per owner
    int _waitingFixed = 0, _waitingEndOfFrame = 0;      // how many wait for those stages
    std::uint64_t _nextId = 1;
    bool _running = false;
};

}  // namespace engine
