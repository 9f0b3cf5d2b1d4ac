#include "engine/loop/Routine.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/loop/Time.h"

namespace engine {

void Routine::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    auto& p = parent.promise();
    p.child = _h;
    p.wait = RoutineWait{};
    p.wait.kind = RoutineWait::Kind::Child;
}

void WaitAwaitable::await_suspend(Routine::Handle h) noexcept {
    wait.frame = Time::FrameCount();
    h.promise().wait = std::move(wait);
}

namespace {
RoutineWait MakeWait(RoutineWait::Kind kind) {
    RoutineWait w;
    w.kind = kind;
    return w;
}
}  // namespace

WaitAwaitable NextFrame() { return {MakeWait(RoutineWait::Kind::NextFrame)}; }
WaitAwaitable WaitForSeconds(double seconds) {
    RoutineWait w = MakeWait(RoutineWait::Kind::Seconds);
    w.until = Time::NowDouble() + seconds;
    return {std::move(w)};
}
WaitAwaitable WaitForSecondsRealtime(double seconds) {
    RoutineWait w = MakeWait(RoutineWait::Kind::RealSeconds);
    w.until = Time::UnscaledTimeDouble() + seconds;
    return {std::move(w)};
}
WaitAwaitable WaitForEndOfFrame() { return {MakeWait(RoutineWait::Kind::EndOfFrame)}; }
WaitAwaitable WaitForFixedUpdate() { return {MakeWait(RoutineWait::Kind::FixedStep)}; }
WaitAwaitable WaitUntil(std::function<bool()> predicate) {
    RoutineWait w = MakeWait(RoutineWait::Kind::Until);
    w.predicate = std::move(predicate);
    return {std::move(w)};
}
WaitAwaitable WaitWhile(std::function<bool()> predicate) {
    return WaitUntil([p = std::move(predicate)] { return !p(); });
}

RoutineScheduler& RoutineScheduler::Instance() {
    static RoutineScheduler s;
    return s;
}

Routine::Handle RoutineScheduler::Leaf(Routine::Handle h) {
    while (true) {
        auto& p = h.promise();
        if (p.wait.kind != RoutineWait::Kind::Child || !p.child) return h;
        auto child = Routine::Handle::from_address(p.child.address());
        if (child.done()) return h;
        h = child;
    }
}

// Resumes the routine's innermost step, then keeps going while the step just reached can
// go on at once (a child routine that has not started, or a parent whose child has ended).
void RoutineScheduler::Resume(Entry& e) {
    bool first = true;
    while (!e.stopped && !e.root.done()) {
        Routine::Handle h = Leaf(e.root);
        auto& p = h.promise();
        if (!first && p.started && p.wait.kind != RoutineWait::Kind::Child) return;
        first = false;
        p.started = true;
        h.resume();
        if (p.error) {
            try {
                std::rethrow_exception(p.error);
            } catch (const std::exception& ex) {
                Log::Errorf("Routine failed: {}", ex.what());
            } catch (...) {
                Log::Error("Routine failed");
            }
            e.stopped = true;
            return;
        }
    }
    if (e.root.done()) e.stopped = true;
}

RoutineId RoutineScheduler::Start(std::uint64_t owner, Routine routine) {
    if (!routine.Valid()) return {};
    Entry e;
    e.id = RoutineId{_nextId++};
    e.owner = owner;
    e.root = routine.Release();
    e.startedFrame = Time::FrameCount();
    RoutineId id = e.id;
    // Run to the first wait straight away.
    Resume(e);
    if (e.stopped || e.root.done()) {
        e.root.destroy();
        return id;
    }
    (_running ? _incoming : _entries).push_back(e);
    return id;
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto* list : {&_entries, &_incoming})
        for (auto& e : *list)
            if (e.id == id) e.stopped = true;
    if (!_running) Sweep();
}

void RoutineScheduler::StopAll(std::uint64_t owner) {
    bool any = false;
    for (auto* list : {&_entries, &_incoming})
        for (auto& e : *list)
            if (e.owner == owner && !e.stopped) e.stopped = any = true;
    if (any && !_running) Sweep();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    for (auto* list : {&_entries, &_incoming})
        for (auto& e : *list)
            if (e.id == id) return !e.stopped;
    return false;
}

int RoutineScheduler::Count() const {
    int n = 0;
    for (auto* list : {&_entries, &_incoming})
        for (auto& e : *list)
            if (!e.stopped) ++n;
    return n;
}

void RoutineScheduler::Sweep() {
    auto dead = [](Entry& e) {
        if (!e.stopped) return false;
        if (e.root) e.root.destroy();
        return true;
    };
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(), dead), _entries.end());
    _incoming.erase(std::remove_if(_incoming.begin(), _incoming.end(), dead), _incoming.end());
}

namespace {
bool Ready(const RoutineWait& w, int frame) {
    switch (w.kind) {
        case RoutineWait::Kind::NextFrame: return frame > w.frame;
        case RoutineWait::Kind::Seconds: return Time::NowDouble() >= w.until && frame > w.frame;
        case RoutineWait::Kind::RealSeconds: return Time::UnscaledTimeDouble() >= w.until && frame > w.frame;
        case RoutineWait::Kind::Until: return !w.predicate || w.predicate();
        default: return false;
    }
}
}  // namespace

template <typename Ready>
void RoutineScheduler::RunWhere(Ready ready) {
    _running = true;
    // Index loop: a resumed routine may start new ones, which wait in _incoming.
    for (size_t i = 0; i < _entries.size(); ++i) {
        if (_entries[i].stopped) continue;
        if (ready(Leaf(_entries[i].root).promise().wait)) Resume(_entries[i]);
    }
    _running = false;
    for (auto& e : _incoming) _entries.push_back(e);
    _incoming.clear();
    Sweep();
}

void RoutineScheduler::RunFrame() {
    int frame = Time::FrameCount();
    RunWhere([frame](const RoutineWait& w) { return Ready(w, frame); });
}

void RoutineScheduler::RunFixedStep() {
    RunWhere([](const RoutineWait& w) { return w.kind == RoutineWait::Kind::FixedStep; });
}

void RoutineScheduler::RunEndOfFrame() {
    RunWhere([](const RoutineWait& w) { return w.kind == RoutineWait::Kind::EndOfFrame; });
}

void RoutineScheduler::Clear() {
    for (auto& e : _entries) e.stopped = true;
    for (auto& e : _incoming) e.stopped = true;
    Sweep();
}

}  // namespace engine
