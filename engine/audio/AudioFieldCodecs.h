#pragma once
// Sound references in scene data: a clip or a mixer by resource path ("audio/Money",
// "audio/MainMixer"), a mixer group as the mixer's path and the group's name
// ("audio/MainMixer:SFX"). A reference that does not resolve is reported and left empty.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/res/ResourceField.h"

namespace engine {

template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
    static bool Read(std::shared_ptr<AudioClip>& out, const Json& j, LoadContext& ctx) {
        return ReadResourceField(out, j, ctx, "audio clip");
    }
    static Json Write(const std::shared_ptr<AudioClip>& c) { return c ? Json(c->Name()) : Json(nullptr); }
};

template <>
struct FieldCodec<std::shared_ptr<AudioMixer>> {
    static bool Read(std::shared_ptr<AudioMixer>& out, const Json& j, LoadContext& ctx) {
        return ReadResourceField(out, j, ctx, "audio mixer");
    }
    static Json Write(const std::shared_ptr<AudioMixer>& m) { return m ? Json(m->Name()) : Json(nullptr); }
};

template <>
struct FieldCodec<std::shared_ptr<AudioMixerGroup>> {
    static bool Read(std::shared_ptr<AudioMixerGroup>& out, const Json& j, LoadContext& ctx) {
        out.reset();
        if (j.is_null()) return true;
        std::string text = j.is_string() ? j.get<std::string>() : std::string();
        size_t colon = text.rfind(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) {
            ctx.Problem("a mixer group must read \"mixer path:group\"");
            return false;
        }
        auto mixer = Resources::Load<AudioMixer>(text.substr(0, colon));
        if (mixer) out = mixer->FindGroup(text.substr(colon + 1));
        if (!out) ctx.Problem("no mixer group '" + text + "'");
        return true;
    }
    static Json Write(const std::shared_ptr<AudioMixerGroup>& g) {
        auto mixer = g ? g->audioMixer() : nullptr;
        return mixer ? Json(mixer->Name() + ":" + g->Name()) : Json(nullptr);
    }
};

}  // namespace engine
