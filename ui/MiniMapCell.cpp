/*
 * Dresses a map cell from its parcel once, then recolours its ground each frame while it blinks.
 * Register picks icon and colour, hands the cell to MiniMapController::AddCell, and fills the buy
 * images of the section that holds its merchant. Update works from the GroundColor that Register
 * settled on, so the blink returns to the right colour.
 */
#include "ui/MiniMapCell.h"

#include <cmath>

#include "actors/AnimalController.h"
#include "actors/Merchand.h"
#include "engine/loop/Time.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/res/Resources.h"
#include "engine/scene/Transform.h"
#include "ui/MiniMapController.h"
#include "ui/MiniMapSection.h"
#include "world/Barn.h"
#include "world/Field.h"
#include "world/Parcel.h"
#include "world/Tree.h"

namespace {
// Returns null for a missing crop or an empty icon path, which Register turns into a hidden icon.
std::shared_ptr<engine::Sprite> Icon(const std::shared_ptr<CropData>& crop) {
    return crop && !crop->Icon.empty() ? engine::Resources::Load<engine::Sprite>(crop->Icon) : nullptr;
}
}  // namespace

void MiniMapCell::SetGround(const engine::Color& color) {
    GroundColor = color;
    if (engine::Renderer* r = BGRenderer.Get()) {
        // The block is read, changed and set back, so its other properties stay.
        engine::MaterialPropertyBlock block = r->PropertyBlock();
        block.SetColor("_Color", color);
        r->SetPropertyBlock(block);
    }
}

void MiniMapCell::Register() {
    if (_registered) return;
    _registered = true;
    ::Parcel* parcel = Parcel.Get();
    engine::SpriteRenderer* icon = IconSprite.Get();
    auto showIcon = [icon](const std::shared_ptr<engine::Sprite>& sprite) {
        if (!icon) return;
        icon->Sprite = sprite;
        icon->gameObject()->SetActive(sprite != nullptr);
    };
    SetGround(GroundColor);
    // The first match wins, so a dock that also has a merchant shows the boat. Branches that set
    // no ground keep the GroundColor laid down above.
    if (parcel) {
        if (parcel->IsBridge) {
            showIcon(nullptr);
            SetGround(engine::Color(1, 0.82f, 0.12f, 1));
        } else if (parcel->IsDock) {
            showIcon(BoatSprite);
            if (engine::Renderer* r = BGRenderer.Get()) r->SetEnabled(false);
            if (engine::GameObject* border = BorderQuad.Get()) border->SetActive(false);
        } else if (parcel->Barn) {
            showIcon(BarnSprite);
        } else if (::Field* field = parcel->Field.Get()) {
            showIcon(Icon(field->Crop));
            SetGround(engine::Color(0.7f, 0.5f, 0.25f, 1));
        } else if (AnimalController* animal = parcel->Animal.Get(); animal && animal->Loot) {
            showIcon(Icon(animal->Loot));
        } else if (::Tree* tree = parcel->Tree.Get()) {
            showIcon(Icon(tree->Data));
        } else if (parcel->Merchant) {
            showIcon(CoinSprite);
        } else if (parcel->Fisheman) {
            showIcon(FishermanSprite);
            SetGround(engine::Color(0, 0.7f, 1, 1));
        } else {
            showIcon(nullptr);
        }
    }
    if (MiniMapController* map = MiniMapController::Instance()) map->AddCell(*this);
    // This must follow AddCell, which records the merchant parcel that the sections are compared
    // with here.
    if (parcel && parcel->Merchant)
        if (MiniMapController* map = MiniMapController::Instance())
            for (const auto& s : map->Sections)
                if (MiniMapSection* section = s.Get(); section && section->MerchantParcel() == parcel) {
                    const auto& crops = parcel->Merchant->Crops;
                    for (size_t i = 0; i < section->BuysImages.size() && i < crops.size(); ++i)
                        if (engine::Image* image = section->BuysImages[i].Get()) image->Sprite = Icon(crops[i]);
                }
    // Hiding comes last: a locked parcel's cell has already joined its section, which therefore
    // knows its dock and merchant before they unlock.
    gameObject()->SetActive(parcel && !parcel->IsLocked);
}

void MiniMapCell::Update() {
    ::Parcel* parcel = Parcel.Get();
    bool blinks = false;
    if (parcel) {
        if (Merchand* merchant = parcel->Merchant.Get()) blinks = merchant->CanSellToThisMerchand();
        else if (::Barn* barn = parcel->Barn.Get()) blinks = barn->GetActualFullnessRatio() > 0.99f;
    }
    // The frame after a blink ends still passes, to put GroundColor back; later idle frames stop
    // here.
    if (!blinks && !_blinks) return;
    _blinks = blinks;
    engine::Renderer* r = BGRenderer.Get();
    if (!r) return;
    // Maps the sine from -1..1 to 0..1: -1 gives GroundColor, 0 the halfway mix, 1 BlinkColor.
    const float t = (std::sin(5 * engine::Time::Now()) + 1) / 2;
    engine::MaterialPropertyBlock block = r->PropertyBlock();
    block.SetColor("_Color", blinks ? engine::Color::Lerp(GroundColor, BlinkColor, t) : GroundColor);
    r->SetPropertyBlock(block);
}
