#pragma once
// A portrait phone screen with the interface installed and touches scripted frame by frame,
// for tests that press the game's buttons.
#include <memory>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/loop/Time.h"
#include "engine/math/Vector2.h"
#include "engine/render/Screen.h"
#include "engine/ui/Ui.h"

namespace pf::test {

struct ScriptedTouches {
    std::shared_ptr<engine::ScriptedInputSource> Source;

    void Install(int width = 1080, int height = 1920) {
        engine::Ui::Install();
        engine::Screen::SetSizeFromWindow(width, height);
        engine::Input::Reset();
        Source = std::make_shared<engine::ScriptedInputSource>();
        engine::Input::SetSource(Source);
        engine::Input::Install();
    }
    static void Uninstall() {
        engine::Input::Reset();
        engine::Screen::Reset();
    }
    // A finger down at `press` on the next frame and up at `release` on the one after: three
    // frames see it through.
    void QueuePressAndRelease(engine::Vector2 press, engine::Vector2 release) const {
        const int f = engine::Time::FrameCount() + 1;
        Source->TouchDown(f, 0, press).TouchUp(f + 1, 0, release);
    }
};

}  // namespace pf::test
