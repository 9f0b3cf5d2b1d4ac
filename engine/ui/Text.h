#pragma once
// A label: a text in the interface font at a size, aligned in its rectangle, wrapped or not,
// with rich-text tags. The layout is kept until the text, its settings, its rectangle or the
// canvas's scale change.
#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Text : public Graphic {
public:
    // None uses Font::Default().
    std::shared_ptr<engine::Font> Font;
    int FontSize = 14;
    TextAnchor Alignment = TextAnchor::UpperLeft;
    float LineSpacing = 1.0f;
    bool RichText = true;
    HorizontalWrapMode HorizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode VerticalOverflow = VerticalWrapMode::Truncate;

    const std::string& text() const { return _text; }
    void SetText(std::string text) {
        if (text == _text) return;
        _text = std::move(text);
        NoteLayoutChange();
    }

    engine::Font& UsedFont() const;
    // The layout for the current rectangle.
    const TextLayout& Layout() const;
    // What the text needs without wrapping (width) and at the current width (height).
    float PreferredWidth() const;
    float PreferredHeight() const;

    const Texture* MainTexture() const override;
    void PopulateMesh(UiMesh& mesh, const engine::Rect& rect) const override;
    float LayoutMin(int axis) const override { return 0.0f; }
    float LayoutPreferred(int axis) const override { return axis == 0 ? PreferredWidth() : PreferredHeight(); }

private:
    struct Cache {
        std::string text;
        TextSettings settings;
        engine::Rect rect;
        const engine::Font* font = nullptr;
        TextLayout layout;
        bool valid = false;
    };
    // Layout settings; the colour is applied when drawing, so fading a text does not lay it out.
    TextSettings Settings() const;
    const TextLayout& Cached(Cache& c, const engine::Rect& rect, const TextSettings& st) const;

    std::string _text;
    mutable Cache _layout;
    mutable Cache _width;   // unwrapped, for the preferred width
    mutable Cache _height;  // not truncated, for the preferred height
};

}  // namespace engine
