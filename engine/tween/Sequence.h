#pragma once
// A timeline of tweens and callbacks that plays as one tween: it has its own delay, loops,
// link, target and callbacks (its ease is always linear). Build it at once, before it starts;
// a tween added to it is run by it from then on (its handle still answers queries, and its
// delay becomes a pause before it in the timeline).
//
//   auto seq = Sequence::Create();
//   seq.Append(TransformTweens::MoveY(t, 2, 0.3f).SetEase(Ease::OutQuad))
//      .Append(TransformTweens::MoveY(t, 0, 0.3f).SetEase(Ease::InQuad))
//      .Insert(0, TransformTweens::MoveX(t, 5, 1).SetEase(Ease::Linear))
//      .AppendCallback([] { Land(); });
//   seq.SetLink(drop);
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
public:
    Sequence() = default;
    static Sequence Create();

    // At the end of the timeline.
    Sequence& Append(Tween tween);
    // At the start of the last thing added.
    Sequence& Join(Tween tween);
    // At `time` seconds from the sequence's start.
    Sequence& Insert(float time, Tween tween);
    Sequence& AppendInterval(float seconds);
    // Pushes everything later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float time, std::function<void()> callback);

private:
    bool Add(double start, Tween tween, const char* what);
    bool Open(const char* what) const;
};

}  // namespace engine
