#pragma once
// A label rising from a point of the world: an amount with the coin, a crop's level message or
// any short text. It fades in, grows and rises, then fades out and goes back to the game
// controller's pool, about 1.1 s after it started.
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "world/CropData.h"

class PoppingTextGain : public engine::Behaviour {
public:
    // ---- scene data ----
    engine::Ref<engine::Text> TextAmount;
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::CanvasGroup> Group;
    std::shared_ptr<engine::Sprite> CoinPicto;

    void Init(const std::shared_ptr<engine::Sprite>& picto, const std::string& text, const engine::Color& textColor,
              const engine::Vector3& worldSpacePosition, float scale);
    // The coin, black, at 1.4.
    void Init(const std::string& amount, const engine::Vector3& worldSpacePosition);
    void Init(const std::string& amount, const engine::Vector3& worldSpacePosition, const engine::Color& color,
              float scale, bool useCoinPicto);
    // "New!" at the crop's first level in the world, else "LevelUp!", with its outlined icon.
    void Init(const std::shared_ptr<CropData>& data, const engine::Vector3& worldSpacePosition);

    // Font sizes by length: short texts big.
    static int FontSizeFor(const std::string& text);
};
