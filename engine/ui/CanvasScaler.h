#pragma once
// How a root canvas scales with the screen: a constant factor, or the screen's size against
// a reference resolution, matched by width, height or a blend of the two (in log space, so
// that a match of 0.5 is the geometric mean).
#include "engine/math/Vector2.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public UiBehaviour {
public:
    ScaleMode UiScaleMode = ScaleMode::ConstantPixelSize;
    float ScaleFactor = 1.0f;
    Vector2 ReferenceResolution = {800.0f, 600.0f};
    ScreenMatchMode MatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 matches the width, 1 the height.
    float MatchWidthOrHeight = 0.0f;

    float ComputeScale(const Vector2& screen) const;
};

}  // namespace engine
