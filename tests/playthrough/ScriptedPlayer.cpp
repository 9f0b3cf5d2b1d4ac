/*
 * Plays a world by touches, button presses and the back key, while reading the game's state
 * directly to decide what to do. PlayWorld calls Act again and again; Act tries its jobs in a
 * fixed order and does the first that works. The jobs walk by GoTo, which plans with Route and
 * moves with WalkStraight, and that steers a virtual stick held by one finger. Touches are queued
 * for the next frame number, so a Frame must follow before the game sees them. Frame also calls
 * Observe, which records the milestones. The stick has to be up before another touch begins.
 */
#include "tests/playthrough/ScriptedPlayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <deque>
#include <limits>
#include <map>

#include "actors/CameraRig.h"
#include "actors/Merchand.h"
#include "actors/PlayerController.h"
#include "core/FarmSave.h"
#include "core/GameController.h"
#include "core/WorldSave.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/loop/Loop.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/loop/Time.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "world/WorldLayers.h"
#include "minigames/MiniGameCow.h"
#include "minigames/MiniGameSheep.h"
#include "minigames/MiniGameTree.h"
#include "minigames/Paintable.h"
#include "minigames/SheepWoolCutter.h"
#include "monetisation/InteractionButtonRV.h"
#include "tests/support/UiInput.h"
#include "ui/BarnUpgradeLine.h"
#include "ui/InteractionButton.h"
#include "ui/MiniMapController.h"
#include "ui/ModalScreens.h"
#include "ui/PopupRain.h"
#include "ui/PopupWorker.h"
#include "ui/UIController.h"
#include "world/Barn.h"
#include "world/Field.h"
#include "world/FieldCell.h"
#include "world/Parcel.h"
#include "world/SectionFinal.h"
#include "world/ToolBox.h"
#include "world/World.h"
#include "world/WorldController.h"
#include "world/WorldSection.h"

using engine::Vector2;
using engine::Vector3;

namespace pf::test {
namespace {

// The fixed step given to the loop. Every wait and time limit here counts game time in these
// steps, so a run does not depend on the machine's speed.
constexpr double kFrame = 1.0 / 60.0;
// The side of a square parcel in world units: index 2 covers 12 to 18.
constexpr float kParcel = 6;

PlayerController* Farmer() {
    GameController* game = GameController::Instance();
    return game ? game->Player.Get() : nullptr;
}

// The index's y runs along the world's z. Index (-1, 2) has its centre at x = -6 + 3 = -3 and z =
// 12 + 3 = 15. The const is cast away because Index() is not a const method.
Vector3 CentreOf(const Parcel& p) {
    const ParcelPosition& i = const_cast<Parcel&>(p).Index();
    return {i.x * kParcel + kParcel / 2, 0, i.y * kParcel + kParcel / 2};
}

// Drops the height, so that distances are measured on the ground.
Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}

int InventoryTotal() {
    GameController* game = GameController::Instance();
    int n = 0;
    if (game)
        for (const auto& [crop, count] : game->Inventory) n += count;
    return n;
}

World* CurrentWorld() { return WorldController::LoadedWorld(); }

// Gathers the parcels afresh at each call, leaving out empty references. The raw pointers belong
// to the loaded world, so the list must not be kept across a flight to another one.
std::vector<Parcel*> AllParcels() {
    std::vector<Parcel*> out;
    if (World* w = CurrentWorld())
        for (const auto& p : w->Parcels)
            if (p) out.push_back(p.Get());
    return out;
}

// Something stands in the parcel's middle.
bool Occupied(const Parcel& p) {
    // GoTo asks this to decide whether it may walk through a parcel's centre or must keep to its
    // edges.
    return p.Merchant || p.Barn || p.Tree || p.Animal || p.SpecialPNJ || p.Fisheman || p.Dock;
}

bool Visible(engine::GameObject* go) { return go && go->activeInHierarchy(); }

}  // namespace

namespace {
bool Tracing() {
    // Read once; setting the variable later in the run has no effect.
    static const bool on = std::getenv("PF_PLAYER_TRACE") != nullptr;
    return on;
}
void Trace(const char* what) {
    if (!Tracing()) return;
    PlayerController* f = Farmer();
    const Vector3 p = f ? f->transform()->Position() : Vector3();
    GameController* g = GameController::Instance();
    std::printf("[player %7.1f s] %s at (%.1f, %.1f), coins %s, held %d\n", engine::Time::NowDouble(), what, p.x, p.z,
                g ? g->CurrencyAmount().ToString().c_str() : "-", InventoryTotal());
}
}  // namespace

ScriptedPlayer::ScriptedPlayer(std::shared_ptr<engine::ScriptedInputSource> input, bool videos)
    : _input(std::move(input)), _videos(videos) {}

// The milestones are looked for after the step, so they see the state that this frame produced.
// Loops here should call this rather than step the loop themselves, or a change between two looks
// could be missed.
void ScriptedPlayer::Frame() {
    engine::Loop::Step(kFrame);
    Observe();
    if (OnPicture && engine::Time::NowDouble() - _lastPicture >= PictureEvery) {
        _lastPicture = engine::Time::NowDouble();
        OnPicture();
    }
}

void ScriptedPlayer::Wait(double seconds) {
    for (double t = 0; t < seconds; t += kFrame) Frame();
}

// Records a name the first time and ignores it afterwards, which lets Observe call it on every
// frame. Minutes run from the entry to the world: 90 s gives 1.5.
void ScriptedPlayer::Mark(const std::string& name) {
    if (std::find(_reached.begin(), _reached.end(), name) != _reached.end()) return;
    _reached.push_back(name);
    Milestone m{_world, name, (engine::Time::NowDouble() - _enteredAt) / 60.0};
    _milestones.push_back(m);
    if (OnMilestone) OnMilestone(m);
}

void ScriptedPlayer::Observe() {
    GameController* game = GameController::Instance();
    WorldController* worlds = WorldController::Instance();
    if (!game || !worlds) return;
    // The arrival is filed under the new world's index, but its minutes still run from the entry
    // to the world just left, so it tells how long that world took. The rest is skipped for this
    // frame.
    if (worlds->CurrentWorldIndex != _world) {
        _world = worlds->CurrentWorldIndex;
        Mark("arrival");
        return;
    }
    const int inventory = InventoryTotal();
    if (inventory > 0) Mark("first-harvest");
    // A sale is seen as a drop since the last look: 12 held and then 9 marks it. The comparison
    // must come before the stored count is replaced.
    if (inventory < _inventoryBefore) Mark("first-sale");
    _inventoryBefore = inventory;
    auto save = GameController::GameSave();
    if (!save) return;
    // Parcels already open on entry do not count; one more than that number is needed.
    if (auto world = save->CurrentWorld(); world && world->UnlockedParcels.size() > _unlockedAtStart)
        Mark("first-parcel");
    if (save->UnlockedWorker) Mark("first-worker");
    World* world = CurrentWorld();
    if (!world) return;
    // A section counts from its first open parcel; the bridge once all of its parcels are open.
    for (size_t i = 1; i < world->SectionsInGameplayOrder.size(); ++i)
        if (WorldSection* section = world->SectionsInGameplayOrder[i].Get(); section && !section->UnlockedParcels().empty())
            Mark("section-" + std::to_string(i));
    // Going through all parcels is kept to one frame in 32, about twice a second, so this
    // milestone can be up to half a second late.
    if ((engine::Time::FrameCount() & 31) == 0) {
        int bridges = 0, open = 0;
        for (const auto& p : world->Parcels)
            if (p && p->IsBridge) ++bridges, open += p->IsLocked ? 0 : 1;
        // Without the first test a world that has no bridge parcels would pass as 0 of 0.
        if (bridges > 0 && open == bridges) Mark("bridge");
    }
}

// Returns true once the world has changed, and false when the time is up or there is no farmer to
// play. The time is checked between two acts, so the last act may run past the limit.
bool ScriptedPlayer::PlayWorld(double seconds) {
    WorldController* worlds = WorldController::Instance();
    if (!worlds || !Farmer()) return false;
    _world = worlds->CurrentWorldIndex;
    _reached.clear();
    _enteredAt = engine::Time::NowDouble();
    if (auto save = GameController::GameSave())
        if (auto world = save->CurrentWorld()) _unlockedAtStart = world->UnlockedParcels.size();
    // Taken before the first frame, so that a count left from an earlier run is not read as a
    // sale.
    _inventoryBefore = InventoryTotal();
    const int start = _world;
    int idle = 0;
    while (engine::Time::NowDouble() - _enteredAt < seconds) {
        if (worlds->CurrentWorldIndex != start) return true;
        if (Act()) idle = 0;
        else {
            ++idle;
            // Waits 1 s after the first fruitless act, then 2, up to 5 s, so that crops and
            // workers can get on. Any successful act starts the count again.
            Wait(std::min(5, idle));
        }
    }
    return false;
}

// Does one job and returns true, or returns false when none could be done. Mini-games and popups
// come first because they stand in the way of walking. A job that fails falls through to the next,
// so one unreachable goal does not stop the player.
bool ScriptedPlayer::Act() {
    if (PlayMiniGame()) return Trace("played a mini-game"), true;
    if (ClosePopups()) return Trace("closed a popup"), true;
    if (Travel()) return Trace("flew on"), true;
    // Work the nearest field that is not done, in the state it is in.
    PlayerController* farmer = Farmer();
    if (!farmer) return false;
    const Vector3 at = Flat(farmer->transform()->Position());
    Field* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    const int held = InventoryTotal();
    for (Parcel* p : AllParcels()) {
        if (p->IsLocked || !p->Field) continue;
        Field* f = p->Field.Get();
        if (!f->gameObject()->activeInHierarchy() || f->FieldState() == Field::State::Null) continue;
        // A patch's cells belong to its master field.
        bool open = false;
        // A field with no cell in its own current state offers WorkField nothing to do and must
        // not win as the nearest.
        for (const auto& c : f->FieldCells)
            if (c && c->CurrentState() == f->FieldState()) open = true;
        if (!open) continue;
        // A full pocket goes to the merchant before a new harvest.
        if (f->FieldState() == Field::State::Harvest && held >= 200) continue;
        // Measured in a straight line, not along the route that GoTo will take.
        const float d = (CentreOf(*p) - at).Magnitude();
        if (d < best) best = d, nearest = f;
    }
    // Spending comes before earning: a parcel is bought as soon as the coins suffice, and barns
    // are visited next.
    if (BuyParcel()) return Trace("bought a parcel"), true;
    if (VisitBarn()) return Trace("visited a barn"), true;
    // Sells with 200 or more held, with no field to work, or when the nearest field wants seed.
    // With 50 held and a harvest nearest, the harvest goes on; with 50 held and seeding next, the
    // merchant comes first. If the sale fails, the field is worked after all.
    if (held > 0 && (held >= 200 || !nearest || nearest->FieldState() == Field::State::Seed) && Sell())
        return Trace("sold"), true;
    if (nearest && WorkField(*nearest)) return Trace("worked a field"), true;
    Trace(nearest ? "could not work the nearest field" : "found nothing to do");
    return false;
}

// Returns true whenever a mini-game was running, even one that was merely left, because the state
// of the world has to be looked at afresh either way.
bool ScriptedPlayer::PlayMiniGame() {
    GameController* game = GameController::Instance();
    if (!game || !game->IsInMiniGame) return false;
    // The strokes below use the same finger as the stick, so the stick must let go first.
    StickUp();
    MiniGame* current = game->CurrentMinigame();
    // Positions are written for a screen of 540 by 960 and scaled to the real one: on 1080 by 1920
    // the middle (270, 480) becomes (540, 960).
    const float sx = engine::Screen::Width() / 540.0f, sy = engine::Screen::Height() / 960.0f;
    const Vector2 middle(270 * sx, 480 * sy);
    Wait(1.5);
    if (auto* cow = dynamic_cast<MiniGameCow*>(current)) {
        // Strokes down the middle of the screen, one squirt each.
        for (int guard = 0; game->IsInMiniGame && guard < 60; ++guard) {
            // Waits up to two seconds for a bucket change to end before the next stroke. The guard
            // ends the game's loop after 60 strokes, however it goes.
            for (double t = 0; t < 2 && cow->ChangingBucket(); t += kFrame) Frame();
            _input->Drag(engine::Time::FrameCount() + 1, Vector2(270 * sx, 650 * sy), Vector2(270 * sx, 450 * sy), 8);
            for (int i = 0; i < 11; ++i) Frame();
        }
    } else if (dynamic_cast<MiniGameTree*>(current)) {
        // Rubbing left and right across the middle.
        _input->TouchDown(engine::Time::FrameCount() + 1, 0, Vector2(150 * sx, 480 * sy));
        // Queues twelve seconds of moves ahead, one per frame, jumping between x = 390 and x =
        // 150.
        for (int i = 1; i < 60 * 12; ++i)
            _input->TouchMove(engine::Time::FrameCount() + 1 + i, 0, Vector2((i % 2 ? 390 : 150) * sx, 480 * sy));
        for (double t = 0; t < 12 && game->IsInMiniGame; t += kFrame) Frame();
        // The game may end early with many moves still queued. They are dropped before the finger
        // lifts, or they would go on arriving in the world afterwards.
        _input->Clear();
        _input->TouchUp(engine::Time::FrameCount() + 1, 0, middle);
        Frame();
    } else if (auto* sheep = dynamic_cast<MiniGameSheep*>(current)) {
        // The finger wanders over the wool the camera sees.
        Paintable* fleece = sheep->SheepWoolCutter ? sheep->SheepWoolCutter->GetPaintable() : nullptr;
        engine::MeshFilter* filter = fleece ? fleece->gameObject()->GetComponent<engine::MeshFilter>() : nullptr;
        engine::Camera* camera = CameraRig::Instance() ? CameraRig::Instance()->Camera.Get() : nullptr;
        if (filter && filter->GetMesh() && camera) {
            const engine::Mesh& mesh = *filter->GetMesh();
            _input->TouchDown(engine::Time::FrameCount() + 1, 0, middle);
            size_t next = 0;
            for (int frame = 0; frame < 60 * 60 && game->IsInMiniGame; ++frame) {
                const Vector3 eye = camera->transform()->Position();
                for (size_t k = 0; k < mesh.Vertices().size(); ++k) {
                    // Steps of seven scatter the finger over the mesh; with 10 vertices the order
                    // is 7, 4, 1, 8 and so on. The position is kept between frames, so each search
                    // goes on from the last vertex instead of starting over.
                    next = (next + 7) % mesh.Vertices().size();
                    // Vertices whose red has reached one half are passed over as done.
                    if (fleece->Colors()[next].r >= 0.5f) continue;
                    const Vector3 at = fleece->transform()->TransformPoint(mesh.Vertices()[next]);
                    engine::RaycastHit hit;
                    // The ray from the camera must land within 0.1 of the vertex. If it stops
                    // elsewhere, the vertex is hidden behind something or lies on the far side,
                    // and a finger there would touch another spot.
                    if (!engine::Physics::Raycast(eye, (at - eye).Normalized(), hit, 100,
                                                  engine::LayerMask::Of(WorldLayers::MiniGame)) ||
                        (hit.point - at).Magnitude() > 0.1f)
                        continue;
                    const Vector3 screen = camera->WorldToScreenPoint(at);
                    _input->TouchMove(engine::Time::FrameCount() + 1, 0, Vector2(screen.x, screen.y));
                    break;
                }
                // Runs even when no vertex was found, so the limit of 3600 frames, one minute,
                // holds in any case.
                Frame();
            }
            _input->TouchUp(engine::Time::FrameCount() + 1, 0, middle);
            Frame();
        }
    }
    // A game it cannot play is left by the back key.
    for (int guard = 0; guard < 5 && game->IsInMiniGame; ++guard) PressBackKey();
    Wait(3);
    return true;
}

// Leaves for the next world from the end of a completed bridge. Each missing condition returns
// false without harm, and Act goes on with ordinary work.
bool ScriptedPlayer::Travel() {
    World* world = CurrentWorld();
    SectionFinal* final = world ? world->SectionFinal.Get() : nullptr;
    if (!final || !final->BridgeCompleted() || final->LockedParcels.empty()) return false;
    Parcel* end = final->LockedParcels.back().Get();
    // The point lies 2.4 beyond the centre, 0.6 short of the parcel's upper edge.
    if (!end || !GoTo(*end, CentreOf(*end) + Vector3(0, 0, 2.4f), 0.3f)) return false;
    StickUp();
    Wait(0.5);
    UIController* ui = UIController::Instance();
    ToolBox* tools = ui ? ui->ToolBox.Get() : nullptr;
    if (!tools || !tools->IsShowingOffer()) return false;
    InteractionButton* plain = tools->Button();
    if (!plain || !Visible(plain->gameObject()) || !PressButton(*plain->gameObject())) return false;
    // The flight, then the new world's greeting.
    const int from = WorldController::Instance()->CurrentWorldIndex;
    // Gives the flight up to 30 s. PlayWorld compares the world index after this act and ends the
    // run when it has changed.
    for (double t = 0; t < 30 && WorldController::Instance()->CurrentWorldIndex == from; t += kFrame) Frame();
    Wait(2);
    return true;
}

// Returns true if a popup was showing, without checking that it went; if it is still there, the
// next act tries again.
bool ScriptedPlayer::ClosePopups() {
    UIController* ui = UIController::Instance();
    if (!ui || !ui->IsShowingPopup()) return false;
    StickUp();
    // The rain is a video's offer: taken by the player who takes videos, else declined.
    PopupRain* rain = ui->PopupRain.Get();
    if (_videos && rain && rain->IsOpened() && rain->Button && Visible(rain->Button->gameObject())) {
        // If the press fails, the code below still tries the back key, so the offer cannot hold
        // the player up.
        if (PressButton(*rain->Button->gameObject())) {
            Wait(3);
            return true;
        }
    }
    if (Tracing())
        for (int i = 0; i < static_cast<int>(ModalScreen::Count); ++i)
            if (ModalScreens::IsShowing(static_cast<ModalScreen>(i))) std::printf("[player] modal %d is showing\n", i);
    if (Tracing()) {
        engine::GameObject* mini = ui->MiniGameScreen.Get();
        std::printf("[player] mini-game screen %d, map %d\n", mini && mini->activeInHierarchy(),
                    MiniMapController::Instance() && MiniMapController::Instance()->gameObject()->activeInHierarchy());
    }
    PressBackKey();
    Wait(0.5);
    return true;
}

// Works the cells that share the field's state on entry and returns true if at least one moved on.
// A visit that changes nothing returns false, and PlayWorld then waits instead of trying again at
// once.
bool ScriptedPlayer::WorkField(Field& field) {
    const Field::State state = field.FieldState();
    std::vector<FieldCell*> cells;
    for (const auto& c : field.FieldCells)
        if (c && c->CurrentState() == state) cells.push_back(c.Get());
    if (cells.empty()) return false;
    // Orders the cells in rows, by z and then by x, to keep the walk short: (1, 0), (2, 0), then
    // (1, 1).
    std::sort(cells.begin(), cells.end(), [](FieldCell* a, FieldCell* b) {
        const Vector3 pa = a->transform()->Position(), pb = b->transform()->Position();
        return pa.z != pb.z ? pa.z < pb.z : pa.x < pb.x;
    });
    Parcel* parcel = field.ParentParcel();
    // Being within 2.5 of the centre is enough here, since each cell is then walked to on its own.
    if (!parcel || !GoTo(*parcel, CentreOf(*parcel), 2.5f)) return false;
    PlayerController* farmer = Farmer();
    ToolBox* tools = UIController::Instance() ? UIController::Instance()->ToolBox.Get() : nullptr;
    // The state's number is the index into the crop's timers. A field without a crop gets one
    // second.
    const float timer = field.Crop ? field.Crop->Timers[static_cast<size_t>(state)] : 1;
    int worked = 0;
    for (FieldCell* cell : cells) {
        // Once the field as a whole has moved on, the tool and the timer chosen for the old state
        // no longer fit.
        if (field.FieldState() != state) break;
        // The list was made before the walk, and passing over a cell may already have worked it.
        if (cell->CurrentState() != state) continue;
        // Popups are left to the next act, which closes them before it does anything else.
        if (UIController::Instance()->IsShowingPopup()) break;
        const Vector3 c = Flat(cell->transform()->Position());
        if (!WalkStraight(c, 0.25f, 4)) continue;
        StickUp();
        // Tools carry the same numbers as the states they serve. A button is pressed when the
        // farmer holds another tool and an offer is showing; a refused press is not fatal, as the
        // cell is still waited for.
        if (farmer->FieldTool != static_cast<int>(state) && tools && tools->IsShowingOffer()) {
            InteractionButton* plain = tools->Button();
            InteractionButtonRV* video = tools->RVButton();
            ::testing::AssertionResult pressed = ::testing::AssertionFailure() << "no button shown";
            if (plain && Visible(plain->gameObject())) pressed = PressButton(*plain->gameObject());
            // The gold tool is taken when it is free (its "free" mark shows) or by a player who takes videos.
            else if (video && Visible(video->gameObject()) && (_videos || video->IsFree()))
                pressed = PressButton(*video->gameObject());
            if (Tracing()) std::printf("[player] tool for state %d: %s\n", static_cast<int>(state), pressed.message());
        }
        if (Tracing())
            std::printf("[player] cell (%.1f, %.1f) state %d, tool %d, offer %d\n", c.x, c.z, static_cast<int>(state),
                        farmer->FieldTool, tools ? tools->IsShowingOffer() : -1);
        // Stands on the cell for its timer plus one second of slack, and leaves as soon as it
        // changes.
        for (double t = 0; t < timer + 1 && cell->CurrentState() == state; t += kFrame) Frame();
        if (cell->CurrentState() != state) ++worked;
    }
    StickUp();
    return worked > 0;
}

// Goes to the nearest open parcel with a merchant and returns true if the stock fell at all, so a
// partial sale counts.
bool ScriptedPlayer::Sell() {
    PlayerController* farmer = Farmer();
    Parcel* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (Parcel* p : AllParcels()) {
        if (p->IsLocked || !p->Merchant) continue;
        const float d = (CentreOf(*p) - Flat(farmer->transform()->Position())).Magnitude();
        if (d < bestDistance) bestDistance = d, best = p;
    }
    if (!best) return false;
    // The stall faces down: the farmer comes from the parcel below and walks up to it.
    const int before = InventoryTotal();
    // 2.2 below the centre is still inside the merchant's parcel, 0.8 from its lower edge.
    if (!GoTo(*best, CentreOf(*best) + Vector3(0, 0, -2.2f), 0.3f)) return false;
    StickUp();
    // Stands still until everything is sold, for at most 15 s.
    for (double t = 0; t < 15 && InventoryTotal() > 0; t += kFrame) Frame();
    Wait(1.5);
    return InventoryTotal() < before;
}

// Buys the cheapest parcel that can be paid for now and reached from an open neighbour. The
// purchase itself is made by standing at its edge.
bool ScriptedPlayer::BuyParcel() {
    GameController* game = GameController::Instance();
    if (!game) return false;
    Parcel* cheapest = nullptr;
    Parcel* from = nullptr;
    for (Parcel* p : AllParcels()) {
        if (!p->IsLocked || !p->ShouldShowParcel() || !p->DependenciesAreUnlocked()) continue;
        // Compares with what is left to pay, so a parcel already paid in part becomes affordable
        // sooner.
        if (game->CurrencyAmount() < p->RemainingAmount()) continue;
        // With equal amounts the first one found stays.
        if (cheapest && !(p->RemainingAmount() < cheapest->RemainingAmount())) continue;
        // Bought from an open neighbour.
        const ParcelPosition& i = p->Index();
        Parcel* open = nullptr;
        // Takes the first open neighbour in the order below, left, right, above. A parcel with
        // none is skipped, even if it is the cheapest.
        for (auto [dx, dy] : {std::pair{0, -1}, {-1, 0}, {1, 0}, {0, 1}}) {
            Parcel* n = WorldController::Instance()->GetParcelAtIndex(i.x + dx, i.y + dy);
            if (n && !n->IsLocked) {
                open = n;
                break;
            }
        }
        if (!open) continue;
        cheapest = p, from = open;
    }
    if (!cheapest) return false;
    // 2.9 from the centre is 0.1 short of the shared edge. From the centre (3, 3) towards a
    // neighbour at (9, 3) the point is (5.9, 3).
    const Vector3 edge = CentreOf(*from) + (CentreOf(*cheapest) - CentreOf(*from)).Normalized() * 2.9f;
    if (!GoTo(*from, edge, 0.3f)) return false;
    StickUp();
    // Waits up to 10 s for the lock to go. If it stays, the result is false and Act tries its
    // other jobs.
    for (double t = 0; t < 10 && cheapest->IsLocked; t += kFrame) Frame();
    return !cheapest->IsLocked;
}

// Buys upgrades from a worker popup that is already open, the cheapest affordable one first, and
// returns true if any press succeeded. It neither opens nor closes the popup; the callers see to
// that.
bool ScriptedPlayer::HireAtOpenPopup() {
    GameController* game = GameController::Instance();
    UIController* ui = UIController::Instance();
    PopupWorker* popup = ui ? ui->PopupWorker.Get() : nullptr;
    if (!game || !popup) return false;
    bool bought = false;
    // Coins, costs and visible buttons are read again each round, since a purchase can change
    // them. Six rounds at most keep the loop finite.
    for (int round = 0; round < 6 && popup->IsOpened(); ++round) {
        BarnUpgradeLine* pick = nullptr;
        for (const auto& line : popup->Lines)
            if (line && line->UpgradeButton && Visible(line->UpgradeButton->gameObject()) &&
                game->CurrencyAmount() >= line->Cost && (!pick || line->Cost < pick->Cost))
                pick = line.Get();
        if (!pick || !PressButton(*pick->UpgradeButton->gameObject())) break;
        bought = true;
        Wait(0.3);
    }
    return bought;
}

// Visits the first barn that holds stock or may have an upgrade to sell, and returns true if
// either came of it. A barn that cannot be reached is passed over for the next one.
bool ScriptedPlayer::VisitBarn() {
    GameController* game = GameController::Instance();
    UIController* ui = UIController::Instance();
    PopupWorker* popup = ui ? ui->PopupWorker.Get() : nullptr;
    if (!game || !popup) return false;
    for (Parcel* p : AllParcels()) {
        if (p->IsLocked || !p->Barn) continue;
        Barn* barn = p->Barn.Get();
        if (!barn->IsInitialized()) continue;
        int stock = 0;
        for (const auto& [crop, count] : barn->PurseDico()) stock += count;
        // The barn is entered from below.
        const ParcelPosition& i = p->Index();
        Parcel* below = WorldController::Instance()->GetParcelAtIndex(i.x, i.y - 1);
        if (!below || below->IsLocked) continue;
        // Nothing to buy and nothing stored: not worth the walk.
        bool affordable = false;
        for (const auto& line : popup->Lines)
            if (line && game->CurrencyAmount() >= line->Cost) affordable = true;
        if (stock == 0 && !affordable) continue;
        // 2.8 above the centre of the parcel below is 0.2 short of the barn's own parcel.
        if (!GoTo(*below, CentreOf(*below) + Vector3(0, 0, 2.8f), 0.3f)) continue;
        StickUp();
        Wait(0.5);
        const bool bought = HireAtOpenPopup();
        // Step back off the barn's door.
        WalkStraight(CentreOf(*below), 0.5f, 3);
        StickUp();
        Wait(0.5);
        // An upgrade bought or stock waiting on arrival makes the visit count; otherwise the
        // search goes on with the next barn.
        if (bought || stock > 0) return true;
    }
    return false;
}

Parcel* ScriptedPlayer::StandingOn() {
    PlayerController* farmer = Farmer();
    WorldController* worlds = WorldController::Instance();
    if (!farmer || !worlds) return nullptr;
    const Vector3 p = farmer->transform()->Position();
    // Rounds down rather than towards zero: x = -0.5 gives index -1, where a plain cast would give
    // 0, the wrong parcel.
    return worlds->GetParcelAtIndex(static_cast<int>(std::floor(p.x / kParcel)), static_cast<int>(std::floor(p.z / kParcel)));
}

// A breadth-first search over open parcels, so the route crosses as few of them as possible. The
// result leaves out the start and ends with the target; it is empty when there is no way, or when
// both are the same parcel.
std::vector<Parcel*> ScriptedPlayer::Route(Parcel& from, Parcel& to) {
    WorldController* worlds = WorldController::Instance();
    std::map<std::pair<int, int>, std::pair<int, int>> came;
    std::deque<std::pair<int, int>> queue;
    const ParcelPosition a = from.Index(), b = to.Index();
    queue.emplace_back(a.x, a.y);
    // The map holds the parcel each one was reached from and also marks it as visited. The start
    // points to itself so that it is not entered again.
    came[{a.x, a.y}] = {a.x, a.y};
    while (!queue.empty()) {
        auto [x, y] = queue.front();
        queue.pop_front();
        if (x == b.x && y == b.y) break;
        for (auto [dx, dy] : {std::pair{0, 1}, {1, 0}, {0, -1}, {-1, 0}}) {
            const std::pair<int, int> n{x + dx, y + dy};
            if (came.count(n)) continue;
            Parcel* p = worlds->GetParcelAtIndex(n.first, n.second);
            if (!p || p->IsLocked) continue;
            // Animals and trees start their games when touched, and a barn fills its parcel:
            // walked round, not through.
            if ((p->Animal || p->Tree || p->Barn) && p != &to) continue;
            came[n] = {x, y};
            queue.push_back(n);
        }
    }
    std::vector<Parcel*> path;
    if (!came.count({b.x, b.y})) return path;
    // Follows the links back from the target to the start, so the path comes out reversed and is
    // turned round below.
    for (std::pair<int, int> at{b.x, b.y}; at != std::pair<int, int>{a.x, a.y}; at = came[at])
        path.push_back(worlds->GetParcelAtIndex(at.first, at.second));
    std::reverse(path.begin(), path.end());
    return path;
}

// Walks to a point in the target parcel and returns true on reaching it. If the farmer is already
// in that parcel, stands on none, or no route exists, the straight walk is tried at once and may
// fail against an obstacle.
bool ScriptedPlayer::GoTo(Parcel& target, const Vector3& point, float near) {
    Parcel* here = StandingOn();
    if (here && here != &target) {
        // Across the middles of the shared edges, and through the middles of the parcels that
        // hold nothing in them, so that no locked edge is brushed.
        Parcel* from = here;
        for (Parcel* step : Route(*here, target)) {
            // The middle of the shared edge: centres (3, 3) and (9, 3) give (6, 3).
            const Vector3 edge = (CentreOf(*from) + CentreOf(*step)) * 0.5f;
            if (!WalkStraight(edge, 0.6f, 8)) return false;
            if (step != &target && !Occupied(*step) && !WalkStraight(CentreOf(*step), 0.8f, 8)) return false;
            from = step;
        }
    }
    return WalkStraight(point, near, 6);
}

// Steers straight at the point, with no way round obstacles. It gives up after the given time,
// after 1.5 s without progress, or at the fourth popup.
bool ScriptedPlayer::WalkStraight(const Vector3& point, float near, double seconds) {
    PlayerController* farmer = Farmer();
    if (!farmer) return false;
    double stuckSince = engine::Time::NowDouble();
    float closest = std::numeric_limits<float>::infinity();
    int interruptions = 0;
    for (double t = 0; t < seconds; t += kFrame) {
        UIController* ui = UIController::Instance();
        if (ui && ui->IsShowingPopup()) {
            // A barn's popup opens as the farmer passes its door: hire if it pays, close it, walk on.
            StickUp();
            // Hiring is tried at the first three popups; whatever still shows afterwards is
            // closed. The fourth ends the walk, so a popup that keeps returning cannot trap the
            // player.
            if (++interruptions > 3 || !HireAtOpenPopup() || ui->IsShowingPopup()) {
                if (ui->IsShowingPopup()) ClosePopups();
                if (interruptions > 3) return false;
            }
            // Time spent in a popup must not count as being stuck.
            stuckSince = engine::Time::NowDouble();
            continue;
        }
        const Vector3 d = Flat(point - farmer->transform()->Position());
        const float gap = d.Magnitude();
        // Returns with the stick still held, so that the legs of a route join without a stop.
        // Callers that want to stand still or press a button must call StickUp themselves.
        if (gap <= near) return true;
        // Progress means at least 0.05 nearer than ever before, so trembling against a wall does
        // not count.
        if (gap < closest - 0.05f) closest = gap, stuckSince = engine::Time::NowDouble();
        else if (engine::Time::NowDouble() - stuckSince > 1.5) break;
        const Vector3 n = d.Normalized();
        // Slow down near the point, as a thumb does.
        StickAim(Vector2(n.x, n.z) * (gap < 1 ? 0.2f : 0.5f));
        Frame();
    }
    StickUp();
    // Measured again after the lift, because the farmer may have come within reach during its
    // frames.
    const bool there = Flat(point - farmer->transform()->Position()).Magnitude() <= near;
    if (!there && Tracing()) {
        const Vector3 p = farmer->transform()->Position();
        std::printf("[player] stuck at (%.2f, %.2f) on the way to (%.2f, %.2f)\n", p.x, p.z, point.x, point.z);
        for (engine::Collider* c : engine::Physics::OverlapSphere(p + Vector3(0, 0.5f, 0), 0.9f))
            if (c && c->gameObject() && c->gameObject() != farmer->gameObject())
                std::printf("[player]   beside %s (parent %s)\n", c->gameObject()->Name().c_str(),
                            c->transform()->parent() ? c->transform()->parent()->gameObject()->Name().c_str() : "-");
    }
    return there;
}

// Puts the finger down at the screen's centre and runs a frame, so that the game has seen the
// touch before a move follows.
void ScriptedPlayer::StickDown() {
    if (_stickDown) return;
    const Vector2 centre(engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f);
    _input->TouchDown(engine::Time::FrameCount() + 1, 0, centre);
    Frame();
    _stickDown = true;
}

// Turns an offset in inches into pixels: 0.5 at 200 dots per inch is 100 pixels from the centre.
// The move takes effect in the caller's next Frame.
void ScriptedPlayer::StickAim(const Vector2& inches) {
    StickDown();
    const Vector2 centre(engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f);
    _input->TouchMove(engine::Time::FrameCount() + 1, 0, centre + inches * engine::Screen::Dpi());
}

// Does nothing when the stick is already up, so it can be called freely before any other touch.
void ScriptedPlayer::StickUp() {
    if (!_stickDown) return;
    const Vector2 centre(engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f);
    _input->TouchUp(engine::Time::FrameCount() + 1, 0, centre);
    // The first frame delivers the lift; the second passes without a finger, which keeps the next
    // touch apart from this one.
    Frame();
    Frame();
    _stickDown = false;
}

}  // namespace pf::test
