#pragma once
// Components live on game objects. Behaviours get the life-cycle calls of the frame loop.
#include <functional>
#include <string>

#include "engine/loop/Routine.h"
#include "engine/scene/Object.h"
#include "engine/scene/RefCodec.h"

namespace engine {

class GameObject;
class Transform;
class Collider;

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

protected:
    friend class GameObject;
    friend class Scene;
    friend class SceneManager;
    GameObject* _gameObject = nullptr;
};

class Behaviour : public Component {
public:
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

    // Life cycle, called by the scene.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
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

private:
    friend class GameObject;
    friend class Scene;
    friend class SceneManager;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _listed = false;   // in the scene's list of running behaviours
    bool _startQueued = false;
};

}  // namespace engine
