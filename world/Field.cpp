/*
 * Joins neighbouring fields of one crop into a patch that grows as a unit. AwakeInit links the
 * fields, then InitCells picks or makes the master, the field that holds the patch's cells and
 * current state, and lays the new cells under it. As cells change, OnCellStateChanged moves the
 * master on once none is left behind, and the state is written to the record of each field in the
 * patch. Update separately shows or hides a sign by the player's distance.
 */
#include "world/Field.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "actors/PlayerController.h"
#include "core/GameController.h"
#include "core/WorldSave.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "ui/TutoManager.h"
#include "ui/UIController.h"
#include "world/FieldCell.h"
#include "world/FieldSign.h"
#include "world/Parcel.h"
#include "world/WorldController.h"

using engine::Vector3;

namespace {
PlayerController* Player() {
    GameController* game = GameController::Instance();
    return game ? game->Player.Get() : nullptr;
}
}  // namespace

void Field::AwakeInit() {
    Parcel* parcel = GetComponentInParent<Parcel>();
    _parentParcel = parcel;
    WorldController* wc = WorldController::Instance();
    if (!parcel || !wc) return;
    const ParcelPosition i = parcel->Index();
    const ParcelPosition around[4] = {{i.x + 1, i.y}, {i.x, i.y + 1}, {i.x - 1, i.y}, {i.x, i.y - 1}};
    // Locked parcels are linked as well, because the lock is tested when the patch is walked. That
    // way a later unlock needs no new links.
    for (const auto& a : around) {
        Parcel* p = wc->GetParcelAtIndex(a.x, a.y);
        Field* other = p ? p->Field.Get() : nullptr;
        if (!other || other == this || other->Crop != Crop || !Crop) continue;
        // Both neighbours run this search, so the second one finds the link already made. Links
        // are added in pairs, so checking one side is enough.
        if (std::any_of(ConnectedFields.begin(), ConnectedFields.end(), [other](const auto& f) { return f.Get() == other; }))
            continue;
        ConnectedFields.emplace_back(other);
        other->ConnectedFields.emplace_back(this);
    }
}

std::vector<Field*> Field::FindMasterFields() {
    // The masters are the fields of the patch that carry cells, in the patch's order.
    std::vector<Field*> result;
    CollectPatch(result);
    std::erase_if(result, [](Field* f) { return f->FieldCells.empty(); });
    return result;
}

// Gathers the unlocked fields reachable from this one. A locked field also blocks the way through
// it: two fields joined only by a locked one are separate patches. If this field's own parcel is
// locked the result is empty, so unlock it before calling InitCells or saving.
void Field::CollectPatch(std::vector<Field*>& out) {
    std::unordered_set<Field*> visited;
    // Depth first, neighbours in list order; a locked parcel's field is not part of it.
    auto visit = [&](auto&& self, Field* f) -> void {
        if (!f || visited.count(f)) return;
        Parcel* p = f->ParentParcel();
        if (p && p->IsLocked) return;
        // Marked before its neighbours are visited; links run both ways, so the walk would
        // otherwise never end.
        visited.insert(f);
        out.push_back(f);
        for (const auto& c : f->ConnectedFields) self(self, c.Get());
    };
    visit(visit, this);
}

void Field::InitCells(bool fromInit) {
    std::vector<Field*> masters = FindMasterFields();
    Field* master = this;
    if (masters.empty()) {
        // With no cells in the patch yet, this field becomes the master and resumes from its
        // record. The clamp keeps a saved number outside the known states from becoming an invalid
        // State.
        _fieldState = static_cast<State>(std::clamp(ThisFieldSave()->State, 0, STATE_COUNT - 1));
    } else if (masters.size() == 1) {
        master = masters.front();
        // This field joins the patch: its record takes the patch's state, so whichever field
        // is the master at the next load reads it.
        master->SavePatchState();
    } else {
        // This field joins separate patches and owns them all from now on, in the state of the
        // first one found. Every moved cell ends in that state (a ripe patch stays ripe).
        _fieldState = masters.front()->_fieldState;
        for (Field* old : masters) {
            // The list is copied and emptied before the cells move. A field counts as a master by
            // having cells, so the old one stops being one here.
            std::vector<engine::Ref<FieldCell>> cells = old->FieldCells;
            old->FieldCells.clear();
            for (const auto& c : cells) {
                FieldCell* cell = c.Get();
                if (!cell) continue;
                cell->BindToField(*this);
                if (cell->CurrentState() != _fieldState) cell->ChangeState(_fieldState, false, false, nullptr, false, true);
            }
        }
        SavePatchState();
    }
    const Vector3 pos = transform()->Position();
    // The grid starts 2 units before the field's centre on both axes and steps by 1, at height 0.
    // For a field at x 10, z 20 the first cell stands at 8, 18 and the next at 8, 19.
    for (int i = 0; i < NB_FIELD_CELLS_SIDE; ++i)
        for (int j = 0; j < NB_FIELD_CELLS_SIDE; ++j)
            SpawnCell(Vector3(pos.x - 2 + static_cast<float>(i), 0, pos.z - 2 + static_cast<float>(j)), *master, fromInit);
    for (const auto& c : ConnectedFields) {
        Field* other = c.Get();
        if (!other || !other->ParentParcel() || other->ParentParcel()->IsLocked) continue;
        // Whichever of two neighbours is initialised second with both unlocked finds the gap
        // filled already, since the pair is noted on both sides; otherwise a second row would lie
        // on the first.
        if (std::any_of(_connectedTo.begin(), _connectedTo.end(), [other](const auto& f) { return f.Get() == other; }))
            continue;
        _connectedTo.emplace_back(other);
        other->_connectedTo.emplace_back(this);
        const Vector3 from = other->transform()->Position();
        Vector3 d = pos - from;
        d.y = 0;
        d = d.Normalized();
        // The direction turned a quarter round in the ground plane, so the row runs across the
        // gap. With the neighbour at the origin and this field along +x, d is (1, 0, 0), p is (0,
        // 0, 1), and the row starts at (3, 0, -2).
        const Vector3 p(-d.z, d.y, d.x);
        for (int k = 0; k < NB_FIELD_CELLS_SIDE; ++k) {
            Vector3 at = from + d * 3.0f + p * static_cast<float>(k - 2);
            at.y = 0;
            SpawnCell(at, *master, fromInit);
        }
    }
}

// Adds one cell to the master in the master's state, so it matches the patch it joins. Returns
// null when the template gives no usable cell.
FieldCell* Field::SpawnCell(const Vector3& position, Field& master, bool fromInit) {
    engine::GameObject* go = FieldCellPrefab.Instantiate(master.transform());
    FieldCell* cell = go ? go->GetComponent<FieldCell>() : nullptr;
    if (!cell) {
        if (go) engine::Object::Destroy(go);
        return nullptr;
    }
    engine::Transform* t = go->transform();
    t->SetPosition(position);
    if (!fromInit) {
        float delay = 0;
        // Cells appear in a wave away from the player, at 8 units per second: one 4 units away
        // starts after 0.5 s. Cells made during loading skip this and stand in place at once.
        if (PlayerController* player = Player()) delay = Vector3::Distance(player->transform()->Position(), position) / 8.0f;
        t->SetPosition(position + Vector3(0, 2, 0));
        t->SetLocalScale(Vector3::One() * 0.01f);
        engine::TransformTweens::Move(t, position, 0.3f).SetDelay(delay).SetLink(go);
        engine::TransformTweens::Scale(t, 1.0f, 0.25f).SetDelay(delay).SetEase(engine::Ease::OutQuad).SetLink(go);
    }
    cell->BindToField(master);
    cell->Init();
    cell->ChangeState(master._fieldState, false, false, nullptr, true, true);
    return cell;
}

// Looks only through this field's own list, so a field that is not the master finds nothing. With
// searchForNotCultivated, cells already past the patch's current state are passed over.
FieldCell* Field::GetClosestFieldCellToPos(const Vector3& pos, bool searchForNotCultivated) {
    FieldCell* best = nullptr;
    // A squared distance: only cells nearer than about 1.41 units on the ground count, and height
    // is ignored.
    float bestSqr = 2;
    for (const auto& c : FieldCells) {
        FieldCell* cell = c.Get();
        if (!cell) continue;
        if (searchForNotCultivated && cell->CurrentState() != _fieldState) continue;
        const Vector3 p = cell->transform()->Position();
        const float dx = p.x - pos.x;
        const float dz = p.z - pos.z;
        const float sqr = dx * dx + dz * dz;
        if (sqr < bestSqr) {
            bestSqr = sqr;
            best = cell;
        }
    }
    return best;
}

// A cell still in the patch's state has not had its work done for this round, so 0 means the patch
// can move on.
int Field::GetIncompleteCells() const {
    int n = 0;
    for (const auto& c : FieldCells)
        if (FieldCell* cell = c.Get(); cell && cell->CurrentState() == _fieldState) ++n;
    return n;
}

void Field::CompleteState(State state, bool force) {
    // Loops over a copy, so a change to FieldCells during an upgrade cannot upset the iteration.
    std::vector<engine::Ref<FieldCell>> cells = FieldCells;
    for (const auto& c : cells)
        if (FieldCell* cell = c.Get(); cell && (force || cell->CurrentState() == state)) cell->Upgrade(nullptr);
}

// Must reach the master: a field without cells counts 0 left and would advance at once.
void Field::OnCellStateChanged(FieldCell&, bool isPlayer) {
    const int left = GetIncompleteCells();
    if (left == 0) {
        _fieldState = NextState(_fieldState);
        SavePatchState();
        if (isPlayer && _fieldState != State::Harvest)
            if (GameController* game = GameController::Instance()) game->CheckAdEvents();
    } else if (left <= STATE_TOLERANCE && _fieldState != State::Harvest) {
        // The last few cells are finished for the player, so a patch is not held up by missed
        // ones. Harvest is excluded, so ripe cells are left to be gathered.
        CompleteState(_fieldState);
    }
}

void Field::SavePatchState() {
    std::vector<Field*> patch;
    CollectPatch(patch);
    // Each field of the patch gets the state, because any of them may be the first to be
    // initialised at the next load.
    for (Field* f : patch)
        if (auto save = f->ThisFieldSave()) save->State = static_cast<int>(_fieldState);
}

// Finds the record by the field's name, so names must differ within a world. The result is kept,
// including the private record made when there is no save; that one stays in use even if a save
// turns up later.
std::shared_ptr<FieldSave> Field::ThisFieldSave() {
    if (_thisFieldSave) return _thisFieldSave;
    auto save = GameController::GameSave();
    auto worldSave = save ? save->CurrentWorld() : nullptr;
    if (!worldSave) {
        // No save to keep it in: a record of its own, so play goes on.
        _thisFieldSave = std::make_shared<FieldSave>(Name(), static_cast<int>(_fieldState));
        return _thisFieldSave;
    }
    for (const auto& s : worldSave->Fields)
        if (s && s->Name == Name()) {
            _thisFieldSave = s;
            return s;
        }
    _thisFieldSave = std::make_shared<FieldSave>(Name(), static_cast<int>(_fieldState));
    worldSave->Fields.push_back(_thisFieldSave);
    return _thisFieldSave;
}

Vector3 Field::GetSignPosition() const {
    Vector3 sum;
    int n = 0;
    for (const auto& c : FieldCells)
        if (FieldCell* cell = c.Get()) {
            sum += cell->transform()->Position();
            ++n;
        }
    // The average of the living cells puts the sign in the middle of the whole patch: cells at x 0
    // and 4 give 2. Without cells it falls back to the field itself.
    return n ? sum / static_cast<float>(n) : transform()->Position();
}

void Field::ShowFieldSign() {
    // Only a field with cells gets a sign, so a patch shows one rather than one per field.
    if (_sign || FieldCells.empty()) return;
    if (TutoManager* tutorial = TutoManager::Instance(); tutorial && tutorial->IsInTutorial()) return;
    if (UIController* ui = UIController::Instance()) _sign = ui->ShowSign(*this);
}

// The sign fades out and goes by itself; until it has gone the field makes no new one.
void Field::HideFieldSign() {
    if (FieldSign* sign = _sign.Get()) sign->Destroy();
}

void Field::Update() {
    Parcel* parcel = ParentParcel();
    PlayerController* player = Player();
    if (!parcel || parcel->IsLocked || !player) return;
    // Measured from this field's own centre, not the patch's, and compared squared to spare a
    // root.
    const bool near = (player->transform()->Position() - transform()->Position()).SqrMagnitude() < SignDistanceSqr;
    // Both calls repeat on every update, so they must bear it: showing stops at an existing sign,
    // and hiding can call Destroy again while the sign fades.
    if (near && player->CurrentField.Get() != this) ShowFieldSign();
    else HideFieldSign();
}
