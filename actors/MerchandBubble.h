#pragma once
// The interface's one speech bubble, floating on screen over whichever character talks: plain
// text, crop icons with prices, or a service character's caption over a row of pictures and
// numbers. Whoever shows it takes it over; a speaker is showing exactly while it is the
// bubble's target, and hides the bubble only while it is.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/HugeNumber.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Text.h"
#include "world/CropData.h"

class CropIcon;

class MerchandBubble : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> StringAndIconRoot;
    std::vector<engine::Ref<CropIcon>> Icons;
    engine::Ref<engine::Transform> IconsRoot;
    engine::Ref<engine::GameObject> StringOnlyRoot;
    engine::Ref<engine::Text> MessageText;
    engine::Ref<engine::GameObject> SpecialPNJRoot;
    engine::Ref<engine::Transform> StuffRoot;
    engine::Ref<engine::Text> SpecialPNJMessageText;
    engine::TemplateRef StuffTextPrefab;
    engine::TemplateRef StuffPictoPrefab;
    std::shared_ptr<engine::Sprite> CoinSprite;
    std::shared_ptr<engine::Sprite> BarnSprite;
    std::shared_ptr<engine::Sprite> TreeSprite;
    std::vector<std::shared_ptr<engine::Sprite>> ResourcesSprites;

    engine::Transform* Target() const { return _target.Get(); }

    void Active(const std::string& text, engine::Transform* target);
    void Active(const std::vector<std::shared_ptr<CropData>>& crops, engine::Transform* target);
    void SpecialPNJInit(const std::string& text, engine::Transform* target);
    // Produce name to count, in the order given.
    void ActivateCowBoyBubble(const std::vector<std::pair<std::string, int>>& cbd, engine::Transform* target);
    void ActivateBarnManBubble(float ratio, engine::Transform* target);
    void ActivateTreeManBubble(const std::string& text, float ratio, engine::Transform* target);
    void ActivateSuperMerchandBubble(const HugeNumber& amount, engine::Transform* target);
    void ActivateSuperMerchandBubble_(const HugeNumber& amount, engine::Transform* target) { _target = target; }
    void ActivateFishermanBubble(const std::string& text, float ratio, engine::Transform* target);
    // ratio x 100 without decimals in the "X%Full" text; 0 for a ratio that is not a number.
    static std::string RatioToPercentageText(float ratio);
    void ClearStuffRoot();
    void Desactive();

protected:
    void LateUpdate() override;

private:
    // Shows one layout and hides the two others.
    void Layout(engine::GameObject* shown);
    void Place();
    void Show();
    void AddText(const std::string& text, const engine::Color* color = nullptr);
    void AddPicto(const std::shared_ptr<engine::Sprite>& sprite);

    engine::Ref<engine::Transform> _target;
};
