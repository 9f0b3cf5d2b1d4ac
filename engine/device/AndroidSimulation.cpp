/*
 * Registers simulated Java classes and objects with JavaBridge, so code that reaches the vibrator
 * through the bridge can run without Android. The activity hands out the vibrator, and the
 * vibrator and effect methods append their calls as text to one shared state. Install builds all
 * of this and has to run before there is an activity to ask.
 */
#include "engine/device/AndroidSimulation.h"

namespace engine {

namespace {
struct Sim {
    int api = 30;
    std::vector<std::string> calls;
    std::shared_ptr<SimpleJavaObject> activity;
    std::shared_ptr<SimpleJavaObject> vibrator;
};
Sim& S() {
    static Sim s;
    return s;
}

// Joins the arguments with commas. An object shows its class name, so passing an Effect to vibrate
// is recorded as "vibrate(VibrationEffect)"; a null object goes to JavaValueText instead.
std::string ArgsText(const JavaArgs& args) {
    std::string s;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) s += ",";
        if (auto* o = std::get_if<std::shared_ptr<JavaObject>>(&args[i]); o && *o) s += (*o)->ClassName();
        else s += JavaValueText(args[i]);
    }
    return s;
}

// A vibration effect as the vibrator receives it.
class Effect : public JavaObject {
public:
    explicit Effect(std::string description) : _description(std::move(description)) {}
    const std::string& ClassName() const override { return _description; }
    JavaValue Call(std::string_view, const JavaArgs&, bool& handled) override {
        handled = false;
        return {};
    }

private:
    std::string _description;
};
}  // namespace

void AndroidSimulation::Install(int apiLevel) {
    auto& s = S();
    s.api = apiLevel;
    s.calls.clear();

    s.vibrator = std::make_shared<SimpleJavaObject>("android.os.Vibrator");
    // The name is captured by value because the handler runs long after this call has returned.
    auto record = [](std::string name) {
        return [name](const JavaArgs& a) -> JavaValue {
            S().calls.push_back(name + "(" + ArgsText(a) + ")");
            return {};
        };
    };
    s.vibrator->Method_("vibrate", record("vibrate"))
        .Method_("cancel", record("cancel"))
        .Method_("hasVibrator", [](const JavaArgs&) -> JavaValue {
            S().calls.push_back("hasVibrator()");
            return true;
        })
        .Method_("hasAmplitudeControl", [](const JavaArgs&) -> JavaValue {
            S().calls.push_back("hasAmplitudeControl()");
            // Read when called, from the shared state: level 26 gives true, 25 gives false.
            return S().api >= 26;
        });

    s.activity = std::make_shared<SimpleJavaObject>("android.app.Activity");
    s.activity->Method_("getSystemService", [](const JavaArgs& a) -> JavaValue {
        // A call without arguments is compared as an empty value, so a[0] is not read out of
        // range.
        if (JavaBridge::As<std::string>(a.empty() ? JavaValue{} : a[0]) == "vibrator")
            return std::static_pointer_cast<JavaObject>(S().vibrator);
        return {};
    });

    auto player = std::make_shared<SimpleJavaClass>();
    player->Field("currentActivity", std::static_pointer_cast<JavaObject>(s.activity));
    JavaBridge::RegisterClass(kPlayerClass, player);

    auto version = std::make_shared<SimpleJavaClass>();
    version->Field("SDK_INT", static_cast<std::int32_t>(apiLevel));
    JavaBridge::RegisterClass(kBuildVersionClass, version);

    auto effects = std::make_shared<SimpleJavaClass>();
    effects->Field("DEFAULT_AMPLITUDE", static_cast<std::int32_t>(kDefaultAmplitude));
    for (const char* name : {"createOneShot", "createWaveform"}) {
        std::string n = name;
        effects->Static(n, [n](const JavaArgs& a) -> JavaValue {
            std::string d = n + "(" + ArgsText(a) + ")";
            S().calls.push_back(d);
            return std::static_pointer_cast<JavaObject>(std::make_shared<Effect>("VibrationEffect"));
        });
    }
    // Unregistering matters after an earlier install: going from level 30 to 25 would otherwise
    // leave the effect class registered.
    if (apiLevel >= 26) JavaBridge::RegisterClass(kVibrationEffectClass, effects);
    else JavaBridge::UnregisterClass(kVibrationEffectClass);
}

// Reinstalls everything, so the recorded calls are cleared and the activity and vibrator are new
// objects.
void AndroidSimulation::SetApiLevel(int apiLevel) { Install(apiLevel); }
int AndroidSimulation::ApiLevel() { return S().api; }
// Refers to the live list, which grows with later calls and is emptied by ClearCalls and Install.
const std::vector<std::string>& AndroidSimulation::Calls() { return S().calls; }
void AndroidSimulation::ClearCalls() { S().calls.clear(); }
std::shared_ptr<JavaObject> AndroidSimulation::CurrentActivity() { return S().activity; }

}  // namespace engine
