#include <gtest/gtest.h>

#include "engine/device/AndroidSimulation.h"
#include "engine/device/JavaBridge.h"
#include "engine/device/MessageRouter.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class Receiver : public Behaviour, public IMessageReceiver {
public:
    std::vector<std::string> got;
    bool ReceiveMessage(std::string_view receiver, const std::string& text) override {
        // False tells the caller that this component does not handle the message. Only texts for
        // the expected receiver are recorded.
        if (receiver != "VideoCallBack") return false;
        got.push_back(text);
        return true;
    }
};

using DeviceTest = pf::test::EngineTest;

TEST_F(DeviceTest, MissingClassOrMethodLogsAnErrorAndAnswersTheDefault) {
    ScopedLogCapture log;
    // The class does not exist, so the call logs an error and returns a value that As replaces by
    // the given default instead of failing.
    JavaValue v = JavaBridge::CallStatic("com.nowhere.Bridge", "isAdReady", {std::string("x")});
    EXPECT_FALSE(JavaBridge::As<bool>(v, false));
    EXPECT_TRUE(log.Contains("Java class not found: com.nowhere.Bridge", LogLevel::Error));
    // A class with a single static method is enough to tell a working call from one to a method
    // that is missing.
    auto cls = std::make_shared<SimpleJavaClass>();
    cls->Static("getChannel", [](const JavaArgs&) -> JavaValue { return std::string("sucai"); });
    JavaBridge::RegisterClass("com.test.Bridge", cls);
    EXPECT_EQ(JavaBridge::As<std::string>(JavaBridge::CallStatic("com.test.Bridge", "getChannel")), "sucai");
    EXPECT_EQ(JavaBridge::As<std::string>(JavaBridge::CallStatic("com.test.Bridge", "getLsn"), "none"), "none");
    EXPECT_TRUE(log.Contains("Java method not found: com.test.Bridge.getLsn", LogLevel::Error));
    // Classes are registered for the whole process, so this one is taken out again before other
    // tests run.
    JavaBridge::UnregisterClass("com.test.Bridge");
}

TEST_F(DeviceTest, MessagesArriveAtTheStartOfTheNextFrameAtTheNamedObject) {
    auto* r = GameObject::Create("ADManager")->AddComponent<Receiver>();
    MessageRouter::Install();
    MessageRouter::Send("ADManager", "VideoCallBack", "{\"adName\":\"a\"}");
    // Sending only queues the text; the component must not be called in the middle of the current
    // frame.
    EXPECT_TRUE(r->got.empty());
    Step();
    EXPECT_EQ(r->got, (std::vector<std::string>{"{\"adName\":\"a\"}"}));
    ScopedLogCapture log;
    // No object has this name. The warning is looked for after the step, since that is when
    // messages are delivered.
    MessageRouter::Send("Nobody", "VideoCallBack", "x");
    Step();
    EXPECT_TRUE(log.Contains("Message Nobody.VideoCallBack has no receiver object", LogLevel::Warning));
}

TEST_F(DeviceTest, SimulatedPhoneRecordsVibrations) {
    AndroidSimulation::Install(30);
    // Follows the path Android code takes: the current activity comes from a static field, and the
    // vibrator is one of its system services.
    auto activity = JavaBridge::As<std::shared_ptr<JavaObject>>(
        JavaBridge::GetStatic(AndroidSimulation::kPlayerClass, "currentActivity"));
    auto vibrator = JavaBridge::As<std::shared_ptr<JavaObject>>(
        JavaBridge::Call(activity, "getSystemService", {std::string("vibrator")}));
    ASSERT_TRUE(vibrator);
    // The C++ types matter, as Java's method takes a long and an int. The 64-bit argument is
    // recorded as 13L and the 32-bit one as 50.
    auto effect = JavaBridge::CallStatic(AndroidSimulation::kVibrationEffectClass, "createOneShot",
                                         {std::int64_t{13}, std::int32_t{50}});
    JavaBridge::Call(vibrator, "vibrate", {effect});
    EXPECT_EQ(AndroidSimulation::Calls(),
              (std::vector<std::string>{"createOneShot(13L,50)", "vibrate(VibrationEffect)"}));
    EXPECT_EQ(JavaBridge::As<std::int32_t>(JavaBridge::GetStatic(AndroidSimulation::kBuildVersionClass, "SDK_INT")), 30);
    // VibrationEffect exists in Android from API level 26 on. Installing level 23 afterwards
    // therefore has to remove the class that level 30 had registered.
    AndroidSimulation::Install(23);
    EXPECT_FALSE(JavaBridge::HasClass(AndroidSimulation::kVibrationEffectClass));
}

}  // namespace
