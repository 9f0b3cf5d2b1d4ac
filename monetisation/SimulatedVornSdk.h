#pragma once
// The publisher SDK's Java side as a simulation of our own, for the desktop game and for
// tests. It is registered on the Java bridge under the class names the game's bridge opens
// (or, on request, as methods of the current activity) and answers like the phone would:
// queries at once, everything else later, as messages delivered at the start of a frame.
// Profiles in data/sdk/: "stub" (nothing ready, empty answers; tests script it) and "demo"
// (videos ready; a full-screen stand-in of two seconds that the player can close; success).
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/device/JavaBridge.h"
#include "engine/json/Json.h"

class SimulatedVornSdk {
public:
    // Where the SDK's methods are found: the bridge class, only its fallback, or neither
    // (then the game calls them on the activity).
    enum class BridgePath { BridgeClass, FallbackClass, Activity };

    struct PlacementScript {
        std::optional<bool> ready;
        std::optional<int> result;          // adResult of a shown ad
        std::optional<double> showSeconds;  // how long it stays on screen
        bool answer = true;                 // false: its result never comes
    };

    struct Profile {
        std::string name;
        std::string channel;  // neutral ("") unless set
        std::string prjid, appid, lsn, buyUserId;
        bool supportExit = false;
        bool ready = false;          // readiness of placements without a script
        int result = 0;              // adResult of a shown ad
        double showSeconds = 0;      // full-screen ads stay up this long (real time); 0: one frame
        double reloadSeconds = 0;    // after its ad a placement is not ready for this long
        bool sendAdStart = false;    // an AdStart message when an ad comes on screen
        std::set<std::string> interstitials;  // the others are rewarded videos
        std::map<std::string, PlacementScript> placements;
        std::string configAnswer = "0";  // the text of GetGameConfigCallBack
        bool configAnswers = true;
        double configDelaySeconds = 0;
        std::map<std::string, std::string> configValues;
        bool missingConfigIsNull = false;  // a missing key answers Java null instead of ""
        std::map<std::string, std::vector<std::string>> customSwitches;  // answers in turn, the last repeats
        std::map<std::string, std::string> pavlonValues;
        // Draw the full-screen stand-in and the native ads' placeholders over the game
        // (only when frames are drawn; see SdkStandInOverlay).
        bool drawStandIns = false;

        // Unknown keys are ignored; a missing key keeps the default.
        static Profile FromJson(const engine::Json& j, std::string name);
    };

    struct Call {
        std::string method;
        engine::JavaArgs args;
        std::string path;  // "bridge", "fallback" or "activity"
    };
    struct CustomEvent {
        std::string id;
        std::optional<std::string> label;
        std::optional<engine::JavaMap> attributes;
    };
    struct AdState {
        bool shown = false;
        int width = 0, height = 0, x = 0, y = 0;  // the last rectangle of "openYsAd"
        bool native = false;                      // opened over a rectangle ("openYsAd")
    };
    // The full-screen ad on screen.
    struct StandIn {
        std::string adName;
        bool rewarded = false;
        double elapsed = 0;  // seconds of real time on screen
        double length = 0;
    };

    // Loads data/sdk/<name>.json through the resources; an unknown or damaged profile logs an
    // error and installs the stub's defaults. Installing again starts afresh (calls, queues, state).
    static bool Install(const std::string& profileName, BridgePath path = BridgePath::BridgeClass);
    // Why a profile does not install, for the player: none there, or a file that does not read
    // as a profile.
    static std::string ProfileProblem(const std::string& profileName);
    static void Install(Profile profile, BridgePath path = BridgePath::BridgeClass);
    static void Uninstall();
    static bool IsInstalled();

    // The answers, for tests to change at any time.
    static Profile& Settings();
    static PlacementScript& Placement(const std::string& adName);

    // What the game asked.
    static const std::vector<Call>& Calls();
    static int CallCount(std::string_view method, std::optional<std::string> firstArg = {});
    static void ClearCalls();
    static std::vector<CustomEvent> CustomEvents();
    static AdState Ad(const std::string& adName);
    // The native ads on screen now, by name.
    static std::map<std::string, AdState> NativeAdsShown();
    static bool ExitRequested();

    // The full-screen stand-in, for the overlay that draws it and for its close button.
    static std::optional<StandIn> CurrentStandIn();
    static void CloseStandIn();

    // Sends what is due; runs in the frame's message stage just before delivery.
    static void Pump();
};
