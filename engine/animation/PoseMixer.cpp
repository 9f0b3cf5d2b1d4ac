/*
 * Mixes sampled curves into transforms through channels, one for each path and property. A frame
 * runs BeginFrame, then BeginLayer, the clips and EndLayer for each layer in order, then Apply.
 * AddClip gathers the layer's values in lv, lq and lw; EndLayer blends them over the result so far
 * in v and q.
 */
#include "engine/animation/PoseMixer.h"

#include "engine/scene/Transform.h"

namespace engine {

// Indices and rest values belong to the old root, so all bindings go.
void PoseMixer::SetRoot(Transform* root) {
    _root = Ref<Transform>(root);
    _channels.clear();
    _byPath.clear();
    _byClip.clear();
}

// The rest value is taken when a path is first bound, so it is whatever the transform holds at
// that moment. A path not found is cached as -1 and not searched again until SetRoot.
int PoseMixer::ChannelFor(const ClipCurve& curve) {
    auto key = std::make_pair(curve.Path, static_cast<int>(curve.Property));
    if (auto it = _byPath.find(key); it != _byPath.end()) return it->second;
    int index = -1;
    Transform* root = _root.Get();
    Transform* t = root ? (curve.Path.empty() ? root : root->Find(curve.Path)) : nullptr;
    if (t) {
        Channel c;
        c.target = Ref<Transform>(t);
        c.property = curve.Property;
        c.restV = curve.Property == ClipProperty::Scale ? t->LocalScale() : t->LocalPosition();
        c.restQ = t->LocalRotation();
        index = static_cast<int>(_channels.size());
        _channels.push_back(c);
    }
    _byPath[key] = index;  // a path that finds nothing stays unbound
    return index;
}

const std::vector<int>& PoseMixer::Bind(const AnimationClip& clip) {
    auto it = _byClip.find(&clip);
    // A changed number of curves forces a new binding, since AddClip indexes this map by curve.
    if (it != _byClip.end() && it->second.size() == clip.Curves.size()) return it->second;
    std::vector<int> map;
    for (const ClipCurve& c : clip.Curves) map.push_back(ChannelFor(c));
    return _byClip[&clip] = std::move(map);
}

void PoseMixer::BeginFrame() {
    for (Channel& c : _channels) {
        c.v = c.restV;
        c.q = c.restQ;
        c.touched = false;
    }
}

void PoseMixer::BeginLayer() {
    _layerTouched.clear();
    _layerTotal = 0;
}

void PoseMixer::AddClip(const AnimationClip& clip, float clipTime, float weight) {
    // Written this way, the test also turns away NaN.
    if (!(weight > 0)) return;
    _layerTotal += weight;
    const std::vector<int>& map = Bind(clip);
    for (size_t i = 0; i < clip.Curves.size(); ++i) {
        int ci = map[i];
        if (ci < 0) continue;
        Channel& c = _channels[static_cast<size_t>(ci)];
        const ClipCurve& curve = clip.Curves[i];
        if (c.lw == 0) _layerTouched.push_back(ci);
        if (curve.Property == ClipProperty::Rotation) {
            Quaternion s = curve.SampleRotation(clipTime);
            // The share is taken of the weight so far: after 0.25, a clip of 0.75 moves the
            // rotation by 0.75 / 1.
            c.lq = c.lw == 0 ? s : Quaternion::Slerp(c.lq, s, weight / (c.lw + weight));
        } else {
            Vector3 s = curve.SampleVector(clipTime);
            c.lv = c.lw == 0 ? s * weight : c.lv + s * weight;
        }
        c.lw += weight;
    }
}

void PoseMixer::EndLayer(float layerWeight) {
    for (int ci : _layerTouched) {
        Channel& c = _channels[static_cast<size_t>(ci)];
        // The clips of the layer that leave this value alone count with its rest value.
        float missing = _layerTotal - c.lw;
        if (c.property == ClipProperty::Rotation) {
            Quaternion layer = missing > 0 ? Quaternion::Slerp(c.lq, c.restQ, missing / _layerTotal) : c.lq;
            c.q = Quaternion::Slerp(c.q, layer, layerWeight);
        } else {
            // With a total of 1, a clip of weight 0.25 at value 4 and a rest value of 2 give 1 +
            // 1.5 = 2.5.
            Vector3 layer = (c.lv + c.restV * (missing > 0 ? missing : 0)) / _layerTotal;
            c.v = Vector3::Lerp(c.v, layer, layerWeight);
        }
        if (layerWeight > 0) c.touched = true;
        // Zero marks the channel as unused for the next layer.
        c.lw = 0;
    }
    _layerTouched.clear();
}

void PoseMixer::Apply() {
    for (Channel& c : _channels) {
        // Values that no layer animated this frame are not written, so changes made elsewhere
        // stay.
        if (!c.touched) continue;
        Transform* t = c.target.Get();
        if (!t) continue;
        switch (c.property) {
            case ClipProperty::Position: t->SetLocalPosition(c.v); break;
            case ClipProperty::Rotation: t->SetLocalRotation(c.q); break;
            case ClipProperty::Scale: t->SetLocalScale(c.v); break;
        }
    }
}

}  // namespace engine
