#pragma once
// The first version kept the game's record alone in "save2.json". When no save (nor its
// backup) exists and that file does, it becomes the game record of a new root written as the
// save; "save2.json" stays where it is.
#include <string_view>

class LegacySave {
public:
    static constexpr std::string_view LegacyFile = "save2.json";

    // True when the legacy file was converted into `saveFile`.
    static bool ConvertIfNeeded(std::string_view saveFile, std::string_view legacyFile = LegacyFile);
};
