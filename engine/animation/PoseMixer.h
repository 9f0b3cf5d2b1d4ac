#pragma once
// Blends sampled clips into the local position, rotation and scale of the transforms below an
// animated object. Within a layer the clips' weights share the layer (a cross-fade); layers
// then override each other in order by their weights. Whatever a clip does not animate keeps
// its rest value: the value the transform had when it was first animated.
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/scene/Object.h"

namespace engine {

class Transform;

class PoseMixer {
public:
    void SetRoot(Transform* root);
    void BeginFrame();
    void BeginLayer();
    void AddClip(const AnimationClip& clip, float clipTime, float weight);
    // A share of the layer that animates nothing (a state without a clip).
    void AddEmpty(float weight) {
        if (weight > 0) _layerTotal += weight;
    }
    void EndLayer(float layerWeight);
    // Writes every value some layer animated this frame.
    void Apply();

private:
    struct Channel {
        Ref<Transform> target;
        ClipProperty property;
        Vector3 restV;
        Quaternion restQ;
        Vector3 v;
        Quaternion q;
        bool touched = false;
        Vector3 lv;
        Quaternion lq;
        float lw = 0;
    };
    int ChannelFor(const ClipCurve& curve);
    const std::vector<int>& Bind(const AnimationClip& clip);

    Ref<Transform> _root;
    std::vector<Channel> _channels;
    std::map<std::pair<std::string, int>, int> _byPath;
    std::unordered_map<const AnimationClip*, std::vector<int>> _byClip;
    std::vector<int> _layerTouched;
    float _layerTotal = 0;
};

}  // namespace engine
