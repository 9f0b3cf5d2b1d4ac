/*
 * Gives the farm's layer numbers their names in the engine's layer table, so that a layer can be
 * named as well as numbered.
 */
#include "world/WorldLayers.h"

#include "engine/scene/Layers.h"

void WorldLayers::Register() {
    static bool done = false;
    if (done) return;
    // The flag lasts for the whole run, so names changed elsewhere afterwards are not put back by
    // another call.
    done = true;
    engine::LayerMask::SetLayerName(Interaction, "Interaction");
    engine::LayerMask::SetLayerName(Animal, "Animal");
    engine::LayerMask::SetLayerName(LockedParcel, "LockedParcel");
    engine::LayerMask::SetLayerName(Detection, "Detection");
    engine::LayerMask::SetLayerName(Ground, "Ground");
    engine::LayerMask::SetLayerName(GroundProp, "GroundProp");
    engine::LayerMask::SetLayerName(Bound, "Bound");
    engine::LayerMask::SetLayerName(AnimalBound, "AnimalBound");
    engine::LayerMask::SetLayerName(FieldZone, "FieldZone");
    engine::LayerMask::SetLayerName(CropMove, "CropMove");
    engine::LayerMask::SetLayerName(MiniMap, "MiniMap");
    engine::LayerMask::SetLayerName(MiniGame, "MiniGame");
}
