/*
 * Places a label over a world position and plays its short life. Three Init overloads only choose
 * picture, text, colour and scale for the first one, which fills the widgets, sets the starting
 * values and starts the tweens. When the rise ends it starts the fade-out, and when that ends the
 * object is dropped into the game controller's GainPool.
 */
#include "ui/PoppingTextGain.h"

#include "core/GameController.h"
#include "engine/render/Camera.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"
#include "ui/localization/LocalizationManager.h"
#include "world/WorldController.h"

namespace {
// Characters, not bytes: a Chinese message counts one a character.
size_t Characters(const std::string& s) {
    size_t n = 0;
    // In UTF-8 the bytes after a character's first one have the form 10xxxxxx, which the mask
    // turns into 0x80. Skipping them counts a three-byte character as 1.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
// Without a localization manager the key itself is the text.
std::string Localized(const char* key) {
    LocalizationManager* loc = LocalizationManager::Instance();
    return loc ? loc->Localize(key) : key;
}
}  // namespace

// Ten characters still get the big size: "LevelUp!" has 8 and gets 60, while a text of 11 gets 40.
int PoppingTextGain::FontSizeFor(const std::string& text) { return Characters(text) <= 10 ? 60 : 40; }

void PoppingTextGain::Init(const std::shared_ptr<engine::Sprite>& picto, const std::string& text,
                           const engine::Color& textColor, const engine::Vector3& worldSpacePosition, float scale) {
    if (engine::Text* t = TextAmount.Get()) {
        t->SetText(text);
        t->Color = textColor;
        t->FontSize = FontSizeFor(text);
    }
    if (engine::Image* icon = Icon.Get()) {
        icon->gameObject()->SetActive(picto != nullptr);
        icon->Sprite = picto;
    }
    GameController* game = GameController::Instance();
    engine::Camera* camera = game ? game->GameCamera.Get() : nullptr;
    engine::Vector3 at = camera ? camera->WorldToScreenPoint(worldSpacePosition) : worldSpacePosition;
    // Keeps the label in the plane z = 0, whatever depth the projected point or the world position
    // carries.
    at.z = 0;
    transform()->SetPosition(at);

    engine::GameObject* go = gameObject();
    engine::RectTransform* rt = engine::RectTransform::Of(gameObject());
    // A label from the pool still has the alpha and scale its last run ended with, so both are set
    // back before their tweens start.
    if (engine::CanvasGroup* group = Group.Get()) {
        group->Alpha = 0;
        engine::UiTweens::Fade(group, 1, 0.15f).SetLink(go);
    }
    // Starts at 70 percent of the final size: a scale of 1.4 begins at 0.98 and grows to 1.4.
    transform()->SetLocalScale(engine::Vector3::One() * (0.7f * scale));
    engine::TransformTweens::Scale(transform(), scale, 0.4f).SetLink(go);
    if (!rt) return;
    engine::Ref<PoppingTextGain> self(this);
    // The target is 170 above the current anchored position, so the label must already have been
    // placed by SetPosition above.
    engine::UiTweens::AnchorPosY(rt, rt->AnchoredPosition().y + 170, 0.4f)
        .SetEase(engine::Ease::OutQuint)
        .SetLink(go)
        .OnComplete([self] {
            PoppingTextGain* label = self.Get();
            if (!label) return;
            engine::CanvasGroup* group = label->Group.Get();
            // Reached in two ways, after the fade or at once when there is no group to fade. It
            // looks the label up again, since it may be gone by then.
            auto back = [self] {
                if (PoppingTextGain* l = self.Get())
                    if (GameController* g = GameController::Instance(); g && g->GainPool)
                        g->GainPool->Drop(engine::Ref<engine::GameObject>(l->gameObject()));
            };
            if (!group) {
                back();
                return;
            }
            // The rise of 0.4 s, this delay of 0.4 s and the fade of 0.3 s add up to the label's
            // 1.1 s.
            engine::UiTweens::Fade(group, 0, 0.3f).SetDelay(0.4f).SetLink(label->gameObject()).OnComplete(back);
        });
}

void PoppingTextGain::Init(const std::string& amount, const engine::Vector3& worldSpacePosition) {
    Init(CoinPicto, amount, engine::Color::Black(), worldSpacePosition, 1.4f);
}

void PoppingTextGain::Init(const std::string& amount, const engine::Vector3& worldSpacePosition,
                           const engine::Color& color, float scale, bool useCoinPicto) {
    Init(useCoinPicto ? CoinPicto : nullptr, amount, color, worldSpacePosition, scale);
}

void PoppingTextGain::Init(const std::shared_ptr<CropData>& data, const engine::Vector3& worldSpacePosition) {
    WorldController* worlds = WorldController::Instance();
    // Without a world or a crop the level counts as 0, and since only 1 gives "New!", the text is
    // then "LevelUp!".
    const int level = worlds && data ? worlds->GetCropLevel(*data) : 0;
    auto icon = data && !data->OutlinedIcon.empty() ? engine::Resources::Load<engine::Sprite>(data->OutlinedIcon)
                                                    : nullptr;
    Init(icon, Localized(level == 1 ? "New!" : "LevelUp!"), engine::Color::Black(), worldSpacePosition, 1.4f);
}
