#pragma once
// Small shared helpers: frame-rate-independent smoothing, operations over an object's
// hierarchy, price texts, maths conversions and list picks.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"
#include "engine/loop/Clock.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/GameObject.h"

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
