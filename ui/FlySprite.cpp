/*
 * Sets up a picture's sprite, position and uniform scale, and toggles its image.
 */
#include "ui/FlySprite.h"

#include "engine/scene/Transform.h"

void FlySprite::Init(const std::shared_ptr<engine::Sprite>& sprite, const engine::Vector3& startPos, float scale) {
    if (engine::Image* image = Image.Get()) image->Sprite = sprite;
    transform()->SetPosition(startPos);
    transform()->SetLocalScale(engine::Vector3::One() * scale);
}

void FlySprite::Show() {
    if (engine::Image* image = Image.Get()) image->SetEnabled(true);
}

void FlySprite::Hide() {
    // Disables only the image, so the object stays active and can still be moved while hidden.
    if (engine::Image* image = Image.Get()) image->SetEnabled(false);
}
