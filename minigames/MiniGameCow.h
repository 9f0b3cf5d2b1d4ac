/*
 * Keeps the state of a game that advances in the per-frame Update and LateUpdate overrides. Other
 * code can read the current udder, the squeeze ratio, the bucket change and the squirt count
 * through const getters, but the fields behind them are private, so changes to that progress have
 * to go through the class's own methods.
 */
#pragma once
// The cow's game: the player milks the four udders one after the other by dragging a finger
// down the screen, two squirts an udder, each filling the bucket under it. Finished after the
// last udder; the close button ends it unfinished.
#include <array>
#include <limits>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "minigames/MiniGame.h"
#include "minigames/Udder.h"

class AnimalController;

class MiniGameCow : public MiniGame {
public:
    float MilkingSpeed = 0.01f;
    int UddersToBeMilked = 4;
    engine::Ref<engine::ParticleSystem> MilkJet;
    engine::Ref<engine::Transform> LightRoot;
    engine::Ref<engine::Transform> UdderRoot;
    engine::Ref<engine::Transform> CameraFocus;
    engine::Ref<engine::Transform> BodyRoot;
    std::vector<engine::Ref<engine::GameObject>> MilkBuckets;
    std::vector<engine::Ref<engine::Transform>> MilkRoots;
    std::vector<engine::Ref<::Udder>> Udders;
    int nbSquishPerUdder = 2;

    std::string MiniGameSentence() const override;
    float Progress() const override;
    void StartMiniGame(IMiniGameObject* owner, bool activeHUD) override;
    void EndMiniGame() override;
    void Bounce(float intensity, int excludeIndex);
    void ChangeMilkBucket();
    void RefreshCameraAngle();
    void Moo();
    void RefreshUdders(float ratio);
    void ReleaseUdders();
    void RefreshCurrentMilkBucket(float ratio);
    void SquirtSound();
    void ManageTuto();

    int CurrentUdder() const { return _currentUdder; }
    float SqueezeRatio() const { return _squeezeRatio; }
    bool ChangingBucket() const { return _changingBucket; }
    // Reads _progressCounter and not _squirtCounter, which is a separate private count without a
    // getter.
    int SquirtCount() const { return _progressCounter; }

protected:
    void Update() override;
    void LateUpdate() override;

private:
    int UdderCount();
    ::Udder* UdderAt(int index);
    void NextUdder();

    // Has four entries, so an index into it must stay within 0 to 3 whatever value
    // UddersToBeMilked is given.
    static constexpr std::array<float, 4> _udderCamAngle{-75, -120, -235, -290};
    engine::Ref<AnimalController> _animal;
    int _udderCount = 0;
    int _progressCounter = 0;
    bool _petsWereShown = true;
    engine::Tween _mooTween;
    int _currentUdder = 0;
    float _squeezeRatio = 0;
    bool _changingBucket = false;
    int _squirtCounter = 0;
    // Starts at the largest float, so a first real pointer height compares as lower than it.
    float _lastPointerHeight = std::numeric_limits<float>::max();
    bool _hasSquirted = false;
    // Uses lowest() because min() of a float is a tiny positive number; with lowest() the last
    // action lies far in the past from the start.
    float _lastActionTime = std::numeric_limits<float>::lowest();
};
