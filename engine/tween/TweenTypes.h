#pragma once
// Small option types of the tweening engine.
#include <variant>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// How a tween with several loops goes round: from the start again, back and forth, or on
// from where the last loop ended (each loop adding the whole change again).
enum class LoopType { Restart, Yoyo, Incremental };

// Which clock drives a tween: the game's (scaled) frame time, the real frame time (runs at
// time scale 0), or the fixed physics step.
enum class UpdateType { Normal, Unscaled, Fixed };

// What a tween linked to an object does when that object goes. Every kind kills the tween when
// the object is destroyed; the others also say what deactivating the object does.
enum class LinkBehaviour {
    KillOnDestroy,               // deactivation changes nothing
    KillOnDisable,               // killed when the object is deactivated
    PauseOnDisable,              // paused when deactivated; stays paused
    PauseOnDisablePlayOnEnable,  // held while deactivated; goes on when active again
    CompleteOnDisable,           // jumps to its end (callbacks included) and dies when deactivated
};

// Rotation tweens: the shortest turn to the end rotation, or the Euler angles tweened one by one
// (so an end of 360 turns a whole circle).
enum class RotateMode { Fast, FastBeyond360 };

// Path tweens: straight segments between the waypoints, or a smooth Catmull-Rom curve through them.
enum class PathType { Linear, CatmullRom };

// A start value given to From: the tween's own value type, or one that converts to it
// (int and float either way; Euler angles for rotations).
using TweenValue = std::variant<float, int, Vector2, Vector3, Vector4, Color, Quaternion>;

}  // namespace engine
