/*
 * Builds capsules and oriented boxes and answers distance, overlap, push-out and cast questions
 * about them. A sphere is a capsule whose two ends coincide, so the tests must cope with a core
 * segment of no length. Each public test picks a helper by kind: capsules come down to distances
 * from the core segment less the radius, while boxes are handled in their own frame or by
 * projection on candidate axes. The casts assume a unit direction, since their parameter is taken
 * as a distance. Contacts and hits are written only when the answer is true, and nothing is kept
 * between calls.
 */
#include "engine/physics/Shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// Contacts closer than this count as touching, so a body resting against a wall or a sphere
// sliding along it is not taken for one that moves into it.
constexpr float kSkin = 1e-5f;

// Dot products alone undo the rotation because the three axes are perpendicular and of unit
// length. World is the inverse.
Vector3 Local(const Shape& box, const Vector3& p) {
    Vector3 d = p - box.center;
    return {Vector3::Dot(d, box.axis[0]), Vector3::Dot(d, box.axis[1]), Vector3::Dot(d, box.axis[2])};
}
Vector3 LocalDir(const Shape& box, const Vector3& d) {
    return {Vector3::Dot(d, box.axis[0]), Vector3::Dot(d, box.axis[1]), Vector3::Dot(d, box.axis[2])};
}
Vector3 World(const Shape& box, const Vector3& l) {
    return box.center + box.axis[0] * l.x + box.axis[1] * l.y + box.axis[2] * l.z;
}
Vector3 ClampLocal(const Shape& box, const Vector3& l) {
    return {std::clamp(l.x, -box.half.x, box.half.x), std::clamp(l.y, -box.half.y, box.half.y),
            std::clamp(l.z, -box.half.z, box.half.z)};
}

// Distance between a segment and a box. f(t) = squared distance of the segment's point at t
// to the box is convex and quadratic between the parameters where the point crosses a face
// plane, so it is minimised exactly piece by piece.
float SegmentBox(const Shape& box, const Vector3& p, const Vector3& q, float& tOut, Vector3& segPt,
                 Vector3& boxPt) {
    Vector3 la = Local(box, p);
    // Left unnormalised, so that t runs from 0 at p to 1 at q in both frames.
    Vector3 d = Local(box, q) - la;
    float ts[8];
    int n = 0;
    // Two ends and at most two crossings on each of three axes fill the eight slots exactly.
    ts[n++] = 0.0f;
    ts[n++] = 1.0f;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to this pair of faces never crosses them, and the division below
        // would blow up.
        if (std::fabs(d[i]) < 1e-12f) continue;
        for (float bound : {-box.half[i], box.half[i]}) {
            float t = (bound - la[i]) / d[i];
            if (t > 0.0f && t < 1.0f) ts[n++] = t;
        }
    }
    for (int i = 1; i < n; ++i)  // at most eight values
        for (int j = i; j > 0 && ts[j - 1] > ts[j]; --j) std::swap(ts[j - 1], ts[j]);
    auto f = [&](float t) {
        float sum = 0;
        for (int i = 0; i < 3; ++i) {
            float x = la[i] + d[i] * t;
            float e = x > box.half[i] ? x - box.half[i] : (x < -box.half[i] ? x + box.half[i] : 0.0f);
            sum += e * e;
        }
        return sum;
    };
    float best = kInf, bestT = 0;
    for (int k = 0; k + 1 < n; ++k) {
        float t0 = ts[k], t1 = ts[k + 1];
        // No face plane is crossed within a piece, so its midpoint tells which faces the whole
        // piece lies beyond.
        float mid = 0.5f * (t0 + t1);
        float A = 0, B = 0;
        for (int i = 0; i < 3; ++i) {
            float x = la[i] + d[i] * mid;
            float bound;
            if (x > box.half[i]) bound = box.half[i];
            else if (x < -box.half[i]) bound = -box.half[i];
            else continue;
            // Collects the t² and t factors of the squared distance over the axes that lie
            // outside. For half extents of 1 and a segment from (3, 0, 0) to (0, 3, 0), the middle
            // piece gives A = 18 and B = -18, so t = 0.5 and the distance is √0.5, about 0.71.
            A += d[i] * d[i];
            B += 2.0f * d[i] * (la[i] - bound);
        }
        // With A at zero the distance is constant over the piece, so its start serves as well as
        // any other point.
        float t = A > 0 ? std::clamp(-B / (2.0f * A), t0, t1) : t0;
        float v = f(t);
        if (v < best) {
            best = v;
            bestT = t;
        }
    }
    tOut = bestT;
    segPt = p + (q - p) * bestT;
    boxPt = World(box, ClampLocal(box, Local(box, segPt)));
    return std::sqrt(best);
}

// Overlap of the two shapes' projections on a unit axis (negative when apart along it).
void Project(const Shape& s, const Vector3& axis, float& lo, float& hi) {
    if (s.kind == Shape::Kind::Capsule) {
        float pa = Vector3::Dot(s.a, axis), pb = Vector3::Dot(s.b, axis);
        lo = std::min(pa, pb) - s.radius;
        hi = std::max(pa, pb) + s.radius;
        return;
    }
    float c = Vector3::Dot(s.center, axis);
    // The half-width of a turned box is the sum of its half extents, each scaled by how far its
    // axis leans along the given one. A box with half extents of 1 seen at 45 degrees in a plane
    // reaches 0.71 + 0.71 = 1.41.
    float r = s.half.x * std::fabs(Vector3::Dot(s.axis[0], axis)) + s.half.y * std::fabs(Vector3::Dot(s.axis[1], axis)) +
              s.half.z * std::fabs(Vector3::Dot(s.axis[2], axis));
    lo = c - r;
    hi = c + r;
}

// Separating-axis search over candidate axes: the smallest push that moves s out of other.
// Answers false when some axis separates them (touching included).
bool SatContact(const Shape& s, const Shape& other, const Vector3* axes, int count, ShapeContact& out) {
    float bestDepth = kInf;
    Vector3 bestNormal = Vector3::Up();
    for (int i = 0; i < count; ++i) {
        Vector3 L = axes[i];
        float len = L.Magnitude();
        // Parallel edges give a cross product of nearly zero, which has no direction to test.
        if (len < 1e-6f) continue;
        // Unit length makes the depths found on different axes comparable as distances.
        L = L / len;
        float slo, shi, olo, ohi;
        Project(s, L, slo, shi);
        Project(other, L, olo, ohi);
        // Both ways out are measured, so a shape wholly within the other still gets the shorter
        // one. With s over 0..3 and other over 2..6, pushNeg is 1 and pushPos is 6, so s goes 1
        // along -L.
        float pushNeg = shi - olo;  // move s along -L by this much
        float pushPos = ohi - slo;  // move s along +L by this much
        if (pushNeg <= 0 || pushPos <= 0) return false;
        if (pushNeg < bestDepth) {
            bestDepth = pushNeg;
            bestNormal = -L;
        }
        if (pushPos < bestDepth) {
            bestDepth = pushPos;
            bestNormal = L;
        }
    }
    if (bestDepth == kInf) return false;
    out.normal = bestNormal;
    out.depth = bestDepth;
    return true;
}

// The axes that can separate two boxes: each box's face normals and the cross of every edge pair.
constexpr int kBoxBoxAxes = 15;
// Face normals come first because SatContact replaces its best only with a strictly smaller depth:
// on an exact tie a face wins over an edge pair.
void BoxBoxAxes(const Shape& s, const Shape& o, Vector3 (&axes)[kBoxBoxAxes]) {
    int n = 0;
    for (int i = 0; i < 3; ++i) axes[n++] = s.axis[i];
    for (int i = 0; i < 3; ++i) axes[n++] = o.axis[i];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) axes[n++] = Vector3::Cross(s.axis[i], o.axis[j]);
}

bool BoxBoxContact(const Shape& s, const Shape& o, ShapeContact& out) {
    Vector3 axes[kBoxBoxAxes];
    BoxBoxAxes(s, o, axes);
    return SatContact(s, o, axes, kBoxBoxAxes, out);
}

// Capsule `c` out of box `box`.
bool CapsuleBoxContact(const Shape& c, const Shape& box, ShapeContact& out) {
    float t;
    Vector3 segPt, boxPt;
    float dist = SegmentBox(box, c.a, c.b, t, segPt, boxPt);
    if (dist >= c.radius) return false;
    // While the core segment stays outside the box, the line between the nearest points is the
    // push direction. With radius 0.5 and a distance of 0.3 the depth is 0.2. Near zero that line
    // has no reliable direction, hence the axis search below.
    if (dist > 1e-6f) {
        out.normal = (segPt - boxPt) / dist;
        out.depth = c.radius - dist;
        return true;
    }
    // The segment runs through the box: find the shortest way out.
    Vector3 u = c.b - c.a;
    // For a sphere u is zero, so the three cross products are skipped and only the face normals
    // compete. Projection includes the radius, so the depth found frees the whole capsule and not
    // just its core.
    Vector3 axes[6] = {box.axis[0], box.axis[1], box.axis[2], Vector3::Cross(u, box.axis[0]),
                       Vector3::Cross(u, box.axis[1]), Vector3::Cross(u, box.axis[2])};
    return SatContact(c, box, axes, 6, out);
}

bool CapsuleCapsuleContact(const Shape& c, const Shape& o, ShapeContact& out) {
    float s, t;
    Vector3 p1, p2;
    float dist = shape::SegmentSegment(c.a, c.b, o.a, o.b, s, t, p1, p2);
    float rr = c.radius + o.radius;
    if (dist >= rr) return false;
    if (dist > 1e-6f) {
        out.normal = (p1 - p2) / dist;
    } else {
        // The cores meet, so the push must be made up: perpendicular to both segments if they
        // cross, otherwise perpendicular to whichever has length. Right steps in when that one
        // runs along Up, and plain Up serves two spheres with a common centre.
        Vector3 u1 = c.b - c.a, u2 = o.b - o.a;
        Vector3 n = Vector3::Cross(u1, u2);
        if (n.SqrMagnitude() < 1e-12f) n = Vector3::Cross(u1.SqrMagnitude() > 1e-12f ? u1 : u2, Vector3::Up());
        if (n.SqrMagnitude() < 1e-12f) n = Vector3::Cross(u1.SqrMagnitude() > 1e-12f ? u1 : u2, Vector3::Right());
        if (n.SqrMagnitude() < 1e-12f) n = Vector3::Up();
        n = n.Normalized();
        Vector3 between = (c.a + c.b) * 0.5f - (o.a + o.b) * 0.5f;
        // The cross product's sign is arbitrary; this turns the normal towards the side where the
        // middle of c already lies.
        if (Vector3::Dot(n, between) < 0) n = -n;
        out.normal = n;
    }
    out.depth = rr - dist;
    return true;
}

// Solves |m + d·t| = r for the nearer root, leaving out the t² factor because d has unit length.
// From 5 units away straight at a sphere of radius 1, b = -5 and cq = 24, so disc = 1 and t = 4.
bool RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r, float maxDist, float& t) {
    Vector3 m = o - c;
    float b = Vector3::Dot(m, d);
    float cq = Vector3::Dot(m, m) - r * r;
    // Outside the sphere and heading away from its centre.
    if (cq > 0 && b > 0) return false;
    float disc = b * b - cq;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    // A negative nearer root here means the origin is already within the sphere, which counts as a
    // hit at once.
    if (t < 0) t = 0;
    return t <= maxDist;
}

// Ray against a capsule whose radius is r (origin known to be outside it).
bool RayCapsule(const Vector3& o, const Vector3& d, const Vector3& a, const Vector3& b, float r, float maxDist,
                float& tBest) {
    // The capsule is taken as two end balls and the cylinder between them; the earliest entry into
    // any of these is the answer.
    bool hit = false;
    tBest = kInf;
    float t;
    if (RaySphere(o, d, a, r, maxDist, t) && t < tBest) {
        tBest = t;
        hit = true;
    }
    Vector3 axis = b - a;
    float len = axis.Magnitude();
    if (len > 1e-7f) {
        if (RaySphere(o, d, b, r, maxDist, t) && t < tBest) {
            tBest = t;
            hit = true;
        }
        Vector3 u = axis / len;
        Vector3 m = o - a;
        // Removing the parts along the axis turns the cylinder into a circle in the plane across
        // it.
        Vector3 mp = m - u * Vector3::Dot(m, u);
        Vector3 dp = d - u * Vector3::Dot(d, u);
        float A = Vector3::Dot(dp, dp);
        float C = Vector3::Dot(mp, mp) - r * r;
        // A ray parallel to the axis, or one starting inside the endless cylinder, can enter only
        // through an end ball, which has been tried already.
        if (A > 1e-12f && C >= 0) {
            float B = 2.0f * Vector3::Dot(mp, dp);
            float disc = B * B - 4 * A * C;
            if (disc >= 0) {
                float tc = (-B - std::sqrt(disc)) / (2 * A);
                if (tc >= 0 && tc <= maxDist && tc < tBest) {
                    float along = Vector3::Dot(o + d * tc - a, u);
                    // The quadratic knows nothing of the cylinder's ends; a hit beyond them
                    // belongs to the balls.
                    if (along >= 0 && along <= len) {
                        tBest = tc;
                        hit = true;
                    }
                }
            }
        }
    }
    return hit;
}

// Ray against a box (origin outside it); `axisOut` is the face's axis index, `signOut` its side.
bool RayBox(const Shape& box, const Vector3& o, const Vector3& d, float maxDist, float& tOut, int& axisOut,
            float& signOut) {
    Vector3 lo = Local(box, o);
    Vector3 ld = LocalDir(box, d);
    // The ray is inside the box between the latest entry and the earliest exit over the three
    // pairs of faces. From (-3, 0, 0) along +x with half extents of 1, tmin is 2 and tmax is 4, so
    // the hit is at 2 on the -x face.
    float tmin = -kInf, tmax = kInf;
    int axis = -1;
    float sign = 1;
    for (int i = 0; i < 3; ++i) {
        float h = box.half[i];
        // Running parallel to these faces, the ray either stays between them throughout or misses
        // the box.
        if (std::fabs(ld[i]) < 1e-12f) {
            if (lo[i] < -h || lo[i] > h) return false;
            continue;
        }
        float inv = 1.0f / ld[i];
        float t1 = (-h - lo[i]) * inv, t2 = (h - lo[i]) * inv;
        float s = -1;  // entering through the -h face
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        // The last face pair entered is the one the ray strikes, so its axis and side make the
        // normal.
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    // A negative tmin means that the origin is inside the box or past it, and neither is a hit
    // here.
    if (tmax < 0 || tmin < 0 || axis < 0 || tmin > maxDist) return false;
    tOut = tmin;
    axisOut = axis;
    signOut = sign;
    return true;
}

// Separating normal for a sphere centre that touches or lies in the shape.
Vector3 SeparatingNormal(const Shape& s, const Vector3& p, const Vector3& fallback, Vector3& surface) {
    if (s.kind == Shape::Kind::Capsule) {
        Vector3 q = shape::ClosestOnSegment(s.a, s.b, p);
        Vector3 d = p - q;
        float len = d.Magnitude();
        // A centre on the core itself gives no direction, so the caller's fallback stands in.
        Vector3 n = len > 1e-7f ? d / len : fallback;
        surface = q + n * s.radius;
        return n;
    }
    Vector3 l = Local(s, p);
    Vector3 c = ClampLocal(s, l);
    Vector3 d = l - c;
    float len = d.Magnitude();
    if (len > 1e-7f) {
        surface = World(s, c);
        // Turns the local offset back to world axes; its length is unchanged, so dividing by len
        // gives a unit normal.
        Vector3 n = s.axis[0] * d.x + s.axis[1] * d.y + s.axis[2] * d.z;
        return n / len;
    }
    // Inside: out through the nearest face.
    int best = 0;
    float bestGap = kInf;
    for (int i = 0; i < 3; ++i) {
        float gap = s.half[i] - std::fabs(l[i]);
        if (gap < bestGap) {
            bestGap = gap;
            best = i;
        }
    }
    float sign = l[best] >= 0 ? 1.0f : -1.0f;
    Vector3 onFace = l;
    onFace[best] = sign * s.half[best];
    surface = World(s, onFace);
    return s.axis[best] * sign;
}

}  // namespace

// ---- Shape ----

Shape Shape::Sphere(const Vector3& c, float r) { return Capsule(c, c, r); }

// The centre is kept along with the ends for the code that reads it whatever the kind. A negative
// radius becomes 0.
Shape Shape::Capsule(const Vector3& a, const Vector3& b, float r) {
    Shape s;
    s.kind = Kind::Capsule;
    s.a = a;
    s.b = b;
    s.radius = r < 0 ? 0 : r;
    s.center = (a + b) * 0.5f;
    return s;
}

Shape Shape::Box(const Vector3& c, const Quaternion& rotation, const Vector3& halfExtents) {
    Shape s;
    s.kind = Kind::Box;
    s.center = c;
    s.axis[0] = rotation * Vector3::Right();
    s.axis[1] = rotation * Vector3::Up();
    s.axis[2] = rotation * Vector3::Forward();
    // Half extents must not be negative: the clamps use -half and half as their lower and upper
    // bounds.
    s.half = Vector3(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z));
    return s;
}

Bounds Shape::Aabb() const {
    Bounds b;
    if (kind == Kind::Capsule) {
        Vector3 r(radius, radius, radius);
        b.SetMinMax(Vector3::Min(a, this->b) - r, Vector3::Max(a, this->b) + r);
        return b;
    }
    Vector3 e(half.x * std::fabs(axis[0].x) + half.y * std::fabs(axis[1].x) + half.z * std::fabs(axis[2].x),
              half.x * std::fabs(axis[0].y) + half.y * std::fabs(axis[1].y) + half.z * std::fabs(axis[2].y),
              half.x * std::fabs(axis[0].z) + half.y * std::fabs(axis[1].z) + half.z * std::fabs(axis[2].z));
    b.center = center;
    b.extents = e;
    return b;
}

float Shape::Thickness() const {
    if (kind == Kind::Capsule) return radius;
    return std::min({half.x, half.y, half.z});
}

// Moves the fields of both kinds, so no branch is needed; axes, half extents and radius do not
// depend on position.
void Shape::Translate(const Vector3& d) {
    a += d;
    b += d;
    center += d;
}

// ---- tests ----

namespace shape {

Vector3 ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p, float* tOut) {
    Vector3 ab = b - a;
    float len2 = ab.SqrMagnitude();
    // A segment of no length answers with a, at t = 0, which is how spheres pass through here.
    float t = len2 > 1e-12f ? std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    if (tOut) *tOut = t;
    return a + ab * t;
}

float SegmentSegment(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2, float& s, float& t,
                     Vector3& c1, Vector3& c2) {
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = d1.SqrMagnitude(), e = d2.SqrMagnitude(), f = Vector3::Dot(d2, r);
    constexpr float eps = 1e-12f;
    if (a <= eps && e <= eps) {
        s = t = 0;
    } else if (a <= eps) {
        s = 0;
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e <= eps) {
            t = 0;
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = Vector3::Dot(d1, d2);
            float denom = a * e - b * b;
            // A zero denominator means parallel segments, where many pairs are equally near: s
            // starts at 0 and the steps below settle t.
            s = denom > eps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // When t falls off the second segment it is pinned to that end and s is solved again
            // for it. For (0,0,0)-(4,0,0) and (3,1,0)-(3,5,0), t comes out as -0.25 and becomes 0,
            // s is 0.75, and the distance is 1.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
    return (c1 - c2).Magnitude();
}

float PointDistance(const Shape& s, const Vector3& p) {
    if (s.kind == Shape::Kind::Capsule) {
        float d = (p - ClosestOnSegment(s.a, s.b, p)).Magnitude() - s.radius;
        return d > 0 ? d : 0.0f;
    }
    Vector3 l = Local(s, p);
    return (l - ClampLocal(s, l)).Magnitude();
}

Vector3 ClosestPoint(const Shape& s, const Vector3& p) {
    if (s.kind == Shape::Kind::Capsule) {
        Vector3 q = ClosestOnSegment(s.a, s.b, p);
        Vector3 d = p - q;
        float len = d.Magnitude();
        // A point within the capsule is its own closest point; leaving here also keeps a zero len
        // out of the division.
        if (len <= s.radius) return p;
        return q + d * (s.radius / len);
    }
    return World(s, ClampLocal(s, Local(s, p)));
}

float SegmentDistance(const Shape& s, const Vector3& p, const Vector3& q) {
    if (s.kind == Shape::Kind::Capsule) {
        float u, v;
        Vector3 c1, c2;
        float d = SegmentSegment(p, q, s.a, s.b, u, v, c1, c2) - s.radius;
        return d > 0 ? d : 0.0f;
    }
    float t;
    Vector3 a, b;
    return SegmentBox(s, p, q, t, a, b);
}

bool Overlaps(const Shape& s, const Shape& o) {
    if (s.kind == Shape::Kind::Capsule && o.kind == Shape::Kind::Capsule) {
        float u, v;
        Vector3 c1, c2;
        // Touching counts as overlap here, while Penetration needs a depth above zero.
        return SegmentSegment(s.a, s.b, o.a, o.b, u, v, c1, c2) <= s.radius + o.radius;
    }
    if (s.kind == Shape::Kind::Capsule) return SegmentDistance(o, s.a, s.b) <= s.radius;
    if (o.kind == Shape::Kind::Capsule) return SegmentDistance(s, o.a, o.b) <= o.radius;
    // Boxes: apart only when some axis shows a real gap.
    Vector3 axes[kBoxBoxAxes];
    BoxBoxAxes(s, o, axes);
    for (Vector3 L : axes) {
        float len = L.Magnitude();
        if (len < 1e-6f) continue;
        L = L / len;
        float slo, shi, olo, ohi;
        Project(s, L, slo, shi);
        Project(o, L, olo, ohi);
        if (shi < olo || ohi < slo) return false;
    }
    return true;
}

bool Penetration(const Shape& s, const Shape& o, ShapeContact& out) {
    if (s.kind == Shape::Kind::Capsule && o.kind == Shape::Kind::Capsule) return CapsuleCapsuleContact(s, o, out);
    if (s.kind == Shape::Kind::Capsule) return CapsuleBoxContact(s, o, out);
    if (o.kind == Shape::Kind::Capsule) {
        // The helper pushes the capsule out of the box, but the caller wants s, the box, pushed
        // out of the capsule, so the normal is reversed.
        if (!CapsuleBoxContact(o, s, out)) return false;
        out.normal = -out.normal;
        return true;
    }
    return BoxBoxContact(s, o, out);
}

bool Raycast(const Shape& s, const Vector3& origin, const Vector3& dir, float maxDistance, ShapeHit& hit) {
    if (s.kind == Shape::Kind::Capsule) {
        Vector3 q = ClosestOnSegment(s.a, s.b, origin);
        // Keeps RayCapsule's condition of an outside origin; a ray that starts within the capsule
        // reports no hit, as with a box.
        if ((origin - q).SqrMagnitude() < s.radius * s.radius) return false;
        float t;
        if (!RayCapsule(origin, dir, s.a, s.b, s.radius, maxDistance, t)) return false;
        hit.distance = t;
        hit.point = origin + dir * t;
        Vector3 n = hit.point - ClosestOnSegment(s.a, s.b, hit.point);
        hit.normal = n.SqrMagnitude() > 1e-14f ? n.Normalized() : -dir;
        return true;
    }
    float t, sign;
    int axis;
    if (!RayBox(s, origin, dir, maxDistance, t, axis, sign)) return false;
    hit.distance = t;
    hit.point = origin + dir * t;
    hit.normal = s.axis[axis] * sign;
    return true;
}

bool SphereCast(const Shape& s, const Vector3& origin, float radius, const Vector3& dir, float maxDistance,
                ShapeHit& hit) {
    // A sphere already touching is blocked at distance 0 only if it moves into the surface.
    // Straight in gives a dot product of -1 and a hit; sliding along gives 0 and lets it go. Past
    // this test the origin lies outside every grown shape tried below.
    if (PointDistance(s, origin) <= radius + kSkin) {
        Vector3 surface;
        Vector3 n = SeparatingNormal(s, origin, -dir, surface);
        if (Vector3::Dot(dir, n) >= -1e-6f) return false;
        hit.distance = 0;
        hit.normal = n;
        hit.point = surface;
        return true;
    }
    float best = kInf;
    float t;
    if (s.kind == Shape::Kind::Capsule) {
        // A sphere meeting a capsule is its centre, as a ray, meeting the same capsule with both
        // radii added.
        if (!RayCapsule(origin, dir, s.a, s.b, s.radius + radius, maxDistance, t)) return false;
        best = t;
    } else {
        // The box grown by the radius: three slabs and the twelve rounded edges.
        for (int i = 0; i < 3; ++i) {
            // Growing one axis at a time covers contact with the flat faces without adding square
            // corners that the sphere would not reach.
            Shape slab = s;
            slab.half[i] += radius;
            float sign;
            int axis;
            if (RayBox(slab, origin, dir, maxDistance, t, axis, sign) && t < best) best = t;
        }
        for (int i = 0; i < 3; ++i) {
            // The edge runs along i, while the signs on j and k choose one of the four parallel to
            // it. The end balls of these capsules cover the box's corners.
            int j = (i + 1) % 3, k = (i + 2) % 3;
            for (float sj : {-1.0f, 1.0f})
                for (float sk : {-1.0f, 1.0f}) {
                    Vector3 mid = s.center + s.axis[j] * (sj * s.half[j]) + s.axis[k] * (sk * s.half[k]);
                    Vector3 e0 = mid - s.axis[i] * s.half[i], e1 = mid + s.axis[i] * s.half[i];
                    if (RayCapsule(origin, dir, e0, e1, radius, maxDistance, t) && t < best) best = t;
                }
        }
        if (best == kInf) return false;
    }
    // This is where the sphere's centre stops; the reported point is on the shape instead. A
    // sphere of radius 0.5 sent from z = -5 along +z at a box with half extents of 1 travels 3.5
    // to z = -1.5 and touches at z = -1.
    Vector3 at = origin + dir * best;
    Vector3 onShape;
    if (s.kind == Shape::Kind::Capsule) {
        Vector3 q = ClosestOnSegment(s.a, s.b, at);
        Vector3 n = at - q;
        float len = n.Magnitude();
        n = len > 1e-7f ? n / len : -dir;
        onShape = q + n * s.radius;
        hit.normal = n;
    } else {
        onShape = World(s, ClampLocal(s, Local(s, at)));
        Vector3 n = at - onShape;
        float len = n.Magnitude();
        hit.normal = len > 1e-7f ? n / len : -dir;
    }
    hit.distance = best;
    hit.point = onShape;
    return true;
}

}  // namespace shape

}  // namespace engine
