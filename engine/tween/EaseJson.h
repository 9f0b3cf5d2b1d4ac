/*
 * Lets the JSON library read and write an Ease as its name instead of its number, so saved data
 * doesn't depend on the enumerator values. The macro generates the conversion functions, and a
 * plain array repeats the names for code that needs to list them. The same names also stand in the
 * tables of Easing.cpp, so a new or renamed ease has to be changed in each of these places.
 */
#pragma once
// Eases in scene data, by name.
#include "engine/json/Json.h"
#include "engine/tween/Ease.h"

namespace engine {

// The macro must stay in the namespace of Ease, where the library finds the generated functions by
// argument-dependent lookup. The first pair doubles as the fallback: a name that matches no pair,
// such as "inquad" in the wrong case, reads as Unset without an error, and so does a value that
// isn't a string. Keep Unset first for that reason.
NLOHMANN_JSON_SERIALIZE_ENUM(Ease, {
                             {Ease::Unset, "Unset"},
                             {Ease::Linear, "Linear"},
                             {Ease::InSine, "InSine"},
                             {Ease::OutSine, "OutSine"},
                             {Ease::InOutSine, "InOutSine"},
                             {Ease::InQuad, "InQuad"},
                             {Ease::OutQuad, "OutQuad"},
                             {Ease::InOutQuad, "InOutQuad"},
                             {Ease::InCubic, "InCubic"},
                             {Ease::OutCubic, "OutCubic"},
                             {Ease::InOutCubic, "InOutCubic"},
                             {Ease::InQuart, "InQuart"},
                             {Ease::OutQuart, "OutQuart"},
                             {Ease::InOutQuart, "InOutQuart"},
                             {Ease::InQuint, "InQuint"},
                             {Ease::OutQuint, "OutQuint"},
                             {Ease::InOutQuint, "InOutQuint"},
                             {Ease::InExpo, "InExpo"},
                             {Ease::OutExpo, "OutExpo"},
                             {Ease::InOutExpo, "InOutExpo"},
                             {Ease::InCirc, "InCirc"},
                             {Ease::OutCirc, "OutCirc"},
                             {Ease::InOutCirc, "InOutCirc"},
                             {Ease::InElastic, "InElastic"},
                             {Ease::OutElastic, "OutElastic"},
                             {Ease::InOutElastic, "InOutElastic"},
                             {Ease::InBack, "InBack"},
                             {Ease::OutBack, "OutBack"},
                             {Ease::InOutBack, "InOutBack"},
                             {Ease::InBounce, "InBounce"},
                             {Ease::OutBounce, "OutBounce"},
                             {Ease::InOutBounce, "InOutBounce"},
                             {Ease::Flash, "Flash"},
                             {Ease::InFlash, "InFlash"},
                             {Ease::OutFlash, "OutFlash"},
                             {Ease::InOutFlash, "InOutFlash"}})

// Every ease by name, in the enumeration's order.
inline constexpr const char* kEaseNames[] = {"Unset", "Linear", "InSine", "OutSine", "InOutSine", "InQuad", "OutQuad", "InOutQuad", "InCubic", "OutCubic", "InOutCubic", "InQuart", "OutQuart", "InOutQuart", "InQuint", "OutQuint", "InOutQuint", "InExpo", "OutExpo", "InOutExpo", "InCirc", "OutCirc", "InOutCirc", "InElastic", "OutElastic", "InOutElastic", "InBack", "OutBack", "InOutBack", "InBounce", "OutBounce", "InOutBounce", "Flash", "InFlash", "OutFlash", "InOutFlash"};

}  // namespace engine
