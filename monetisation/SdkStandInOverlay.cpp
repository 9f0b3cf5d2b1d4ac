/*
 * Draws substitutes for the simulated SDK's ads: a full-screen panel with a countdown and close
 * button for a video, and labelled frames for native ads. A late-update hook calls Refresh, which
 * reads the simulator's current state and makes the objects follow it, building them on demand and
 * removing them when nothing is left to show. State flows one way, except that the close button
 * calls back into the simulator. The accessors at the end only look at what the last refresh left.
 */
#include "monetisation/SdkStandInOverlay.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/loop/Loop.h"
#include "engine/render/Render.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "monetisation/SimulatedVornSdk.h"

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::RectTransform;
using engine::Vector2;

namespace {

const Color kBackdrop(0.05f, 0.05f, 0.08f, 0.96f);
const Color kPicture(0.16f, 0.18f, 0.26f, 1.0f);
const Color kCloseButton(0.88f, 0.88f, 0.88f, 1.0f);
const Color kFrame(1.0f, 0.78f, 0.2f, 1.0f);
const Color kFrameFill(0.12f, 0.12f, 0.16f, 0.85f);

// The object references can go empty when a scene is unloaded, while this record and its installed
// flag live on; Refresh therefore checks them before use.
struct Overlay {
    bool installed = false;
    Ref<GameObject> root;
    Ref<GameObject> natives;  // under the video: a full-screen ad covers native ones
    Ref<GameObject> video;
    Ref<engine::Text> label;
    Ref<engine::Button> close;
    std::map<std::string, Ref<RectTransform>> placeholders;
};

// A function-local static is built on first use, so Install can be called without depending on the
// initialisation order of other globals.
Overlay& O() {
    static Overlay o;
    return o;
}

// Frames are really drawn: a window's device, and the interface in the frame.
bool Drawn() {
    return engine::Render::IsInstalled() && !engine::Render::Device().IsNull() && engine::Ui::IsInstalled();
}

RectTransform* Stretched(const std::string& name, engine::Transform* parent, float inset = 0) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition({0, 0});
    // With anchors stretched to the parent, the size delta is relative to the parent's size: an
    // inset of 3 gives -6, which is 3 pixels off each side.
    rt->SetSizeDelta({-2 * inset, -2 * inset});
    return rt;
}

engine::Image* AddImage(RectTransform* rt, const Color& color, bool catchesPointer) {
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    image->Color = color;
    image->RaycastTarget = catchesPointer;
    return image;
}

engine::Text* AddText(RectTransform* rt, const Color& color, int size) {
    auto* text = rt->gameObject()->AddComponent<engine::Text>();
    text->Color = color;
    text->FontSize = size;
    text->Alignment = engine::TextAnchor::MiddleCenter;
    text->HorizontalOverflow = engine::HorizontalWrapMode::Overflow;
    text->VerticalOverflow = engine::VerticalWrapMode::Overflow;
    text->RaycastTarget = false;
    return text;
}

// The canvas is in screen pixels (scale 1), so native ads' pixel rectangles go on as they
// come; the video's pieces are sized from the shorter side of the screen.
void Build() {
    Overlay& o = O();
    GameObject* root = GameObject::Create("SdkStandIns");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SortingOrder = SdkStandInOverlay::SortingOrder;
    root->AddComponent<engine::CanvasScaler>();
    root->AddComponent<engine::GraphicRaycaster>();
    o.root = root;
    // Created before the video so that it comes earlier among the root's children and is drawn
    // beneath it.
    o.natives = Stretched("NativeAds", root->transform())->gameObject();
    o.placeholders.clear();

    // At least 1, so that the sizes derived from it stay positive even when the screen reports
    // zero.
    const float side = static_cast<float>(std::max(1, std::min(engine::Screen::Width(), engine::Screen::Height())));
    RectTransform* video = Stretched("Video", root->transform());
    AddImage(video, kBackdrop, true);  // the game below takes no touches while an ad plays
    o.video = video->gameObject();

    RectTransform* picture = RectTransform::Create("Picture", video->transform());
    // A 16:9 picture: a shorter side of 1080 gives about 907 by 510 pixels.
    picture->SetSizeDelta({side * 0.84f, side * 0.84f * 9 / 16});
    AddImage(picture, kPicture, false);
    o.label = AddText(Stretched("Label", picture->transform()), Color::White(), std::max(12, static_cast<int>(side / 20)));

    RectTransform* close = RectTransform::Create("Close", video->transform());
    // A shorter side of 1080 gives a 120 pixel button, set 40 pixels in from the top right corner;
    // small screens get at least 24 pixels.
    const float button = std::max(24.0f, side / 9);
    close->SetAnchorMin({1, 1});
    close->SetAnchorMax({1, 1});
    close->SetPivot({1, 1});
    close->SetSizeDelta({button, button});
    close->SetAnchoredPosition({-button / 3, -button / 3});
    AddImage(close, kCloseButton, true);
    auto* b = close->gameObject()->AddComponent<engine::Button>();
    b->OnClick.AddListener([] { SimulatedVornSdk::CloseStandIn(); });
    AddText(Stretched("X", close->transform()), Color(0.1f, 0.1f, 0.1f, 1), static_cast<int>(button * 0.6f))->SetText("X");
    o.close = b;
}

void TearDown() {
    Overlay& o = O();
    if (GameObject* root = o.root.Get()) {
        root->SetActive(false);  // gone from this frame's picture already
        engine::Object::Destroy(root);
    }
    o = Overlay{};
    // The reset clears this flag too, but the loop hook is still there. Without setting it again,
    // a later Install would add a second hook.
    o.installed = true;
}

std::string VideoText(const SimulatedVornSdk::StandIn& s) {
    // Rounds up, so 17.7 s left reads 18 and 0 appears only at the end. The tiny subtraction keeps
    // a rounding error such as 5.0000001 from showing 6.
    const int left = std::max(0, static_cast<int>(std::ceil(s.length - s.elapsed - 1e-6)));
    return std::string(s.rewarded ? "Video ad" : "Ad") + "\n" + s.adName + "\n" + std::to_string(left) + " s";
}

// Brings the frames in line with the given ads in two passes: first drop those whose ad is gone or
// whose object was destroyed, then create what is missing and place every frame. Existing frames
// are reused, so an ad that moves only gets a new position and size.
void ShowPlaceholders(const std::map<std::string, SimulatedVornSdk::AdState>& ads) {
    Overlay& o = O();
    for (auto it = o.placeholders.begin(); it != o.placeholders.end();) {
        if (!ads.count(it->first) || !it->second) {
            if (RectTransform* rt = it->second.Get()) engine::Object::Destroy(rt->gameObject());
            // erase answers the next valid iterator, which is why only the other branch
            // increments.
            it = o.placeholders.erase(it);
        } else ++it;
    }
    for (const auto& [name, ad] : ads) {
        Ref<RectTransform>& slot = o.placeholders[name];
        if (!slot) {
            RectTransform* frame = RectTransform::Create(name, o.natives->transform());
            frame->SetAnchorMin({0, 1});
            frame->SetAnchorMax({0, 1});
            frame->SetPivot({0, 1});
            AddImage(frame, kFrame, false);
            AddImage(Stretched("Fill", frame->transform(), 3), kFrameFill, false);
            AddText(Stretched("Label", frame->transform()), kFrame, 14)->SetText("Native ad\n" + name);
            slot = frame;
        }
        // Pixels from the screen's top left, as the SDK was given them.
        slot->SetAnchoredPosition({static_cast<float>(ad.x), -static_cast<float>(ad.y)});
        slot->SetSizeDelta({static_cast<float>(ad.width), static_cast<float>(ad.height)});
    }
}

}  // namespace

// Repeated calls add no second hook. Nothing is built here; the objects wait for the first refresh
// that has an ad to draw.
void SdkStandInOverlay::Install() {
    Overlay& o = O();
    if (o.installed) return;
    o.installed = true;
    // Before the canvases are laid out (2000), after the behaviours' late update.
    engine::Loop::AddHook(engine::FrameStage::LateUpdate, [] { Refresh(); }, 1900, "vorn-sdk.stand-ins");
}

bool SdkStandInOverlay::IsInstalled() { return O().installed; }

void SdkStandInOverlay::Refresh() {
    // When the simulator, the setting or the drawing is off, both queries are replaced by empty
    // results, so the branch below also removes an overlay that was already up.
    const bool wanted = SimulatedVornSdk::IsInstalled() && SimulatedVornSdk::Settings().drawStandIns && Drawn();
    const auto standIn = wanted ? SimulatedVornSdk::CurrentStandIn() : std::nullopt;
    const auto natives = wanted ? SimulatedVornSdk::NativeAdsShown() : std::map<std::string, SimulatedVornSdk::AdState>{};
    Overlay& o = O();
    if (!standIn && natives.empty()) {
        if (o.root) TearDown();
        return;
    }
    // A scene load took it with it.
    if (!o.root || !o.video || !o.natives || !o.label || !o.close) {
        // Tearing down first removes the remains when only some of the pieces are gone, so Build
        // never leaves two roots.
        TearDown();
        Build();
    }
    o.video->SetActive(standIn.has_value());
    if (standIn) {
        o.label->SetText(VideoText(*standIn));
        // The close button needs someone to turn touches into presses.
        if (!engine::EventSystem::current()) o.video->AddComponent<engine::EventSystem>();
    }
    ShowPlaceholders(natives);
}

GameObject* SdkStandInOverlay::Root() { return O().root.Get(); }

// Answers null while the video panel is hidden, although the button object may still exist because
// native ads keep the overlay up.
engine::Button* SdkStandInOverlay::CloseButton() {
    GameObject* video = O().video.Get();
    return video && video->activeInHierarchy() ? O().close.Get() : nullptr;
}

engine::Text* SdkStandInOverlay::VideoLabel() {
    GameObject* video = O().video.Get();
    return video && video->activeInHierarchy() ? O().label.Get() : nullptr;
}

RectTransform* SdkStandInOverlay::Placeholder(const std::string& adName) {
    // Uses find, since indexing the map would insert an empty entry for an unknown name.
    auto it = O().placeholders.find(adName);
    return it == O().placeholders.end() ? nullptr : it->second.Get();
}
