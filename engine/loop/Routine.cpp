/*
 * Drives coroutines from the frame loop: a started routine is kept as an entry and resumed when
 * the wait it last reported is over. A co_await stores the wait in the coroutine's promise and
 * hands control back to Resume, which copies it into the entry through Remember. RunFrame,
 * RunFixedStep and RunEndOfFrame each pass once over the entries and resume those due. During a
 * pass, new routines gather in _incoming and stopped ones are only marked, so that list growth or
 * freed frames do not disturb the routine being run; Sweep destroys the frames afterwards.
 */
#include "engine/loop/Routine.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/loop/Time.h"

namespace engine {

// Only links the child to the parent and suspends; the child is not resumed here. Control returns
// to the loop in Resume, where Leaf finds the child not yet started and runs it at once.
void Routine::await_suspend(std::coroutine_handle<promise_type> parent) noexcept {
    auto& p = parent.promise();
    p.child = _h;
    p.wait = RoutineWait{};
    p.wait.kind = RoutineWait::Kind::Child;
}

void WaitAwaitable::await_suspend(Routine::Handle h) noexcept {
    // The frame is noted when the co_await suspends, not when the wait object is made. RunFrame
    // compares against it so that timed and next-frame waits last into a later frame.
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
    // The deadline is set when this function is called, so a wait object kept and awaited later
    // has already used up part of its time.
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
    // Expressed as an Until wait on the negated predicate, so the scheduler needs no separate kind
    // for it.
    return WaitUntil([p = std::move(predicate)] { return !p(); });
}

RoutineScheduler& RoutineScheduler::Instance() {
    static RoutineScheduler s;
    return s;
}

// Follows the chain of children down to the step that can run next. A child that has ended stops
// the descent, so its parent is returned and gets to continue.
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
        // After the first resume, a started step with a wait of its own ends the loop. If a parent
        // awaits a child that awaits NextFrame, one call runs the parent, then the child, then
        // stops here. When the child later ends, the parent continues in that same call.
        if (!first && p.started && p.wait.kind != RoutineWait::Kind::Child) break;
        first = false;
        p.started = true;
        h.resume();
        // An error in any step, a child included, is logged and stops the whole routine; it is not
        // rethrown into the parent.
        if (p.error) {
            try {
                std::rethrow_exception(p.error);
            } catch (const std::exception& ex) {
                Log::Errorf("Routine failed: {}", ex.what());
            } catch (...) {
                Log::Error("Routine failed");
            }
            MarkStopped(e);
            return;
        }
    }
    // A routine that was stopped during its own step is not remembered, since MarkStopped has
    // already taken it off the counts.
    if (e.root.done()) MarkStopped(e);
    else if (!e.stopped) Remember(e);
}

// Takes the entry out of the count for its old wait and into the one for its new wait. The two
// counts must match the entries, because the fixed-step and end-of-frame passes are skipped when
// they read 0.
void RoutineScheduler::Remember(Entry& e) {
    if (e.kind == RoutineWait::Kind::FixedStep) --_waitingFixed;
    if (e.kind == RoutineWait::Kind::EndOfFrame) --_waitingEndOfFrame;
    const RoutineWait& w = Leaf(e.root).promise().wait;
    e.kind = w.kind;
    e.until = w.until;
    e.frame = w.frame;
    if (e.kind == RoutineWait::Kind::FixedStep) ++_waitingFixed;
    if (e.kind == RoutineWait::Kind::EndOfFrame) ++_waitingEndOfFrame;
}

// Acts once per entry, so the owner and wait counts drop only once. The coroutine frame is left
// alone, because the routine may be the one executing; Sweep or Start destroys it.
void RoutineScheduler::MarkStopped(Entry& e) {
    if (e.stopped) return;
    e.stopped = true;
    if (e.kind == RoutineWait::Kind::FixedStep) --_waitingFixed;
    if (e.kind == RoutineWait::Kind::EndOfFrame) --_waitingEndOfFrame;
    e.kind = RoutineWait::Kind::NextFrame;
    // An owner's record goes away with its last routine, which lets StopAll return early for
    // owners that have none.
    if (auto it = _perOwner.find(e.owner); it != _perOwner.end() && --it->second <= 0) _perOwner.erase(it);
}

// Takes over the coroutine frame from the Routine. An empty Routine yields an id that tests false,
// while one that finishes before its first wait still yields a real id, for which IsRunning
// returns false.
RoutineId RoutineScheduler::Start(std::uint64_t owner, Routine routine) {
    if (!routine.Valid()) return {};
    Entry e;
    e.id = RoutineId{_nextId++};
    e.owner = owner;
    e.root = routine.Release();
    e.startedFrame = Time::FrameCount();
    RoutineId id = e.id;
    // Counted before the first run, so a routine that ends or fails at once is balanced by
    // MarkStopped.
    ++_perOwner[owner];
    // Run to the first wait straight away.
    Resume(e);
    // A routine that is already over never enters a list, so Sweep will not see it and its frame
    // must be destroyed here.
    if (e.stopped || e.root.done()) {
        MarkStopped(e);
        e.root.destroy();
        return id;
    }
    (_running ? _incoming : _entries).push_back(e);
    return id;
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto* list : {&_entries, &_incoming})
        for (auto& e : *list)
            if (e.id == id) MarkStopped(e);
    // During a pass the frames must outlive the routine that called Stop, so the sweep is left to
    // the end of that pass. A routine that stops itself runs on to its next suspension and is not
    // resumed again.
    if (!_running) Sweep();
}

void RoutineScheduler::StopAll(std::uint64_t owner) {
    if (!_perOwner.contains(owner)) return;
    for (auto* list : {&_entries, &_incoming})
        for (auto& e : *list)
            if (e.owner == owner) MarkStopped(e);
    if (!_running) Sweep();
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
        // Destroying the root frame also destroys the Routine objects held in it, and with them
        // the frames of children still suspended.
        if (e.root) e.root.destroy();
        return true;
    };
    std::erase_if(_entries, dead);
    std::erase_if(_incoming, dead);
}

// Each entry gets one look per pass, so a routine that waits for the same kind again is resumed in
// the next pass, not this one.
template <typename Ready>
void RoutineScheduler::RunWhere(RoutineWait::Kind kind, Ready ready) {
    _running = true;
    // Index loop: a resumed routine may start new ones, which wait in _incoming.
    for (size_t i = 0; i < _entries.size(); ++i) {
        Entry& e = _entries[i];
        if (e.stopped || e.kind != kind) continue;
        if (ready(e)) Resume(_entries[i]);
    }
    _running = false;
    // Routines started during the pass join only now; adding them earlier could reallocate
    // _entries while Resume holds a reference into it.
    for (auto& e : _incoming) _entries.push_back(e);
    _incoming.clear();
    Sweep();
}

void RoutineScheduler::RunFrame() {
    const int frame = Time::FrameCount();
    // Both times are read once, so the entries of this pass are judged against the same moment.
    const double now = Time::NowDouble(), unscaled = Time::UnscaledTimeDouble();
    _running = true;
    for (size_t i = 0; i < _entries.size(); ++i) {
        Entry& e = _entries[i];
        if (e.stopped) continue;
        bool ready = false;
        switch (e.kind) {
            case RoutineWait::Kind::NextFrame: ready = frame > e.frame; break;
            // The frame check makes even WaitForSeconds(0) last until a later frame: its deadline
            // is already met, but frame equals e.frame in the frame where it began.
            case RoutineWait::Kind::Seconds: ready = now >= e.until && frame > e.frame; break;
            case RoutineWait::Kind::RealSeconds: ready = unscaled >= e.until && frame > e.frame; break;
            case RoutineWait::Kind::Until: {
                // The predicate is not copied into the entry, so it is read from the innermost
                // step. An empty one counts as met. With no frame check, it may be tested in the
                // frame where the wait began.
                const auto& pred = Leaf(e.root).promise().wait.predicate;
                ready = !pred || pred();
                break;
            }
            // Fixed-step and end-of-frame waits are left for their own passes.
            default: break;
        }
        if (ready) Resume(_entries[i]);
    }
    _running = false;
    for (auto& e : _incoming) _entries.push_back(e);
    _incoming.clear();
    Sweep();
}

void RoutineScheduler::RunFixedStep() {
    // The count spares a walk over the entries in each fixed step when no routine waits for one.
    if (_waitingFixed == 0) return;
    RunWhere(RoutineWait::Kind::FixedStep, [](const Entry&) { return true; });
}

void RoutineScheduler::RunEndOfFrame() {
    if (_waitingEndOfFrame == 0) return;
    // No frame check here, so a routine that begins this wait during Update wakes at the end of
    // the same frame.
    RunWhere(RoutineWait::Kind::EndOfFrame, [](const Entry&) { return true; });
}

// Sweeps without looking at _running, unlike Stop, so it belongs between passes. Ids keep counting
// up afterwards, so an old id does not match a later routine.
void RoutineScheduler::Clear() {
    for (auto& e : _entries) MarkStopped(e);
    for (auto& e : _incoming) MarkStopped(e);
    Sweep();
}

}  // namespace engine
