#pragma once
// Small shared helpers: frame-rate-independent smoothing, operations over an object's
// hierarchy, interface rectangles and texts, price texts, maths conversions and list picks.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "engine/loop/Clock.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {
class Material;
class RectTransform;
class Renderer;
class Rigidbody;
class Text;
}  // namespace engine

class ExtensionMethods {
public:
    struct RotationAngleData {
        float Angle = 0;
        float Side = 0;
    };
    enum class Axis { X = 0, Y = 1, Z = 2 };

    // Smoothing over this frame's time dt.
    // `after` when it is within maxSpeed * dt of `before`, else `before` moved that far toward it.
    static float RemoveJitters(float before, float after, float maxSpeed);
    // Degrees, the short way round, at most maxAngularSpeed * dt.
    static float RemoveJittersAngles(float before, float after, float maxAngularSpeed);
    static engine::Vector2 RemoveJitters(engine::Vector2 before, engine::Vector2 after, float threshold);
    // Turns `before` toward `after` the short way, at most maxAngularSpeed * dt degrees.
    static engine::Quaternion RemoveJitters(const engine::Quaternion& before, const engine::Quaternion& after,
                                            float maxAngularSpeed);

    // Hierarchy: the object and every descendant.
    static void SetLayerRecursively(engine::GameObject* obj, int newLayer);
    static void SetTagRecursively(engine::GameObject* obj, const std::string& tag);
    // The first transform with the tag, depth first, the object before its children, children in order.
    static engine::Transform* FindTransformWithTagRecursively(engine::Transform* obj, const std::string& tag);
    static engine::Transform* GetTransformWithTagRecursively(engine::Transform* obj, const std::string& tag) {
        return FindTransformWithTagRecursively(obj, tag);
    }
    // Every transform with the tag, in the same order, appended to `transforms`.
    static void FindTransformsWithTagRecursively(engine::Transform* obj, std::vector<engine::Transform*>& transforms,
                                                 const std::string& tag);
    static std::vector<engine::Transform*> GetTransformsWithTagRecursively(engine::Transform* obj,
                                                                           const std::string& tag);

    // Each shared material of the renderers under `go` (itself included), in the order first
    // met, with the renderers drawing with it.
    using SharedMaterialTable =
        std::vector<std::pair<std::shared_ptr<engine::Material>, std::vector<engine::Renderer*>>>;
    static SharedMaterialTable ResolveSharedMaterials(engine::GameObject* go);
    // Gives those renderers one copy of each material between them; returns the copies.
    static std::vector<std::shared_ptr<engine::Material>> InstantiateSharedMaterials(engine::GameObject* go);
    // Every graphic under `t` starts transparent and fades back to its own alpha; the callback
    // comes at the end of each fade.
    static void DOMakeAllChildrenAppear(engine::Transform* t, float duration, engine::Ease ease,
                                        std::function<void()> OnCompleteCallback = {});
    // The extent along the axis of the mesh renderers under `t`, from their positions and
    // bounds; 0 when there are none.
    static float GetAxisSize(engine::Transform* t, Axis axis);
    static void SetMotion(engine::ConfigurableJoint* joint, engine::ConfigurableJointMotion motion);
    // Faces the body along the path segment from waypoint `waypointIndex` to the next, keeping
    // its up direction: turned over turnDelay seconds when softenedTurn, else at once.
    static void DoPathLookAt(engine::Rigidbody* rb, int waypointIndex, const std::vector<engine::Vector3>& array,
                             bool softenedTurn, float turnDelay);

    // Interface.
    // Counts the text from startRatio to endRatio as a percentage; ends with the text's object.
    static engine::Tween TweenPercentageText(engine::Text* t, float startRatio, float endRatio, float duration);
    // The centre of `from`'s rectangle as an anchored position in `to`'s space, through the
    // screen (an overlay canvas: no camera).
    static engine::Vector2 SwitchToRectTransform(const engine::RectTransform* from, const engine::RectTransform* to);
    // A new pivot without moving the rectangle.
    static void SetPivot(engine::RectTransform* rectTransform, const engine::Vector2& pivot);
    // Offsets from the anchors: left and bottom inward from the minimum, right and top from the maximum.
    static void SetLeft(engine::RectTransform* rt, float left);
    static void SetRight(engine::RectTransform* rt, float right);
    static void SetTop(engine::RectTransform* rt, float top);
    static void SetBottom(engine::RectTransform* rt, float bottom);
    static void CopyToClipboard(const std::string& str);

    // Prices: the localized text's prefix and suffix around a new number ("$4.99" -> "$9.99").
    static std::string ChangePrice(double newPrice, std::string_view localizedPrice);
    // The price before a rebate of `rebate` percent: ceil(100 / (100 - rebate) * price) - 0.01.
    static std::string ComputeRebatePrice(float rebate, double currentPrice, std::string_view localizedPrice);
    static void LogColored(std::string_view content, std::string_view color);

    // Maths.
    static float Remap(float value, float from1, float to1, float from2, float to2) {
        return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
    }
    static engine::Vector2 Vector3ToVector2(const engine::Vector3& v) { return {v.z, v.x}; }
    static engine::Vector3 Vector2ToVector3(const engine::Vector2& v) { return {v.y, 0.0f, v.x}; }
    static RotationAngleData GetRotationAngle(const engine::Vector3& ForwardDirection,
                                              const engine::Vector3& NormalDirection,
                                              const engine::Vector3& TargetDirection);
    static RotationAngleData GetRotationAngle(const engine::Vector3& ForwardDirection,
                                              const engine::Vector3& TargetDirection);
    static engine::Matrix4x4 CreateRotMatrixXZPlane(float Angle);
    static engine::Vector3 ExtractPosition(const engine::Matrix4x4& matrix);
    static engine::Quaternion ExtractRotation(const engine::Matrix4x4& matrix);
    static engine::Vector3 ExtractScale(const engine::Matrix4x4& matrix);

    // Debug drawing shows only in an editor's scene view, and this game has none: these draw nothing.
    static void DrawDiscXZ(const engine::Vector3&, float) {}
    static void DrawDiscXY(const engine::Vector3&, float) {}
    static void DrawDisc(const engine::Matrix4x4&, float) {}
    static void DrawDiscDashes(const engine::Vector3&, float) {}
    static void DrawString(std::string_view, const engine::Vector3&) {}

    // Lists.
    template <class T>
    static std::optional<T> RandomItem(const std::vector<T>& ts) {
        if (ts.empty()) return std::nullopt;
        if (ts.size() == 1) return ts.front();
        return ts[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(ts.size())))];
    }
    // E's values are 0 .. Count - 1.
    template <class E, int Count>
    static E RandomEnumItem() {
        return static_cast<E>(engine::Random::Range(0, Count));
    }
    template <class T>
    static void Shuffle(std::vector<T>& ts, engine::RandomGenerator& rand) {
        const int count = static_cast<int>(ts.size());
        for (int i = 0; i < count - 1; ++i) std::swap(ts[static_cast<size_t>(i)], ts[static_cast<size_t>(rand.Range(i, count))]);
    }
    template <class T>
    static void Shuffle(std::vector<T>& ts) {
        engine::RandomGenerator rand(static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(engine::Clock::UtcNow().time_since_epoch()).count()));
        Shuffle(ts, rand);
    }
    template <class C>
    static std::vector<engine::Transform*> ToTransformList(const std::vector<C*>& list) {
        std::vector<engine::Transform*> out;
        out.reserve(list.size());
        for (C* c : list) out.push_back(c ? c->transform() : nullptr);
        return out;
    }
    // The component of type T on each object of the list (none where it has none).
    template <class T, class C>
    static std::vector<T*> ToComponentList(const std::vector<C*>& list) {
        std::vector<T*> out;
        out.reserve(list.size());
        for (C* c : list) out.push_back(c ? c->template GetComponent<T>() : nullptr);
        return out;
    }
    template <class C>
    static std::vector<engine::GameObject*> ToGameObjectList(const std::vector<C*>& list) {
        std::vector<engine::GameObject*> out;
        out.reserve(list.size());
        for (C* c : list) out.push_back(c ? c->gameObject() : nullptr);
        return out;
    }
    // "ts[i] : <element>" for each element.
    template <class T>
    static void Log(const std::vector<T>& ts) {
        for (size_t i = 0; i < ts.size(); ++i) engine::Log::Infof("ts[{}] : {}", i, ts[i]);
    }
};
