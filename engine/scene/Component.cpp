/*
 * Forwards name, tag and transform to the owning game object, and handles enabling and delayed
 * work for behaviours. SetEnabled moves a woken behaviour in and out of SceneManager's lists.
 * Coroutines run in RoutineScheduler under the behaviour's instance id, which GameObject also uses
 * to stop them on deactivation.
 */
#include "engine/scene/Component.h"

#include "engine/loop/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace engine {

namespace {
// Returned by reference when there is no owner, so it must outlive the call.
const std::string kEmpty;
}

Transform* Component::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }
const std::string& Component::Name() const { return _gameObject ? _gameObject->Name() : kEmpty; }
void Component::SetName(std::string name) {
    if (_gameObject) _gameObject->SetName(std::move(name));
}
const std::string& Component::Tag() const { return _gameObject ? _gameObject->Tag() : kEmpty; }
bool Component::CompareTag(const std::string& tag) const { return _gameObject && _gameObject->CompareTag(tag); }

bool Behaviour::isActiveAndEnabled() const { return _enabled && _gameObject && _gameObject->activeInHierarchy(); }

void Behaviour::SetEnabled(bool e) {
    if (_enabled == e) return;
    _enabled = e;
    if (Transform* t = transform()) t->NoteLayoutChange();
    // Before Awake or while inactive just the flag changes; GameObject::WakeComponent reads it
    // later.
    if (!_gameObject || !_gameObject->activeInHierarchy() || !_awoken || IsDestroying()) return;
    auto& sm = SceneManager::Instance();
    if (e) {
        OnEnable();
        sm.Listen(this);
        // Enabling again after Start has run does not queue it twice.
        if (!_started) sm.QueueStart(this);
    } else {
        sm.Unlisten(this);
        OnDisable();
    }
}

RoutineId Behaviour::StartCoroutine(Routine routine) {
    if (!_gameObject || !_gameObject->activeInHierarchy() || IsDestroying()) return {};
    return RoutineScheduler::Instance().Start(GetInstanceID(), std::move(routine));
}

void Behaviour::StopCoroutine(RoutineId id) { RoutineScheduler::Instance().Stop(id); }
void Behaviour::StopAllCoroutines() { RoutineScheduler::Instance().StopAll(GetInstanceID()); }

namespace {
// Taking fn by value lets the coroutine own it after Invoke returns.
Routine InvokeLater(std::function<void()> fn, float delay) {
    co_await WaitForSeconds(delay);
    fn();
}
}  // namespace

void Behaviour::Invoke(std::function<void()> fn, float delay) {
    if (!fn) return;
    StartCoroutine(InvokeLater(std::move(fn), delay));
}

// Delayed calls are ordinary coroutines, so this also stops those begun with StartCoroutine.
void Behaviour::CancelInvoke() { StopAllCoroutines(); }

}  // namespace engine
