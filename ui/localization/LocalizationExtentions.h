#pragma once
// Puts a looked-up text on a label.
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Text;
}

class LocalizationExtentions {
public:
    // The key's text formatted with the values when any is given, else the key's text. Before
    // the string table is loaded the label shows the key.
    static void SetLocText(engine::Text* text, std::string_view key, const std::vector<std::string>& formatvalues = {});
};
