#pragma once
// Where design and attribution events are reported. Nothing is sent on: a design event is only
// written to the log (at debug level), and attribution events are dropped.
#include <map>
#include <string>

#include "engine/log/Log.h"
#include "engine/scene/Component.h"

class AnalyticsManager : public engine::Behaviour {
public:
    static AnalyticsManager* Instance() { return _instance; }

    // Static, so that a report needs no manager in the scene.
    static void TrackDesignEvent(const std::string& eventName, float eventValue = 0) {
        engine::Log::Debugf("Design event {} {}", eventName, eventValue);
    }
    static void TrackAttributionEvent(const std::string& eventName, const std::map<std::string, std::string>& arguments = {}) {}

    void Awake() override { _instance = this; }
    void OnDestroy() override {
        if (_instance == this) _instance = nullptr;
    }

private:
    static inline AnalyticsManager* _instance = nullptr;
};
