/*
 * Overrides four sound hooks with empty bodies, so calls through the base class stay silent.
 */
#pragma once
// Workers work silently.
#include "core/HumanSoundController.h"

class WorkerSoundController : public HumanSoundController {
public:
    void FootStep() override {}
    void Swing() override {}
    void Seeding() override {}
    void StartFishing() override {}
};
