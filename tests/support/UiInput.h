#pragma once
// Presses the interface as a person does: a finger down and up at the middle of a button where
// the layout has put it, through the input poll and the event system, frame by frame. A press
// fails, saying why, when the button is hidden, off the screen or covered by something else;
// a button it reaches gets the click the game gives a real finger. Also the back key.
//
// Needs an input source of scripted events installed (engine::Input::SetSource) and an event
// system in the scene; runs frames on the engine's loop.
#include <gtest/gtest.h>

#include <string>

#include "engine/math/Vector2.h"

namespace engine {
class Component;
class GameObject;
class ScriptedInputSource;
}  // namespace engine

namespace pf::test {

// The scripted source the input reads from now, or none.
engine::ScriptedInputSource* ScriptedSource();

// The active interface object of that name (on any enabled canvas); none when no active one
// has it.
engine::GameObject* FindUiObject(const std::string& name);

// The middle of the object's rectangle on the screen, in pixels from the bottom-left.
engine::Vector2 ScreenCentreOf(const engine::GameObject& go);

// Whether a press at the object's middle would reach it now: it is active, on a screen
// canvas, its middle on the screen, and the topmost target there is it or lies inside it.
::testing::AssertionResult CanPress(const engine::GameObject& go);

// Presses and releases at the middle of the object, running frames until the release is
// handled (and one more, for what the click sets going). Fails without pressing when CanPress
// fails, and fails when the press did not reach the object.
::testing::AssertionResult PressButton(const engine::GameObject& go);
::testing::AssertionResult PressButton(const engine::Component& button);
// The same for the active interface object of that name; fails when there is none.
::testing::AssertionResult PressButton(const std::string& name);

// The back key (Escape; the phone's back) down for a frame and up in the next, and the frames
// to see it through.
void PressBackKey();

}  // namespace pf::test
