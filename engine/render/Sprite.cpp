/*
 * Builds sprites from a whole picture or from a named rectangle of a folder's shared sheet.
 * LoadResource looks for a PNG of its own first and turns to the sheet only when there is none;
 * the sheet's JSON and texture are both fetched through Resources under the same path. Each
 * failure returns null.
 */
#include "engine/render/Sprite.h"

#include "engine/log/Log.h"
#include "engine/res/Resources.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> tex, float pixelsPerUnit) {
    if (!tex) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->TextureRect = Rect(0, 0, static_cast<float>(tex->Width()), static_cast<float>(tex->Height()));
    // Zero or negative values fall back to 100, so that sizes stay finite.
    s->PixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    // The name has to be read before the texture pointer is moved away below.
    s->Name = tex->Name;
    s->Tex = std::move(tex);
    return s;
}

namespace {
// A folder's sheet as read from its file, kept with the resources (every sprite of an
// interface is a rectangle of the one sheet).
struct SpriteSheetFile {
    Json doc;
    static std::shared_ptr<SpriteSheetFile> LoadResource(std::string_view path) {
        auto doc = Resources::LoadJson(path);
        if (!doc) return nullptr;
        auto sheet = std::make_shared<SpriteSheetFile>();
        sheet->doc = std::move(*doc);
        return sheet;
    }
};

// The sheet's rectangle of that name, or none (with a warning when the sheet exists).
std::shared_ptr<Sprite> FromSheet(std::string_view path) {
    // The folder keeps its slash: "ui/coin" splits into "ui/" and "coin" with the sheet at
    // "ui/sheet", while a plain "coin" looks for "sheet".
    const size_t slash = path.rfind('/');
    const std::string folder(slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1));
    const std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    const std::string sheetPath = folder + "sheet";
    auto file = Resources::Load<SpriteSheetFile>(sheetPath);
    const Json* sheet = file ? &file->doc : nullptr;
    if (!sheet || !sheet->is_object()) {
        Log::Warningf("No picture at '{}' and no sheet '{}' beside it", path, sheetPath);
        return nullptr;
    }
    const Json* entry = nullptr;
    if (auto it = sheet->find("sprites"); it != sheet->end() && it->is_object())
        if (auto e = it->find(name); e != it->end() && e->is_object()) entry = &*e;
    if (!entry) {
        Log::Warningf("The sheet '{}' has no sprite '{}'", sheetPath, name);
        return nullptr;
    }
    auto tex = Resources::Load<Texture>(sheetPath);
    if (!tex) return nullptr;
    auto s = std::make_shared<Sprite>();
    // A missing rectangle becomes an empty array and so fails the same check as a malformed one.
    const Json rect = entry->value("rect", Json::array());
    if (!rect.is_array() || rect.size() != 4 || !rect[0].is_number() || !rect[1].is_number() || !rect[2].is_number() ||
        !rect[3].is_number()) {
        Log::Warningf("The sheet '{}' gives '{}' no rectangle [x, y, w, h]", sheetPath, name);
        return nullptr;
    }
    s->TextureRect = Rect(rect[0].get<float>(), rect[1].get<float>(), rect[2].get<float>(), rect[3].get<float>());
    // A missing or malformed pivot is no error; the sprite keeps its default in the middle.
    const Json pivot = entry->value("pivot", Json::array());
    if (pivot.is_array() && pivot.size() == 2 && pivot[0].is_number() && pivot[1].is_number())
        s->Pivot = {pivot[0].get<float>(), pivot[1].get<float>()};
    s->Tex = std::move(tex);
    s->Name = std::string(path);
    return s;
}
}  // namespace

std::shared_ptr<Sprite> Sprite::LoadResource(std::string_view path) {
    // A PNG that exists but cannot be loaded gives null; the sheet is not tried in that case.
    if (!Resources::FindFile(path, {".png"})) return FromSheet(path);
    auto s = Create(Resources::Load<Texture>(path));
    if (s) s->Name = std::string(path);
    return s;
}

Vector2 Sprite::Size() const {
    // Checked again because the field is public and may have been changed since creation. A
    // rectangle of 50 by 200 pixels at 100 per unit measures 0.5 by 2.
    float ppu = PixelsPerUnit > 0.0f ? PixelsPerUnit : 100.0f;
    return {TextureRect.width / ppu, TextureRect.height / ppu};
}

}  // namespace engine
