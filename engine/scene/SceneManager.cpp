/*
 * Holds an active scene and a persistent one and runs the behaviours of both from loop hooks.
 * Listen puts a behaviour in the per-frame lists and QueueStart in the start queue; RunHook passes
 * over it until RunStarts has marked it started. While a batch is open, objects that become active
 * are collected, and the outermost EndBatch wakes them. Destroys and scene loads are only noted
 * when asked for and carried out in RunDestroy, destroys first. List entries are nulled rather
 * than erased, so indexes stay valid while a pass is running.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "engine/log/Log.h"
#include "engine/loop/Application.h"
#include "engine/loop/Loop.h"
#include "engine/loop/Routine.h"
#include "engine/loop/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneTypes.h"

namespace engine {

SceneManager::SceneManager()
    : _active(std::make_unique<Scene>("Main", 0)), _persistent(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    // No loader runs for these two scenes, so they are marked as loaded here.
    _active->_loaded = true;
    _persistent->_loaded = true;
}

SceneManager& SceneManager::Instance() {
    static SceneManager* s = new SceneManager();  // lives to the end: objects refer to it while dying
    return *s;
}

void SceneManager::Install() {
    static bool installed = false;
    // A second call would add each hook and listener again, and every behaviour would then be run
    // twice per stage.
    if (installed) return;
    installed = true;
    RegisterSceneTypes();
    auto& sm = Instance();
    // A loader set before Install is kept; the scene file loader is only the default.
    if (!sm._loader) sm._loader = [](Scene& scene, const std::string& name) { return SceneFile::LoadInto(scene, name); };
    Loop::AddHook(FrameStage::Start, [&sm] { sm.RunStarts(); }, 0, "scene.start");
    Loop::AddHook(FrameStage::FixedUpdate, [&sm] { sm.RunFixedUpdate(); }, 0, "scene.fixed");
    Loop::AddHook(FrameStage::Update, [&sm] { sm.RunUpdate(); }, 0, "scene.update");
    Loop::AddHook(FrameStage::LateUpdate, [&sm] { sm.RunLateUpdate(); }, 0, "scene.late");
    Loop::AddHook(FrameStage::Destroy, [&sm] { sm.RunDestroy(); }, 0, "scene.destroy");
    Application::AddPauseListener([&sm](bool p) { sm.BroadcastPause(p); });
    Application::AddQuitListener([&sm] { sm.BroadcastQuit(); });
}

void SceneManager::Reset(std::string sceneName) {
    for (Scene* s : {_active.get(), _persistent.get()}) {
        // A copy of the roots, because DestroyTree takes each one out of the scene while the loop
        // runs.
        auto roots = s->GetRootGameObjects();
        for (GameObject* go : roots) DestroyTree(go);
    }
    _active = std::make_unique<Scene>(std::move(sceneName), 0);
    _active->_loaded = true;
    _persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    _persistent->_loaded = true;
    // The lists are cleared only after the trees are gone: DestroyTree still unlists behaviours
    // through the slots they hold in them.
    for (auto& h : _hooks) {
        h.list.clear();
        h.holes = 0;
    }
    _runningCount = 0;
    _startQueue.clear();
    _destroyQueue.clear();
    _batchObjects.clear();
    _batch = 0;
    _pendingLoad.clear();
    RoutineScheduler::Instance().Clear();
}

// ---- loading ----

void SceneManager::LoadScene(const std::string& name) { _pendingLoad = name; }

void SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(_buildScenes.size())) {
        Log::Errorf("Scene with build index {} is not in the build", buildIndex);
        return;
    }
    LoadScene(_buildScenes[static_cast<size_t>(buildIndex)]);
}

// Goes through the pending name like any other load, so the current objects live on until
// RunDestroy reaches it.
void SceneManager::ReloadActiveScene() { LoadScene(_active->Name()); }

// Swaps in the new scene, fills it, wakes it and only then destroys the old one, so objects waking
// in the new scene can run while the old objects still exist. The persistent scene is left alone.
// When the loader fails, the result is false, but the new scene stays active and the old one is
// destroyed all the same.
bool SceneManager::LoadSceneNow(const std::string& name) {
    // Stays -1 for a name that is not in the build list; if a name is listed twice, the later
    // index wins.
    int index = -1;
    for (size_t i = 0; i < _buildScenes.size(); ++i)
        if (_buildScenes[i] == name) index = static_cast<int>(i);
    auto next = std::make_unique<Scene>(name, index);
    Scene* raw = next.get();
    std::unique_ptr<Scene> old = std::move(_active);
    _active = std::move(next);
    bool ok = true;
    // Nothing wakes until the whole scene is built. If the caller already has a batch open, the
    // waking waits for that outer batch to end.
    BeginBatch();
    if (_loader) ok = _loader(*raw, name);
    else if (!name.empty()) Log::Warningf("No scene loader: scene '{}' is empty", name);
    raw->_loaded = true;
    EndBatch();
    if (old) {
        auto roots = old->GetRootGameObjects();
        for (GameObject* go : roots) DestroyTree(go);
    }
    return ok;
}

// ---- batches ----

void SceneManager::BeginBatch() { ++_batch; }

void SceneManager::EndBatch() {
    // An EndBatch without a BeginBatch does nothing, and of nested batches only the outermost goes
    // on: with _batch at 2, the first call leaves 1 and returns.
    if (_batch == 0 || --_batch > 0) return;
    std::vector<GameObject*> objects;
    // Taking the list first leaves an empty one for any batch opened by code that runs during the
    // waking.
    objects.swap(_batchObjects);
    // Wake all, in the order they became active (parents before children).
    std::vector<Ref<GameObject>> refs(objects.begin(), objects.end());
    for (auto& r : refs) {
        GameObject* go = r.Get();
        // An earlier wake-up may have destroyed or deactivated this object since it was collected.
        if (!go || !go->activeInHierarchy() || go->IsDestroying()) continue;
        // Goes by index and reads the size each time, since a component may add others to the
        // object as it wakes.
        for (size_t i = 0; i < go->_components.size(); ++i) {
            go->WakeComponent(go->_components[i].get());
            if (!go->activeInHierarchy()) break;
        }
    }
    // The next batch reuses the room (many small batches run one after another while loading).
    if (_batchObjects.empty()) {
        objects.clear();
        _batchObjects.swap(objects);
    }
}

void SceneManager::Woke(GameObject* go) { _batchObjects.push_back(go); }

// ---- lookups ----

GameObject* SceneManager::Find(std::string_view nameOrPath) const {
    // A name containing '/' is looked up as a path in each scene; otherwise the first running
    // object with that exact name is taken. The active scene is searched first, so its match hides
    // one in the persistent scene.
    bool isPath = nameOrPath.find('/') != std::string_view::npos;
    for (Scene* s : {_active.get(), _persistent.get()}) {
        if (isPath) {
            if (GameObject* go = s->Find(nameOrPath, false)) return go;
            continue;
        }
        GameObject* found = nullptr;
        s->ForEachObject([&](GameObject* go) {
            if (go->activeInHierarchy() && !go->IsDestroying() && go->Name() == nameOrPath) found = go;
            return found == nullptr;
        });
        if (found) return found;
    }
    return nullptr;
}

namespace {
// The running objects of both scenes with the tag, in lookup order, until `take` answers false.
template <typename F>
void ForEachTagged(Scene* active, Scene* persistent, const std::string& tag, F&& take) {
    for (Scene* s : {active, persistent})
        if (!s->ForEachObject([&](GameObject* go) {
                // True means go on: objects that do not match give true without calling `take`.
                // When `take` answers false, ForEachObject stops and returns false, which also
                // skips the second scene.
                return !(go->activeInHierarchy() && !go->IsDestroying() && go->CompareTag(tag)) || take(go);
            }))
            return;
}
}  // namespace

GameObject* SceneManager::FindWithTag(const std::string& tag) const {
    GameObject* found = nullptr;
    ForEachTagged(_active.get(), _persistent.get(), tag, [&](GameObject* go) {
        found = go;
        return false;
    });
    return found;
}

std::vector<GameObject*> SceneManager::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    ForEachTagged(_active.get(), _persistent.get(), tag, [&](GameObject* go) {
        out.push_back(go);
        return true;
    });
    return out;
}

std::vector<GameObject*> SceneManager::AllObjects() const {
    auto out = _active->AllObjects();
    auto more = _persistent->AllObjects();
    out.insert(out.end(), more.begin(), more.end());
    return out;
}

// ---- running behaviours ----

namespace {
// Per type, the per-frame calls it is known not to override (bits as the hook lists). Keyed by
// the type's own record, which one program holds once per type: no name to hash.
std::unordered_map<const std::type_info*, std::uint8_t>& NotOverridden() {
    static std::unordered_map<const std::type_info*, std::uint8_t> m;
    return m;
}
}  // namespace

void SceneManager::Listen(Behaviour* b) {
    if (b->_listed) return;
    b->_listed = true;
    ++_runningCount;
    // A set bit h means this type is known to lack call h, so the behaviour stays out of that
    // list: a mask of 2 skips list 1 only.
    std::uint8_t skip = 0;
    auto& known = NotOverridden();
    if (auto it = known.find(&typeid(*b)); it != known.end()) skip = it->second;
    for (int h = 0; h < kHookCount; ++h) {
        if (skip & (1u << h)) continue;
        // The behaviour remembers its index, so Delist can find the entry without a search.
        b->_hookSlot[h] = static_cast<std::uint32_t>(_hooks[h].list.size());
        _hooks[h].list.push_back(b);
    }
}

void SceneManager::Delist(Behaviour* b, int h) {
    std::uint32_t& slot = b->_hookSlot[h];
    if (slot == Behaviour::kNoSlot) return;
    // Leaves a hole instead of erasing, which would shift the other entries away from their stored
    // slots and upset a pass in progress. CompactHook closes the holes later.
    _hooks[h].list[slot] = nullptr;
    ++_hooks[h].holes;
    slot = Behaviour::kNoSlot;
}

void SceneManager::Unlisten(Behaviour* b) {
    if (!b->_listed) return;
    b->_listed = false;
    --_runningCount;
    for (int h = 0; h < kHookCount; ++h) Delist(b, h);
    if (b->_startQueued) {
        // The slot is checked against the queue before use, and the entry is nulled in place so
        // that the index in RunStarts still fits.
        if (b->_startSlot < _startQueue.size() && _startQueue[b->_startSlot] == b) _startQueue[b->_startSlot] = nullptr;
        b->_startQueued = false;
    }
}

void SceneManager::QueueStart(Behaviour* b) {
    // A behaviour has at most one entry in the queue, and once started it is never queued again.
    if (b->_startQueued || b->_started) return;
    b->_startQueued = true;
    b->_startSlot = static_cast<std::uint32_t>(_startQueue.size());
    _startQueue.push_back(b);
}

void SceneManager::CompactHook(int h) {
    auto& hl = _hooks[h];
    if (hl.holes == 0) return;
    // Moves the live entries down in order and updates their slots: [A, null, B] becomes [A, B],
    // with B's slot going from 2 to 1. Must not run during a pass, whose index would then point at
    // the wrong entry.
    size_t w = 0;
    for (Behaviour* b : hl.list)
        if (b) {
            b->_hookSlot[h] = static_cast<std::uint32_t>(w);
            hl.list[w++] = b;
        }
    hl.list.resize(w);
    hl.holes = 0;
}

int SceneManager::RunningBehaviourCount() const { return _runningCount; }

void SceneManager::RunStarts() {
    // Starts queued while starting run in this pass too.
    for (size_t i = 0; i < _startQueue.size(); ++i) {
        Behaviour* b = _startQueue[i];
        if (!b) continue;
        b->_startQueued = false;
        // One that is no longer listed is dropped without being marked as started, so it can be
        // queued again later.
        if (b->_started || !b->_listed) continue;
        // Set before the call, so a QueueStart made from within Start has no effect.
        b->_started = true;
        b->Start();
    }
    _startQueue.clear();
}

namespace {
// Only a hint that affects speed: with 20 entries, the first step asks for entry 8, and from entry
// 12 on nothing more is requested.
constexpr size_t kPrefetchAhead = 8;
}  // namespace

template <int H>
void SceneManager::RunHook() {
    // Only the outermost pass compacts; a pass begun from inside another must leave the indexes
    // alone.
    if (_iterating == 0) CompactHook(H);
    auto& list = _hooks[H].list;
    constexpr std::uint8_t bit = 1u << H;
    ++_iterating;
    // Behaviours that start running during the pass wait for the next one.
    for (size_t i = 0, n = list.size(); i < n; ++i) {
        // Behaviours lie apart in memory: ask for the ones a few calls ahead early.
        if (i + kPrefetchAhead < n) __builtin_prefetch(list[i + kPrefetchAhead]);
        Behaviour* b = list[i];
        if (!b || !b->_started) continue;
        if constexpr (H == kFixedHook) b->FixedUpdate();
        else if constexpr (H == kUpdateHook) b->Update();
        else b->LateUpdate();
        // Still in its place means still alive; the base body ran means its type has no such call.
        if (list[i] == b && (b->_baseRan & bit)) {
            NotOverridden()[&typeid(*b)] |= bit;
            Delist(b, H);
        }
    }
    --_iterating;
}

void SceneManager::RunFixedUpdate() { RunHook<kFixedHook>(); }
void SceneManager::RunUpdate() { RunHook<kUpdateHook>(); }
void SceneManager::RunLateUpdate() { RunHook<kLateHook>(); }

namespace {
// Every awake, running behaviour of every object, as the objects were when it began.
template <typename F>
void ForEachAwakeBehaviour(const std::vector<GameObject*>& objects, F&& call) {
    // The behaviours of an object are gathered before any is called, so a call that adds
    // components does not disturb the walk. Whether each is awake and enabled is tested just
    // before its own call, so one disabled by an earlier call is skipped.
    std::vector<Behaviour*> behaviours;
    for (GameObject* go : objects) {
        behaviours.clear();
        for (const auto& c : go->Components())
            if (Behaviour* b = c->AsBehaviour(); b && !b->IsDestroying()) behaviours.push_back(b);
        for (Behaviour* b : behaviours)
            if (b->HasAwoken() && b->isActiveAndEnabled()) call(b);
    }
}
}  // namespace

void SceneManager::BroadcastPause(bool paused) {
    ForEachAwakeBehaviour(AllObjects(), [paused](Behaviour* b) { b->OnApplicationPause(paused); });
}

void SceneManager::BroadcastQuit() {
    ForEachAwakeBehaviour(AllObjects(), [](Behaviour* b) { b->OnApplicationQuit(); });
}

// ---- destruction ----

void SceneManager::QueueDestroy(Object* obj, float delay) {
    if (!obj || obj->IsDestroying()) return;
    // -1 means due at the next RunDestroy. A delay of 2 asked for at time 10 gives 12, and a zero
    // or negative delay gives -1. An object with a delay is not marked as destroying while it
    // waits.
    double at = delay > 0 ? Time::NowDouble() + delay : -1;
    if (at < 0) {
        obj->SetDestroying(true);
        if (auto* c = dynamic_cast<Component*>(obj); c && c->transform()) c->transform()->NoteLayoutChange();
        if (auto* go = dynamic_cast<GameObject*>(obj)) {
            go->transform()->NoteLayoutChange();
            // Lookups stop finding it at once; the life-cycle calls come at the end of the frame.
            std::vector<Transform*> stack{go->transform()};
            while (!stack.empty()) {
                Transform* t = stack.back();
                stack.pop_back();
                t->gameObject()->SetDestroying(true);
                for (Transform* c : t->Children()) stack.push_back(c);
            }
        }
    }
    // The handle is stored rather than the pointer, since the object may be gone before its turn,
    // for example along with its parent.
    _destroyQueue.push_back({obj->Handle(), at});
}

void SceneManager::RunDestroy() {
    if (!_destroyQueue.empty()) {
        double now = Time::NowDouble();
        std::vector<PendingDestroy> later;
        // The queue is moved out first, so destroys requested by the callbacks go into a fresh one
        // and do not disturb this loop.
        auto queue = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (auto& p : queue) {
            Object* obj = p.handle->target;
            if (!obj) continue;
            if (p.at >= 0 && p.at > now) {
                later.push_back(p);
                continue;
            }
            DestroyNow(obj);
        }
        // Destroys asked for while destroying are done next frame.
        for (auto& p : later) _destroyQueue.push_back(p);
    }
    if (!_pendingLoad.empty()) {
        // The name is taken and cleared before loading, so a LoadScene called during the load is
        // kept for the next RunDestroy.
        std::string name = std::move(_pendingLoad);
        _pendingLoad.clear();
        LoadSceneNow(name);
    }
}

void SceneManager::DestroyNow(Object* obj) {
    if (!obj) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyTree(go);
        return;
    }
    auto* c = dynamic_cast<Component*>(obj);
    if (!c || !c->_gameObject) return;
    if (c == c->_gameObject->transform()) {
        Log::Warning("A transform cannot be destroyed alone; destroy its object");
        // QueueDestroy has already marked it; the mark is taken back because the transform lives
        // on.
        c->SetDestroying(false);
        return;
    }
    if (auto* b = c->AsBehaviour()) {
        RoutineScheduler::Instance().StopAll(b->GetInstanceID());
        if (b->_listed) {
            Unlisten(b);
            b->OnDisable();
        }
        // A behaviour that never woke gets no OnDestroy. Detaching comes after both callbacks, so
        // they still find the component on its object.
        if (b->_awoken) b->OnDestroy();
    }
    c->_gameObject->DetachComponentNow(c);
}

void SceneManager::DestroyTree(GameObject* go) {
    if (!go) return;
    // The callbacks below may destroy this very object, so the reference is tested after each
    // group of them before `go` is used again.
    Ref<GameObject> ref(go);
    go->SetDestroying(true);
    // Disable first (the whole subtree), then OnDestroy, children before parents.
    if (go->_activeInHierarchy) {
        go->_activeSelf = false;
        Transform* p = go->transform()->parent();
        go->RecomputeActive(p ? p->gameObject()->activeInHierarchy() : true);
    }
    if (!ref) return;
    // A copy, because each child unparents itself at the end of its own DestroyTree.
    auto children = go->transform()->Children();
    for (Transform* c : children) DestroyTree(c->gameObject());
    if (!ref) return;
    for (size_t i = 0; i < go->_components.size(); ++i) {
        auto* b = go->_components[i]->AsBehaviour();
        if (!b) continue;
        RoutineScheduler::Instance().StopAll(b->GetInstanceID());
        if (b->_listed) Unlisten(b);
        if (b->_awoken) {
            // Cleared before the call, so a nested destroy of the same object cannot run OnDestroy
            // twice.
            b->_awoken = false;
            b->OnDestroy();
        }
    }
    if (!ref) return;
    // An open batch may still list the object, and EndBatch would otherwise pick up a dead
    // pointer.
    std::erase(_batchObjects, go);
    go->transform()->SetParent(nullptr, false);
    // The scene owns the object: Release hands that ownership over, and the reset ends the
    // object's life.
    if (Scene* s = go->_scene) s->Release(go).reset();
}

void SceneManager::KeepAcrossLoads(Object* obj) {
    auto* go = dynamic_cast<GameObject*>(obj);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    }
    if (!go) return;
    // Given a child or a component, the whole tree up to its root is kept, not just that part.
    Transform* root = go->transform()->root();
    go = root->gameObject();
    if (go->_scene == _persistent.get() || !go->_scene) return;
    // Move the whole tree.
    std::vector<Transform*> stack{root};
    std::vector<GameObject*> tree;
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        tree.push_back(t->gameObject());
        for (Transform* c : t->Children()) stack.push_back(c);
    }
    Scene* from = go->_scene;
    for (GameObject* g : tree) {
        auto owned = from->Release(g);
        if (owned) _persistent->Adopt(std::move(owned));
    }
    // Adopt made every moved object a root; only the tree's root is one.
    for (GameObject* g : tree)
        if (g != go) _persistent->RemoveRoot(g);
}

}  // namespace engine
