// The configuration loader: the text form, a signed configuration fetched and applied, and
// every configuration that is refused leaving the cached one to apply. Then the game itself:
// the first scene fetches and applies the configuration its settings name.
#include <gtest/gtest.h>
#include <sodium.h>

#include <chrono>
#include <functional>
#include <filesystem>
#include <thread>

#include "core/GameController.h"
#include "core/GameManagerBase.h"
#include "engine/json/File.h"
#include "engine/net/Http.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "monetisation/SimulatedVornSdk.h"
#include "core/ScriptTypes.h"
#include "script/config/ConfigLoader.h"
#include "script/config/SignedConfig.h"
#include "script/config/TavrinConfigMapper.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/script/config/ConfigTestSupport.h"
#include "tests/script/interpreter/TestTypes.h"
#include "tests/support/farm/FarmTest.h"

namespace pf::test {
namespace {

// The settings' holder, without a game behind it.
class TestManager : public GameManagerBase {
public:
    // The stub has no save to give, so what these tests use of it is the settings inherited from
    // GameManagerBase: ConfigUrl and ConfigPublicKey.
    std::shared_ptr<GenericSaveBase> GetSave() override { return nullptr; }
    std::shared_ptr<GameSpecificSave> CreateNewGameSave() override { return nullptr; }
    void LoadSave() override {}
    void SaveGame() override {}
};

// Covers the three kinds of line a set can hold: a member assignment, a named script body and a
// run line. Count goes to 5, and Ticker, once run, hooks a function that adds 1 to ticks on each
// Update of TestBarn.
const char* kServed =
    "config Main:\n"
    "  TestBarn.TestComponent.Count = 5\n"
    "  <Script Ticker>\n"
    "    var ticks = 0;\n"
    "    function tick = (GameObject g) => {\n"
    "      ticks = ticks + 1;\n"
    "    };\n"
    "\n"
    "    ScriptHook.SetHook(@TestBarn, \"Update\", tick);\n"
    "  run Ticker\n";
// Sets Count to 1 where kServed sets 5, so the value of Count after a run tells which of the two
// was applied.
const char* kCached = "config Cached:\n  TestBarn.TestComponent.Count = 1\n";

// Steps frames, delivering HTTP answers as the game's loop does, until the loader is done.
bool WaitFor(ConfigLoader* loader, const std::function<void()>& step) {
    // The ten seconds bound a loader that never finishes: the loop then ends with IsDone still
    // false, and the caller's ASSERT_TRUE fails instead of the run hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!loader->IsDone() && std::chrono::steady_clock::now() < deadline) {
        step();
        engine::Http::DeliverCompleted();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return loader->IsDone();
}

class ConfigLoaderTest : public ConfigTest {
protected:
    bool WaitFor(ConfigLoader* loader) {
        // The qualified name is needed: inside the class, WaitFor finds this one-argument member
        // first and hides the function of the namespace.
        return pf::test::WaitFor(loader, [this] { Step(); });
    }
    void SetUp() override {
        ConfigTest::SetUp();
        manager = engine::GameObject::Create("Manager")->AddComponent<TestManager>();
        // The test key is in place before any loader starts. A test that needs another key
        // overwrites it before StartLoader.
        manager->ConfigPublicKey = TestPublicKey();
        barn = engine::GameObject::Create("TestBarn");
        counter = barn->AddComponent<::Test::TestComponent>();
    }
    ConfigLoader* StartLoader() {
        auto* go = engine::GameObject::Create("RemoteConfig");
        // The mapper shares the loader's object, the same arrangement the last test finds on
        // RemoteConfig in the Main scene.
        go->AddComponent<TavrinConfigMapper>();
        return go->AddComponent<ConfigLoader>();
    }
    // One path serves both ways: a test writes it to prepare a cache before the loader starts, and
    // reads it back to see whether the loader replaced it.
    std::string CacheFile() { return (TempDir() / "config.txt").string(); }

    TestManager* manager = nullptr;
    engine::GameObject* barn = nullptr;
    ::Test::TestComponent* counter = nullptr;
};

TEST_F(ConfigLoaderTest, TheTextFormReadsSetsPanelsAndScriptBodies) {
    auto doc = ConfigLoader::Parse(std::string(kServed) +
                                   "panel B:\n"
                                   "  config Inner:\n"
                                   "    <Script>\n"
                                   "      TestBarn.TestComponent.Count = TestBarn.TestComponent.Count * 10;\n"
                                   "stray = 1\n");
    // The dump lists a script by its header without its body. The unindented "stray = 1" belongs
    // to no set and is absent.
    EXPECT_EQ(doc.Dump(),
              "config Main:\n"
              "  TestBarn.TestComponent.Count = 5\n"
              "  <Script Ticker>\n"
              "  run Ticker\n"
              "panel B:\n"
              "  config Inner:\n"
              "    <Script>\n");
    engine::ScopedLogCapture log;
    doc.Apply();
    // Follows the document's order: Main sets Count to 5, then the script of Inner under panel B
    // multiplies it, 5 * 10 = 50. Run the other way round, the result would be 5.
    EXPECT_EQ(counter->Count, 50);
    Step(2);
    EXPECT_EQ(Text("ticks"), "2");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(ConfigLoaderTest, ASignedConfigurationIsFetchedAppliedAndCached) {
    // The server's handler captures this string by reference, so it is declared first and outlives
    // the server.
    const std::string document = SignedWithTestKey(kServed);
    nettest::LoopbackServer server([&](const std::string&) { return nettest::Answer("200 OK", "", document); });
    manager->ConfigUrl = server.Url("/config.txt");
    ConfigLoader* loader = StartLoader();
    ASSERT_TRUE(WaitFor(loader));
    EXPECT_EQ(counter->Count, 5);
    // WaitFor stops stepping as soon as the loader is done, and the expected 3 leaves no room for
    // a tick counted before these three frames.
    Step(3);
    EXPECT_EQ(Text("ticks"), "3");
    // The cache keeps the whole signed document, signature line included, which lets a later start
    // verify it again.
    EXPECT_EQ(engine::ReadTextFile(CacheFile()).value_or(""), document);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].rfind("GET /config.txt ", 0), 0u);
}

TEST_F(ConfigLoaderTest, ARefusedOrMissingConfigurationLeavesTheCachedOne) {
    std::string tampered = SignedWithTestKey(kServed);
    // Both texts are nine characters long, so only the digit changes while the signature still
    // belongs to the text with 5.
    tampered.replace(tampered.find("Count = 5"), 9, "Count = 6");
    unsigned char otherPk[crypto_sign_PUBLICKEYBYTES], otherSk[crypto_sign_SECRETKEYBYTES];
    // sodium_init gives 0 the first time, 1 when the library is already initialised and -1 on
    // failure, hence the comparison with 0 rather than equality.
    ASSERT_GE(sodium_init(), 0);
    crypto_sign_keypair(otherPk, otherSk);
    enum class Serve { Tampered, Unsigned, OtherKey, Unreachable, NoAddress };
    struct Case {
        Serve serve;
        bool goodCache;
        int count;
        const char* told;
    } cases[] = {
        {Serve::Tampered, true, 1, "refused: its signature does not verify"},
        {Serve::Unsigned, true, 1, "refused: it is not signed"},
        // Another key set: the cache (signed with the test key) is refused as well.
        {Serve::OtherKey, true, 0, "refused: its signature does not verify"},
        {Serve::Unreachable, true, 1, "could not be fetched"},
        {Serve::NoAddress, true, 1, nullptr},
        {Serve::NoAddress, false, 0, "The configuration from the cache is refused"},
    };
    for (const Case& c : cases) {
        // Back to 0 on each round, so an expected count of 0 means that neither the served
        // document nor the cache was applied.
        counter->Count = 0;
        // The bad cache carries a one-byte signature, "00", where Ed25519 needs 64 bytes.
        const std::string cached = c.goodCache ? SignedWithTestKey(kCached) : "ed25519 00\n" + std::string(kCached);
        ASSERT_TRUE(engine::WriteFileAtomic(CacheFile(), cached));
        // For Unreachable and NoAddress the body is only a filler, since the address set below
        // does not lead to this server.
        std::string body = c.serve == Serve::Unsigned ? std::string(kServed) : tampered;
        manager->ConfigPublicKey = TestPublicKey();
        if (c.serve == Serve::OtherKey) {
            body = SignedWithTestKey(kServed);
            // The served document is genuine here, but the manager now expects another key, so the
            // document and the cache both fail and Count stays 0.
            manager->ConfigPublicKey = SignedConfig::ToHex(otherPk, sizeof(otherPk));
        }
        nettest::LoopbackServer server([&](const std::string&) { return nettest::Answer("200 OK", "", body); });
        nettest::ClosedPort closed;
        manager->ConfigUrl = c.serve == Serve::NoAddress     ? ""
                             : c.serve == Serve::Unreachable ? "http://127.0.0.1:" + std::to_string(closed.Port()) + "/"
                                                             : server.Url("/config.txt");
        // Opened before the loader is created, so that messages from its very start are captured
        // too.
        engine::ScopedLogCapture log;
        ConfigLoader* loader = StartLoader();
        ASSERT_TRUE(WaitFor(loader));
        EXPECT_EQ(counter->Count, c.count) << static_cast<int>(c.serve);
        // The file must be byte for byte what was written above: a refused download does not
        // replace it, and a refused cache is left where it is.
        EXPECT_EQ(engine::ReadTextFile(CacheFile()).value_or(""), cached) << static_cast<int>(c.serve);
        if (c.told) {
            EXPECT_TRUE(log.Contains(c.told, engine::LogLevel::Warning)) << static_cast<int>(c.serve);
        }
        EXPECT_TRUE(log.Contains("Applying Tavrin Config"));  // the mapper runs after, in every case
        // Removes this round's RemoteConfig at once, before the next round creates its own. The
        // manager, barn and counter are shared by all rounds.
        engine::Object::DestroyImmediate(loader->gameObject());
    }
}

// The game as it starts: the first scene's loader fetches what the settings name.
class RunningGameConfigTest : public FarmTest {};

TEST_F(RunningGameConfigTest, TheFirstSceneAppliesTheServedConfigurationAtStart) {
    ASSERT_TRUE(SimulatedVornSdk::Install("demo"));
    RegisterScriptGameTypes();
    const std::string document = SignedWithTestKey(
        "config Prices:\n"
        "  GameController.Instance.BikeRentalPrice = 7\n"
        "  <Script>\n"
        "    var frames = 0;\n"
        "    ScriptHook.SetHook(@Player, \"Update\", (GameObject g) => { frames = frames + 1; });\n");
    nettest::LoopbackServer server([&](const std::string&) { return nettest::Answer("200 OK", "", document); });
    auto& scenes = engine::SceneManager::Instance();
    scenes.SetBuildScenes({"Main"});
    ASSERT_TRUE(scenes.LoadSceneNow("Main"));
    GameController* game = GameController::Instance();
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->ConfigUrl.empty());  // the shipped settings ask no one
    // The address and key are set after the scene has loaded but before its first frame. This
    // works only while the loader reads them no earlier than its first step.
    game->ConfigUrl = server.Url("/config.txt");
    game->ConfigPublicKey = TestPublicKey();
    engine::GameObject* remote = scenes.Find("RemoteConfig");
    ASSERT_TRUE(remote);
    auto* loader = remote->GetComponent<ConfigLoader>();
    ASSERT_TRUE(loader && remote->GetComponent<TavrinConfigMapper>());

    ASSERT_TRUE(WaitFor(loader, [this] { Step(); }));
    EXPECT_EQ(game->BikeRentalPrice, 7);
    Step(4);
    // Text is a public static that reads the global script context, so it can be called from this
    // fixture, which does not derive from ConfigTest.
    EXPECT_EQ(ConfigTest::Text("frames"), "4");
}

}  // namespace
}  // namespace pf::test
