#pragma once
// The system clipboard (SDL's, when a window is open), else one kept in memory.
#include <string>

namespace engine {

class Clipboard {
public:
    static std::string GetText();
    static void SetText(const std::string& text);
    // Asks the window system for typed text (and the phone for its keyboard) while an input
    // field is being edited.
    static void StartTextInput();
    static void StopTextInput();
};

}  // namespace engine
