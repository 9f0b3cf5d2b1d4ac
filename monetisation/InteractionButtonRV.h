#pragma once
// The tool bar's video button: a gold action (more super-farmer time on a field, a tree grown
// at once) or a service character's service, paid by a rewarded video. So far it keeps what
// it was set up for; the video, the free offers and the counting come with the services.
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Sprite.h"
#include "ui/InteractionButtonBase.h"

class Tree;

class InteractionButtonRV : public InteractionButtonBase {
public:
    enum class Offer { None, GoldenTool, TreeGrowth, Service };

    // The golden-tool offer for a field tool.
    void Init(int toolIndex) {
        _offer = Offer::GoldenTool;
        _toolIndex = toolIndex;
        _onClick = nullptr;
    }
    // The tree-growth offer.
    void Init(Tree& tree) {
        _offer = Offer::TreeGrowth;
        _onClick = nullptr;
    }
    // A service (or another chance at a fish): its picture, what a watched video runs and the
    // video's placement.
    void Init(const std::shared_ptr<engine::Sprite>& icon, std::function<void()> onClick, const std::string& placement) {
        _offer = Offer::Service;
        _onClick = std::move(onClick);
        _placement = placement;
        if (engine::Image* image = ToolImage.Get()) image->Sprite = icon;
    }

    Offer CurrentOffer() const { return _offer; }
    int ToolIndex() const { return _toolIndex; }
    const std::string& Placement() const { return _placement; }

private:
    Offer _offer = Offer::None;
    int _toolIndex = -1;
    std::function<void()> _onClick;
    std::string _placement;
};
