/*
 * Does its work once, at start, and leaves an object without a camera alone.
 */
#include "core/CameraInit.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

void CameraInit::Start() {
    if (auto* cam = GetComponent<engine::Camera>()) cam->DepthTextureMode = engine::CameraDepthTextureMode::Depth;
}
