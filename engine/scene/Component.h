#pragma once
// Components live on game objects. Behaviours get the life-cycle calls of the frame loop.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/loop/Routine.h"
#include "engine/scene/Object.h"
#include "engine/scene/RefCodec.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Behaviour;

class Component : public Object {
public:
    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;
    const std::string& Name() const override;
    void SetName(std::string name) override;
    const std::string& Tag() const;
    bool CompareTag(const std::string& tag) const;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;

    // Called once, right after the component is attached (before Awake): template and scene
    // loading set fields after this.
    virtual void OnAttached() {}

    // This component as a behaviour, or none (without a dynamic cast: the scene asks often).
    Behaviour* AsBehaviour();

protected:
    friend class GameObject;
    friend class Scene;
    friend class SceneManager;
    GameObject* _gameObject = nullptr;
    bool _isBehaviour = false;
};

class Behaviour : public Component {
public:
    Behaviour() { _isBehaviour = true; }
    bool enabled() const { return _enabled; }
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const;

    // Routines owned by this behaviour; they stop when its object is deactivated or destroyed.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();
    // Calls a method later (game time); dropped when the object is deactivated or destroyed.
    void Invoke(std::function<void()> fn, float delay);
    void CancelInvoke();

    // Life cycle, called by the scene. The per-frame calls (Update, FixedUpdate, LateUpdate)
    // are below.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider* other) {}
    virtual void OnTriggerStay(Collider* other) {}
    virtual void OnTriggerExit(Collider* other) {}
    virtual void OnCollisionEnter(Collider* other) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}

    bool HasAwoken() const { return _awoken; }
    bool HasStarted() const { return _started; }
    // Awake, enabled and on an active object: the scene runs it (read from the behaviour alone).
    bool IsRunning() const { return _listed; }

    // The per-frame calls. A type that overrides one (publicly or privately) gets it every
    // frame; one that does not is found out the first time the base runs, and from then on no
    // object of its type is listed for that call. Only the scene calls them, so a base body
    // that runs is always the override missing, never an override calling up.
private:
    virtual void Update() { _baseRan |= 1u << 1; }
    virtual void FixedUpdate() { _baseRan |= 1u << 0; }
    virtual void LateUpdate() { _baseRan |= 1u << 2; }

    friend class GameObject;
    friend class Scene;
    friend class SceneManager;
    static constexpr std::uint32_t kNoSlot = ~0u;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _listed = false;   // running: awake, enabled, on an active object
    bool _startQueued = false;
    std::uint8_t _baseRan = 0;  // per-frame calls whose base body ran (bits as the hook lists)
    std::uint32_t _hookSlot[3] = {kNoSlot, kNoSlot, kNoSlot};  // place in each per-frame list
    std::uint32_t _startSlot = kNoSlot;                        // place in the queue of starts
};

inline Behaviour* Component::AsBehaviour() { return _isBehaviour ? static_cast<Behaviour*>(this) : nullptr; }

}  // namespace engine
