/*
 * Sets the camera's orthographic size to height over width times the wanted width, once at start;
 * a later change of screen shape needs another UpdateSize.
 */
#include "core/FixedWithOrtho.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"

void FixedWithOrtho::Start() {
    _cam = engine::Ref<engine::Camera>(GetComponent<engine::Camera>());
    UpdateSize();
}

void FixedWithOrtho::UpdateSize() {
    engine::Camera* cam = _cam.Get();
    if (!cam) return;
    cam->OrthographicSize = static_cast<float>(engine::Screen::Height()) / static_cast<float>(engine::Screen::Width()) *
                            OthographicWidth;
}
