#include "engine/render/Sprite.h"

#include "engine/res/Resources.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> tex, float pixelsPerUnit) {
    if (!tex) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->TextureRect = Rect(0, 0, static_cast<float>(tex->Width()), static_cast<float>(tex->Height()));
    s->PixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    s->Name = tex->Name;
    s->Tex = std::move(tex);
    return s;
}

std::shared_ptr<Sprite> Sprite::LoadResource(std::string_view path) {
    auto s = Create(Resources::Load<Texture>(path));
    if (s) s->Name = std::string(path);
    return s;
}

Vector2 Sprite::Size() const {
    float ppu = PixelsPerUnit > 0.0f ? PixelsPerUnit : 100.0f;
    return {TextureRect.width / ppu, TextureRect.height / ppu};
}

}  // namespace engine
