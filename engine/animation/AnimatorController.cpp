/*
 * Turns an animator's JSON into tables that refer to each other by index. Parameters are read
 * first, then the shared clips, then each layer's states and at last its transitions, because each
 * step looks up names that an earlier one stored. Lookups go by name hash and give positions in
 * the vectors, so parameters and states must not be reordered or removed after parsing. A bad
 * entry is logged and then dropped or made harmless, and parsing goes on. The result is null just
 * for a root that is not an object or a resource that does not load.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <map>

#include "engine/animation/Animator.h"
#include "engine/log/Log.h"
#include "engine/res/Resources.h"

namespace engine {

namespace {

// Case matters: "greater" is refused. On false, `out` keeps the value it had.
bool ParseMode(std::string_view s, AnimatorConditionMode& out) {
    if (s == "If") out = AnimatorConditionMode::If;
    else if (s == "IfNot") out = AnimatorConditionMode::IfNot;
    else if (s == "Greater") out = AnimatorConditionMode::Greater;
    else if (s == "Less") out = AnimatorConditionMode::Less;
    else if (s == "Equals") out = AnimatorConditionMode::Equals;
    else if (s == "NotEqual") out = AnimatorConditionMode::NotEqual;
    else return false;
    return true;
}

// What the nested readers share during one Parse call. It refers to the controller without owning
// it, and `clips` must be filled before the first state is read.
struct Reader {
    AnimatorController& c;
    std::string where;
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips;

    // Resolves a clip written in one of three ways. Null means no clip, and callers store it as
    // such, so a bad clip does not cost the state itself.
    std::shared_ptr<const AnimationClip> Clip(const Json& j, const std::string& ctx) {
        if (j.is_object()) return AnimationClip::Parse(j, ctx);
        if (!j.is_string()) {
            Log::Warningf("{}: clip ignored (a name, a path or a clip, got {})", ctx, JsonTypeName(j));
            return nullptr;
        }
        std::string name = j.get<std::string>();
        // Shared clips come before resources, so a name in "clips" hides a resource of the same
        // path.
        if (auto it = clips.find(name); it != clips.end()) return it->second;
        auto clip = Resources::Load<AnimationClip>(name);
        if (!clip) Log::Warningf("{}: no clip '{}'", ctx, name);
        return clip;
    }

    // Makes `s` a blend state. Its own clip must have been read already, since that is the
    // fallback: when the parameter or the motions are unusable, BlendParameter goes back to -1 and
    // the state stays a plain one.
    void Blend(const Json& b, AnimatorStateData& s, const std::string& ctx) {
        std::string param;
        JsonRead(b, "parameter", param, ctx);
        s.BlendParameter = c.FindParameter(Animator::StringToHash(param));
        // The test for -1 has to come first; cast to size_t, it would index far past the vector.
        if (s.BlendParameter < 0 ||
            c.Parameters[static_cast<size_t>(s.BlendParameter)].Type != AnimatorParameterType::Float) {
            Log::Warningf("{}: blend parameter '{}' is not a float parameter; the state plays its clip", ctx, param);
            s.BlendParameter = -1;
            return;
        }
        if (auto ms = b.find("motions"); ms != b.end() && ms->is_array())
            for (const Json& m : *ms) {
                AnimatorBlendMotion motion;
                JsonRead(m, "threshold", motion.Threshold, ctx);
                if (auto cl = m.find("clip"); cl != m.end() && !cl->is_null()) motion.Clip = Clip(*cl, ctx);
                s.BlendMotions.push_back(std::move(motion));
            }
        // The file may list motions in any order: thresholds 6, 0, 3 become 0, 3, 6. The front one
        // then has the lowest threshold and is the clip TimingClip uses. Motions with equal
        // thresholds keep their file order.
        std::stable_sort(s.BlendMotions.begin(), s.BlendMotions.end(),
                         [](const auto& a, const auto& b) { return a.Threshold < b.Threshold; });
        if (s.BlendMotions.empty()) {
            Log::Warningf("{}: a blend without motions plays the state's clip", ctx);
            s.BlendParameter = -1;
            return;
        }
        // Overwrites the loop flag the caller has read, which is why Parse reads "loop" once more
        // after this call.
        if (auto first = s.BlendMotions.front().Clip) s.Loop = first->IsLooping();
        if (!s.Clip) s.Clip = s.BlendMotions.front().Clip;
    }

    // Needs a layer that holds all its states, as the destination is stored as an index into them.
    // `ok` ends false just for an unknown destination; the caller must then drop the result.
    AnimatorTransition Transition(const Json& t, const AnimatorLayerData& layer, const std::string& ctx, bool& ok) {
        AnimatorTransition tr;
        ok = false;
        std::string to;
        JsonRead(t, "to", to, ctx);
        tr.Destination = layer.FindState(Animator::StringToHash(to));
        if (tr.Destination < 0) {
            Log::Warningf("{}: transition to unknown state '{}' ignored", ctx, to);
            return tr;
        }
        JsonRead(t, "hasExitTime", tr.HasExitTime, ctx);
        JsonRead(t, "exitTime", tr.ExitTime, ctx);
        JsonRead(t, "duration", tr.Duration, ctx);
        JsonRead(t, "offset", tr.Offset, ctx);
        JsonRead(t, "canTransitionToSelf", tr.CanTransitionToSelf, ctx);
        if (auto conds = t.find("conditions"); conds != t.end() && conds->is_array()) {
            for (const Json& cj : *conds) {
                AnimatorCondition cond;
                std::string param, mode;
                JsonRead(cj, "parameter", param, ctx);
                JsonRead(cj, "threshold", cond.Threshold, ctx);
                cond.Parameter = c.FindParameter(Animator::StringToHash(param));
                // The condition is kept with index -1 instead of being dropped. Without it the
                // transition would have one condition fewer and could fire when it should not.
                if (cond.Parameter < 0) Log::Warningf("{}: condition on unknown parameter '{}' never holds", ctx, param);
                if (JsonRead(cj, "mode", mode, ctx)) {
                    if (!ParseMode(mode, cond.Mode)) {
                        Log::Warningf("{}: unknown condition mode '{}' never holds", ctx, mode);
                        cond.Parameter = -1;
                    }
                } else if (cond.Parameter >= 0) {
                    auto type = c.Parameters[static_cast<size_t>(cond.Parameter)].Type;
                    // A missing mode leaves the default If, which suits bools and triggers.
                    // Numbers have no such default, so the condition is disabled.
                    if (type == AnimatorParameterType::Float || type == AnimatorParameterType::Int) {
                        Log::Warningf("{}: condition on '{}' needs a mode; it never holds", ctx, param);
                        cond.Parameter = -1;
                    }
                }
                tr.Conditions.push_back(cond);
            }
        }
        ok = true;
        return tr;
    }
};

}  // namespace

// Takes either hash: with a layer "Base Layer", both "Idle" and "Base Layer.Idle" lead to the same
// state. The first match wins.
int AnimatorLayerData::FindState(int hash) const {
    for (size_t i = 0; i < States.size(); ++i)
        if (States[i].FullPathHash == hash || States[i].NameHash == hash) return static_cast<int>(i);
    return -1;
}

// Gives the index, or -1. Parse refuses a second parameter with the same hash, so the order of the
// search does not matter for parsed controllers.
int AnimatorController::FindParameter(int nameHash) const {
    for (size_t i = 0; i < Parameters.size(); ++i)
        if (Parameters[i].NameHash == nameHash) return static_cast<int>(i);
    return -1;
}

// `where` is the prefix of the log messages and has no effect on the result.
std::shared_ptr<AnimatorController> AnimatorController::Parse(const Json& j, std::string_view where) {
    if (!j.is_object()) {
        Log::Warningf("{}: an animator is an object, got {}", where, JsonTypeName(j));
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    Reader r{*c, std::string(where), {}};
    JsonRead(j, "name", c->Name, where);
    if (auto it = j.find("parameters"); it != j.end() && it->is_array()) {
        for (const Json& p : *it) {
            AnimatorParameter param;
            // Stands when the entry has no "type".
            std::string type = "float";
            JsonRead(p, "name", param.Name, where);
            JsonRead(p, "type", type, where);
            param.NameHash = Animator::StringToHash(param.Name);
            if (type == "float") {
                param.Type = AnimatorParameterType::Float;
                JsonRead(p, "default", param.DefaultFloat, where);
            } else if (type == "int") {
                param.Type = AnimatorParameterType::Int;
                JsonRead(p, "default", param.DefaultInt, where);
            } else if (type == "bool") {
                param.Type = AnimatorParameterType::Bool;
                JsonRead(p, "default", param.DefaultBool, where);
            } else if (type == "trigger") {
                param.Type = AnimatorParameterType::Trigger;
            } else {
                Log::Warningf("{}: parameter '{}' of unknown type '{}' ignored", where, param.Name, type);
                continue;
            }
            // The check compares hashes, not names, since lookups see just the hash. The first
            // parameter wins and the later one is dropped.
            if (param.Name.empty() || c->FindParameter(param.NameHash) >= 0) {
                Log::Warningf("{}: parameter '{}' ignored (empty or repeated name)", where, param.Name);
                continue;
            }
            c->Parameters.push_back(std::move(param));
        }
    }
    if (auto it = j.find("clips"); it != j.end() && it->is_object())
        for (auto& [name, cj] : it->items())
            if (auto clip = AnimationClip::Parse(cj, r.where + ".clips." + name)) {
                if (clip->Name.empty()) clip->Name = name;
                // The map goes by the key in "clips" even when the clip carries a name of its own,
                // so states must use the key. A clip that fails to parse is not entered, and its
                // name is then tried as a resource.
                r.clips[name] = clip;
            }
    auto layers = j.find("layers");
    // A controller without layers is still returned with its parameters, so users of the result
    // must cope with an empty Layers.
    if (layers == j.end() || !layers->is_array()) {
        Log::Warningf("{}: no layers", where);
        return c;
    }
    // Two passes over each layer: the states first, so transitions may name any of them.
    std::vector<const Json*> stateJson;
    for (const Json& lj : *layers) {
        AnimatorLayerData layer;
        JsonRead(lj, "name", layer.Name, where);
        // The number counts the layers already stored: an unnamed second layer becomes "Layer 1".
        // The name must be settled here because the states' full-path hashes include it.
        if (layer.Name.empty()) layer.Name = c->Layers.empty() ? "Base Layer" : "Layer " + std::to_string(c->Layers.size());
        JsonRead(lj, "weight", layer.DefaultWeight, where);
        std::string ctx = std::string(where) + "." + layer.Name;
        // Runs parallel to layer.States: entry i is the JSON of state i. Both grow together below,
        // and skipped states enter neither.
        stateJson.clear();
        if (auto states = lj.find("states"); states != lj.end() && states->is_array()) {
            for (const Json& sj : *states) {
                AnimatorStateData s;
                JsonRead(sj, "name", s.Name, ctx);
                s.NameHash = Animator::StringToHash(s.Name);
                s.FullPathHash = Animator::StringToHash(layer.Name + "." + s.Name);
                if (s.Name.empty() || layer.FindState(s.FullPathHash) >= 0) {
                    Log::Warningf("{}: state '{}' ignored (empty or repeated name)", ctx, s.Name);
                    continue;
                }
                std::string sctx = ctx + "." + s.Name;
                if (auto cl = sj.find("clip"); cl != sj.end() && !cl->is_null()) s.Clip = r.Clip(*cl, sctx);
                // The clip decides about looping unless the state has a "loop" of its own, read
                // next.
                s.Loop = s.Clip ? s.Clip->IsLooping() : false;
                JsonRead(sj, "loop", s.Loop, sctx);
                JsonRead(sj, "speed", s.Speed, sctx);
                std::string speedParam;
                if (JsonRead(sj, "speedParameter", speedParam, sctx)) {
                    s.SpeedParameter = c->FindParameter(Animator::StringToHash(speedParam));
                    // As with blends, just a float parameter will do; -1 leaves the state without
                    // a speed parameter.
                    if (s.SpeedParameter < 0 ||
                        c->Parameters[static_cast<size_t>(s.SpeedParameter)].Type != AnimatorParameterType::Float) {
                        Log::Warningf("{}: speed parameter '{}' is not a float parameter", sctx, speedParam);
                        s.SpeedParameter = -1;
                    }
                }
                JsonRead(sj, "behaviours", s.Behaviours, sctx);
                if (auto bl = sj.find("blend"); bl != sj.end()) {
                    r.Blend(*bl, s, sctx);
                    // Blend may have replaced the flag with that of its first motion, so an
                    // explicit "loop" is applied again.
                    JsonRead(sj, "loop", s.Loop, sctx);
                }
                layer.States.push_back(std::move(s));
                stateJson.push_back(&sj);
            }
        }
        // The second pass walks the kept states, not the JSON array, whose positions differ once a
        // state has been skipped.
        for (size_t i = 0; i < layer.States.size(); ++i) {
            const Json& sj = *stateJson[i];
            std::string sctx = ctx + "." + layer.States[i].Name;
            if (auto ts = sj.find("transitions"); ts != sj.end() && ts->is_array())
                for (const Json& t : *ts) {
                    bool ok;
                    AnimatorTransition tr = r.Transition(t, layer, sctx, ok);
                    if (ok) layer.States[i].Transitions.push_back(std::move(tr));
                }
        }
        if (auto ts = lj.find("anyStateTransitions"); ts != lj.end() && ts->is_array())
            for (const Json& t : *ts) {
                bool ok;
                AnimatorTransition tr = r.Transition(t, layer, ctx + ".AnyState", ok);
                if (ok) layer.AnyStateTransitions.push_back(std::move(tr));
            }
        // Without "defaultState" the index stays 0. The name may be the short one or the full
        // path, as FindState takes both.
        std::string def;
        if (JsonRead(lj, "defaultState", def, ctx)) {
            int d = layer.FindState(Animator::StringToHash(def));
            if (d < 0) Log::Warningf("{}: default state '{}' not found; the first state is used", ctx, def);
            layer.DefaultState = d < 0 ? 0 : d;
        }
        c->Layers.push_back(std::move(layer));
    }
    return c;
}

// The path serves as the log prefix and, when the JSON gives no name, as the controller's name.
std::shared_ptr<AnimatorController> AnimatorController::LoadResource(std::string_view path) {
    auto json = Resources::LoadJson(path);
    if (!json) {
        Log::Warningf("Animator controller '{}' not found", path);
        return nullptr;
    }
    auto c = Parse(*json, path);
    if (c && c->Name.empty()) c->Name = std::string(path);
    return c;
}

}  // namespace engine
