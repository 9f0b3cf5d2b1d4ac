// Random text as a scene file: reading it and building its objects (with the engine's component
// types and the shipped templates) must report problems and go on, never crash or hang; the
// objects built are then destroyed again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/animation/AnimationTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/json/Json.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneTypes.h"
#include "engine/ui/UiTypes.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        pf::fuzz::Setup("scene");
        engine::Resources::SetRoot(PF_DATA_DIR);
        engine::RegisterSceneTypes();
        engine::RegisterRenderTypes();
        engine::RegisterPhysicsTypes();
        engine::RegisterAudioTypes();
        engine::RegisterAnimationTypes();
        engine::RegisterUiTypes();
        return true;
    }();
    (void)registered;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto doc = engine::ParseJson(text, "fuzz.json");
    if (!doc) return 0;
    auto& scenes = engine::SceneManager::Instance();
    scenes.Reset();
    engine::SceneFile::BuildScene(*scenes.ActiveScene(), *doc, "scenes/fuzz.json");
    scenes.Reset();
    return 0;
}
