#pragma once
// The developer console in the window: F1 or the backquote key opens and closes it. It shows
// the log and a command line that runs console commands (Tab completes a command's name or
// argument, Up and Down walk the lines run before), and beside it the debug panel's pages.
// Drawn with Dear ImGui over the interface, into the same frame.
//
// Built only with developer tools (PF_DEV_TOOLS).
#include <deque>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/log/Log.h"

namespace engine {

class RenderDevice;

class ConsoleOverlay {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    // Keeps the log from now on, hooks the keys into the frame's input stage, the window's
    // events into ImGui, and the drawing after the interface. Once.
    static void Install();
    static bool IsInstalled();

    static bool IsOpen();
    static void SetOpen(bool open);
    static void Toggle() { SetOpen(!IsOpen()); }

    // Runs a command line as the overlay does: echoed to the log, remembered for Up and Down.
    static void Submit(const std::string& line);
    // What Tab makes of a line: the completion when there is one, the longest common start
    // of several (and the choices go to the log), else the line unchanged.
    static std::string CompleteLine(const std::string& line);
    static const std::vector<std::string>& History();
    // The last log lines (up to a thousand).
    static std::deque<Line> Lines();

    // Whether the overlay's font, as last built, draws the code point (it is built again
    // when the log brings characters it lacks).
    static bool FontHasGlyph(char32_t codepoint);

    // ImGui has the pointer or the keyboard (the game may leave them alone then).
    static bool WantsPointer();
    static bool WantsKeyboard();

    // One ImGui frame with the overlay's windows; drawn into the frame under way when the
    // device draws with OpenGL (the interface's overlay hook calls it).
    static void Frame(RenderDevice& device);
    // The same frame built without drawing, for a machine without OpenGL (tests).
    static void BuildFrame(float width, float height);

    static constexpr KeyCode ToggleKey = KeyCode::F1;
    static constexpr KeyCode AltToggleKey = KeyCode::BackQuote;
};

}  // namespace engine
