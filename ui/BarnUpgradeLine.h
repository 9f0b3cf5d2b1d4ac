#pragma once
// One row of the worker popup: rows 0 to 2 hire and upgrade the barn's workers, row 3 raises
// its capacity. A row is paid in coins, or on its gated steps by a rewarded video; either way
// it then tells the popup which row was bought.
#include <memory>
#include <string>
#include <vector>

#include "core/HugeNumber.h"
#include "core/SubscriberEvent.h"
#include "engine/math/Color.h"
#include "engine/reflect/RecordCodec.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "world/CropData.h"

class BarnUpgradeLine : public engine::Behaviour {
public:
    enum class BehaviourType : int { Regular = 0, AdGate = 1, ThirdWorkerAd = 2 };
    struct ColorPair {
        engine::Color Background = engine::Color::White();
        engine::Color PlayButton = engine::Color::White();
    };
    using UpgradeEvent = SubscriberEvent<int>;

    engine::Ref<engine::Text> Title;
    engine::Ref<engine::Text> CostText;
    engine::Ref<engine::Text> LevelText;
    engine::Ref<engine::Text> ButtonText;
    std::vector<engine::Ref<engine::Text>> CropUpgradeText;
    std::vector<engine::Ref<engine::Image>> CropIcon;
    engine::Ref<engine::Image> UpgradeLineIcon;
    std::vector<std::shared_ptr<CropData>> Crop;
    engine::Ref<engine::Text> MaxedText;
    engine::Ref<engine::Image> Background;
    engine::Ref<engine::Image> PlayIcon;
    engine::Color UnlockColor = engine::Color::White();
    engine::Color UpgradeColor = engine::Color::White();
    engine::Color GrayedButtonColor = engine::Color::Gray();
    ColorPair AdGateColors;
    ColorPair AdGateNoAdColors;
    engine::Color PopupBackgroundColor = engine::Color::White();
    engine::Color PopupLockedBackgroundColor = engine::Color::Gray();
    engine::Color PictoLockedColor = engine::Color::Gray();
    engine::Ref<engine::GameObject> HCGainRoot;
    engine::Ref<engine::Text> HCGainText;
    engine::Ref<engine::Button> UpgradeButton;
    // Set by the popup before it refreshes the row.
    HugeNumber Cost = HugeNumber(1);
    engine::Ref<engine::GameObject> PriceRoot;
    engine::Ref<engine::GameObject> SkinButtonRoot;
    engine::Ref<engine::Button> SkinButton;
    UpgradeEvent OnUpgradeButtonClicked;
    UpgradeEvent OnSkinButtonClicked;

    void Init(int idx, const std::string& title);
    // The price form: coins, the maxed mark, the button while enabled and not maxed.
    void Refresh(const std::string& levelString, int upgradeLvl, bool isMaxed, bool canBeEnabled);
    // The video form: "Free" and the diamonds a video brings.
    void RefreshAdButton(const std::string& levelString, bool isThirdWorkerAd);
    void RefreshAdButtonVisuals();
    void OnButtonClicked();
    void OnSKinButtonClicked();

    int UpgradeIdx() const { return _upgradeIdx; }
    BehaviourType Type() const { return _type; }

    void Awake() override;

private:
    void SetLevelText(const std::string& levelString);
    void Punch();

    int _upgradeIdx = 0;
    BehaviourType _type = BehaviourType::Regular;
};

template <>
struct engine::FieldCodec<BarnUpgradeLine::ColorPair, void> : engine::RecordFieldCodec<BarnUpgradeLine::ColorPair> {
    static const auto& Form() {
        using P = BarnUpgradeLine::ColorPair;
        static const RecordCodec form("ColorPair", "a background and a play-button colour",
                                      RecordField{"Background", &P::Background},
                                      RecordField{"PlayButton", &P::PlayButton});
        return form;
    }
};
