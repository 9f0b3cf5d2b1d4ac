/*
 * Supplies the arithmetic of a tween for numbers, vectors, colours and rotations. A value plugin
 * picks the specialisation for its type at compile time and keeps the state itself; the functions
 * here are static. Change gives the step from start to end, Repeat multiplies that step by the
 * loops already done, Add puts the result on both ends, and Lerp finds the value between them.
 * From turns a start value held in the variant into the tweened type, or gives nullopt when it
 * does not fit.
 */
#pragma once
// How the tweening engine interpolates, adds and converts each value type it can tween.
#include <cmath>
#include <optional>
#include <type_traits>

#include "engine/math/Mathf.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

// Declared without a body, so tweening a type that has no specialisation fails to compile.
template <typename T>
struct TweenTraits;

namespace tween_detail {
// A mismatch gives nullopt rather than an exception, since get_if returns null for another
// alternative.
template <typename T>
std::optional<T> Exact(const TweenValue& v) {
    if (auto* p = std::get_if<T>(&v)) return *p;
    return std::nullopt;
}
}  // namespace tween_detail

template <>
struct TweenTraits<float> {
    // t is not clamped: from 2 to 6, an ease that reaches 1.5 gives 8.
    static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
    static float Add(float a, float b) { return a + b; }
    static float Change(float start, float end) { return end - start; }
    static float Repeat(float change, int times) { return change * static_cast<float>(times); }
    static std::optional<float> From(const TweenValue& v) {
        if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
        return tween_detail::Exact<float>(v);
    }
};

template <>
struct TweenTraits<double> {
    static double Lerp(double a, double b, float t) { return a + (b - a) * t; }
    static double Add(double a, double b) { return a + b; }
    static double Change(double start, double end) { return end - start; }
    static double Repeat(double change, int times) { return change * times; }
    // TweenValue has no double alternative, so Exact<double> would not compile; int and float are
    // widened instead.
    static std::optional<double> From(const TweenValue& v) {
        if (auto* i = std::get_if<int>(&v)) return static_cast<double>(*i);
        if (auto* f = std::get_if<float>(&v)) return static_cast<double>(*f);
        return std::nullopt;
    }
};

template <>
struct TweenTraits<int> {
    // Whole steps, rounded half to even like the rest of the game.
    static int Lerp(int a, int b, float t) {
        // From 0 to 5 at t = 0.5 this rounds 2.5 to 2; at 0.7 it rounds 3.5 to 4.
        return Mathf::RoundToInt(static_cast<float>(a) + static_cast<float>(b - a) * t);
    }
    static int Add(int a, int b) { return a + b; }
    static int Change(int start, int end) { return end - start; }
    static int Repeat(int change, int times) { return change * times; }
    static std::optional<int> From(const TweenValue& v) {
        if (auto* f = std::get_if<float>(&v)) return Mathf::RoundToInt(*f);
        return tween_detail::Exact<int>(v);
    }
};

// Shared by types that have +, - and multiplication by a float; From takes the exact type only.
template <typename V>
struct VectorTweenTraits {
    static V Lerp(const V& a, const V& b, float t) { return a + (b - a) * t; }
    static V Add(const V& a, const V& b) { return a + b; }
    static V Change(const V& start, const V& end) { return end - start; }
    static V Repeat(const V& change, int times) { return change * static_cast<float>(times); }
    static std::optional<V> From(const TweenValue& v) { return tween_detail::Exact<V>(v); }
};

template <>
struct TweenTraits<Vector2> : VectorTweenTraits<Vector2> {};
template <>
struct TweenTraits<Vector3> : VectorTweenTraits<Vector3> {};
template <>
struct TweenTraits<Vector4> : VectorTweenTraits<Vector4> {};
template <>
struct TweenTraits<Color> : VectorTweenTraits<Color> {};

template <>
struct TweenTraits<Quaternion> {
    // Spherical along the shorter arc; eases that overshoot turn past the end.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
        return Quaternion::SlerpUnclamped(a, b, t);
    }
    // Relative rotations compose: the given rotation is applied after the start.
    static Quaternion Add(const Quaternion& a, const Quaternion& b) { return a * b; }
    // Chosen to undo Add: start * (Inverse(start) * end) is end again.
    static Quaternion Change(const Quaternion& start, const Quaternion& end) { return Quaternion::Inverse(start) * end; }
    // Multiplies the angle about a fixed axis, so a quarter turn repeated three times is a
    // three-quarter turn.
    static Quaternion Repeat(const Quaternion& change, int times) {
        float angle;
        Vector3 axis;
        change.ToAngleAxis(angle, axis);
        return Quaternion::AngleAxis(angle * static_cast<float>(times), axis);
    }
    static std::optional<Quaternion> From(const TweenValue& v) {
        // A Vector3 is read as Euler angles, so it must be tried before the exact match.
        if (auto* e = std::get_if<Vector3>(&v)) return Quaternion::Euler(*e);
        return tween_detail::Exact<Quaternion>(v);
    }
};

}  // namespace engine
