#pragma once
// A sheep: a farm animal whose body is woolly while its wool is ready and shorn otherwise.
#include "actors/AnimalController.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshShape.h"

class SheepController : public AnimalController {
public:
    engine::Ref<engine::MeshFilter> Renderer;
    engine::MeshShape SheepWithFurr;
    engine::MeshShape SheepWithoutFurr;

    bool HasWool() const { return _hasWool; }

protected:
    void Update() override;

private:
    bool _hasWool = true;
};
