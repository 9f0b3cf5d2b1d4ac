/*
 * Builds a timeline by placing tweens and callbacks at start times in a sequence's item list.
 * Append, Join and Insert differ only in the start time they pass to Add, which takes over the
 * child tween and stretches the duration to cover it. Two running values steer the building: the
 * duration marks where the next append goes, and lastStart marks where a join goes. Open guards
 * changes to the timeline, so building has to finish before playback begins.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
double CheckedTime(float t) { return std::isnan(t) || t < 0 ? 0.0 : static_cast<double>(t); }

// Kept in start order; what starts together runs in the order it was added.
void Place(std::vector<SequenceItem>& items, SequenceItem item) {
    // upper_bound finds the place after items with an equal start, which preserves the order of
    // adding.
    auto at = std::upper_bound(items.begin(), items.end(), item.start,
                               [](double t, const SequenceItem& it) { return t < it.start; });
    items.insert(at, std::move(item));
}
}  // namespace

Sequence Sequence::Create() {
    Sequence s;
    TweenCore* c = TweenManager::Instance().Create(TweenCore::Kind::Sequence);
    s._slot = c->slot;
    s._generation = c->generation;
    return s;
}

// A dead handle fails silently; a sequence that has started, advanced or been nested also logs a
// warning.
bool Sequence::Open(const char* what) const {
    TweenCore* c = Core();
    if (!c) return false;
    if (c->startFired || c->total > 0 || c->Nested()) {
        Log::Warningf("Sequence {}: the sequence has already started or joined another one", what);
        return false;
    }
    return true;
}

bool Sequence::Add(double start, Tween tween, const char* what) {
    if (!Open(what)) return false;
    TweenCore* seq = Core();
    TweenCore* ch = tween.Core();
    if (!ch) {
        Log::Warningf("Sequence {}: the tween is no longer alive", what);
        return false;
    }
    if (ch == seq || ch->Nested()) {
        Log::Warningf("Sequence {}: the tween already belongs to a sequence", what);
        return false;
    }
    for (TweenCore* p = seq->parent; p; p = p->parent)
        if (p == ch) {
            Log::Warningf("Sequence {}: a sequence cannot hold one of its own parents", what);
            return false;
        }
    if (ch->startFired || ch->total > 0) {
        Log::Warningf("Sequence {}: the tween has already started", what);
        return false;
    }
    // The timeline needs a finite length for the child, so endless loops are cut to one before
    // FullDuration is read.
    if (ch->Infinite()) {
        Log::Warningf("Sequence {}: endless loops inside a sequence play once", what);
        ch->loops = 1;
    }
    // The checks that can refuse the tween are done by now, so a refused one stays as it was.
    TweenManager::Instance().Detach(ch);
    ch->parent = seq;
    ch->nested = true;
    ch->playing = true;
    ch->hasLink = false;
    ch->link.Reset();
    // The delay moves into the start time and is then zeroed, so it isn't waited out twice.
    // Appending a 1 s tween with a 0.5 s delay at duration 2 places it at 2.5 and extends the
    // duration to 3.5.
    double at = start + ch->delay;
    ch->delay = 0;
    ch->delayElapsed = 0;
    double length = ch->FullDuration();
    Place(seq->items, SequenceItem{at, length, ch, {}, false});
    seq->duration = static_cast<float>(std::max(static_cast<double>(seq->duration), at + length));
    // Stores the start without the delay, so in that example a following Join begins at 2, not
    // 2.5.
    seq->lastStart = start;
    return true;
}

Sequence& Sequence::Append(Tween tween) {
    if (TweenCore* c = Core()) Add(c->duration, tween, "Append");
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (TweenCore* c = Core()) Add(c->lastStart, tween, "Join");
    return *this;
}

Sequence& Sequence::Insert(float time, Tween tween) {
    Add(CheckedTime(time), tween, "Insert");
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (!Open("AppendInterval")) return *this;
    TweenCore* c = Core();
    // The gap counts as the last thing added: after a 1 s interval at duration 2, Join starts at 2
    // while Append starts at 3.
    c->lastStart = c->duration;
    c->duration += static_cast<float>(CheckedTime(seconds));
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (!Open("PrependInterval")) return *this;
    TweenCore* c = Core();
    double d = CheckedTime(seconds);
    // Shifting the items by the same amount keeps the list sorted.
    for (auto& it : c->items) it.start += d;
    c->lastStart += d;
    c->duration += static_cast<float>(d);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (TweenCore* c = Core()) return InsertCallback(c->duration, std::move(callback));
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> callback) {
    if (!Open("InsertCallback")) return *this;
    TweenCore* c = Core();
    double at = CheckedTime(time);
    Place(c->items, SequenceItem{at, 0.0, nullptr, std::move(callback), false});
    // A callback has no length, but one placed past the end still extends the timeline: at 5 in a
    // 2 s sequence, the duration becomes 5.
    c->duration = static_cast<float>(std::max(static_cast<double>(c->duration), at));
    c->lastStart = at;
    return *this;
}

}  // namespace engine
