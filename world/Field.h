#pragma once
// A parcel's 5 x 5 crop patch of one crop. Same-crop fields on neighbouring parcels merge: one
// master field owns every cell of the patch, with a seam row of five cells between each pair,
// and the patch moves through Seed, Water and Harvest as one. Only work moves it.
#include <memory>
#include <vector>

#include "core/FieldSave.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneFile.h"
#include "world/CropData.h"

class FieldCell;
class FieldSign;
class Parcel;

class Field : public engine::Behaviour {
public:
    enum class State : int { Null = -1, Seed = 0, Water = 1, Harvest = 2 };
    static constexpr int STATE_COUNT = 3;
    static constexpr int NB_FIELD_CELLS_SIDE = 5;
    static constexpr float FIELD_CELLS_SIZE = 1;
    static constexpr int STATE_TOLERANCE = 3;
    static State NextState(State s) { return static_cast<State>((static_cast<int>(s) + 1) % STATE_COUNT); }
    // The squared distance within which the player sees the field's sign.
    static constexpr float SignDistanceSqr = 80;

    // ---- scene data ----
    std::shared_ptr<CropData> Crop;
    int UnlockOrder = 1;
    engine::TemplateRef FieldCellPrefab{"FieldCell"};

    // ---- run time ----
    std::vector<engine::Ref<FieldCell>> FieldCells;
    std::vector<engine::Ref<Field>> ConnectedFields;

    void AwakeInit();
    void InitCells(bool fromInit);
    State FieldState() const { return _fieldState; }
    Parcel* ParentParcel() const { return _parentParcel.Get(); }
    std::vector<Field*> FindMasterFields();
    FieldCell* GetClosestFieldCellToPos(const engine::Vector3& pos, bool searchForNotCultivated);
    int GetIncompleteCells() const;
    void CompleteState(State state, bool force = false);
    void OnCellStateChanged(FieldCell& cell, bool isPlayer);
    std::shared_ptr<FieldSave> ThisFieldSave();
    engine::Vector3 GetSignPosition() const;
    void ShowFieldSign();
    void HideFieldSign();
    bool HasSign() const { return static_cast<bool>(_sign); }

    void Update() override;

private:
    FieldCell* SpawnCell(const engine::Vector3& position, Field& master, bool fromInit);
    // Writes the state into the record of every field of the patch, so whichever of them is
    // the master at the next load reads it.
    void SavePatchState();
    void CollectPatch(std::vector<Field*>& out);

    State _fieldState = State::Seed;
    engine::Ref<Parcel> _parentParcel;
    engine::Ref<FieldSign> _sign;
    std::shared_ptr<FieldSave> _thisFieldSave;
    std::vector<engine::Ref<Field>> _connectedTo;
};
