// The ad-related buttons: the older layer's ad button and loading button, and the map's
// video button.
#include <gtest/gtest.h>

#include <set>

#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventTrigger.h"
#include "monetisation/MonetisationTypes.h"
#include "monetisation/AdButton.h"
#include "monetisation/AdsManager.h"
#include "monetisation/RVLoadingButton.h"
#include "monetisation/VideoButton.h"
#include "ui/MiniMapVideoManager.h"
#include "ui/VideoView.h"
#include "tests/monetisation/MonetisationTest.h"
#include "tests/ui/buttons/ButtonTestSupport.h"

using engine::Color;
using engine::ScopedLogCapture;

namespace pf::test {
namespace {

// AddAds is a separate step because the presence of the older ad layer changes how an ad button
// behaves, and the tests run both with and without it.
class AdButtonsTest : public WithButtons<MonetisationTest> {
protected:
    AdsManager* AddAds() { return engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>(); }

    // An ad button at the canvas centre with its badge.
    AdButton* MakeAdButton(bool overrideColors = false) {
        auto& scenes = engine::SceneManager::Instance();
        scenes.BeginBatch();
        engine::Image* background = Panel("AdButton", Canvas, {0, 0});
        Badge = Panel("AdImage", background->transform(), {120, 40}, {40, 40});
        // The badge is no pointer target, so it cannot take a press meant for the button under it.
        Badge->RaycastTarget = false;
        auto* button = background->gameObject()->AddComponent<AdButton>();
        button->ButtonImage = background;
        button->AdImage = Badge;
        // Both states and both overrides get different colours, so the colour on the image tells
        // which of the four was used.
        button->ActiveColor = Color(0, 1, 0, 1);
        button->UnactiveColor = Color(0.3f, 0.3f, 0.3f, 1);
        button->OverrideDefaultColor = overrideColors;
        button->OverridenColor = Color(1, 0, 0, 1);
        button->OverrideDefaultUnactiveColor = overrideColors;
        button->OverridenUnactiveColor = Color(0, 0, 1, 1);
        scenes.EndBatch();
        Step();
        return button;
    }

    engine::Image* Badge = nullptr;
};

TEST_F(AdButtonsTest, WithoutAnAdIdTheAdButtonIsAPlainButton) {
    AddAds();
    CountingGameManager* game = AddGameManager();
    AdButton* button = MakeAdButton(true);
    // The empty second argument means no ad. The ad layer is present, so it is the missing id that
    // hides the badge, keeps the button clickable and turns a tap into OnButtonClicked with one
    // save.
    button->Init("Collect", "");
    int clicks = 0, adRequests = 0;
    button->OnButtonClicked.Subscribe(nullptr, [&] { ++clicks; });
    button->OnAdTriggered.Subscribe(nullptr, [&] { ++adRequests; });
    Step();
    EXPECT_FALSE(Badge->gameObject()->activeSelf());
    EXPECT_TRUE(button->IsClickable());
    EXPECT_EQ(button->ButtonImage->Color, Color(1, 0, 0, 1));  // the overriding colour

    Tap(ScreenCentre(button));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(game->Saves, 1);
    EXPECT_EQ(adRequests, 0);
    EXPECT_FALSE(button->Triggered());
}

// The two kinds of ad share their expectations except for the log line, which shows which one was
// asked for.
struct AdCase {
    const char* name;
    bool interstitial;
    const char* logLine;
};

TEST_F(AdButtonsTest, WithAnAdIdTheButtonShowsItsBadgeAndTheAdNeverPays) {
    AddAds();
    CountingGameManager* game = AddGameManager();
    for (const AdCase& c : {AdCase{"rewarded", false, "Show RV"}, AdCase{"interstitial", true, "Success : False"}}) {
        AdButton* button = MakeAdButton(true);
        button->ShowIV = c.interstitial;
        button->Init("Double", "double_zozi");
        int clicks = 0, adRequests = 0;
        button->OnButtonClicked.Subscribe(nullptr, [&] { ++clicks; });
        button->OnAdTriggered.Subscribe(nullptr, [&] { ++adRequests; });
        Step();
        EXPECT_TRUE(Badge->gameObject()->activeSelf()) << c.name;
        // With the ad layer present and an id set, the button is not clickable, so it takes the
        // overridden inactive colour, blue.
        EXPECT_FALSE(button->IsClickable()) << c.name;
        EXPECT_EQ(button->ButtonImage->Color, Color(0, 0, 1, 1)) << c.name;

        // The finger cannot press it.
        Tap(ScreenCentre(button));
        EXPECT_EQ(adRequests, 0) << c.name;

        // A click by other means asks for the ad, whose answer is always no.
        ScopedLogCapture log;
        // Calling OnClick directly goes past the check that stopped the tap. Triggered turns true
        // on the request while Watched stays false, and so neither the click event nor a save
        // follows.
        button->OnClick();
        EXPECT_EQ(adRequests, 1) << c.name;
        EXPECT_TRUE(button->Triggered()) << c.name;
        EXPECT_FALSE(button->Watched()) << c.name;
        EXPECT_EQ(clicks, 0) << c.name;
        EXPECT_EQ(game->Saves, 0) << c.name;
        EXPECT_TRUE(log.Contains(c.logLine)) << c.name;
        // The next pass builds its button at the same spot, so this one has to be gone first or
        // both would lie under the same tap.
        engine::Object::Destroy(button->gameObject());
        Step();
    }
}

TEST_F(AdButtonsTest, WithoutTheOlderAdLayerAnAdButtonIsPressableButPaysNothing) {
    // There is no AddAds here. The same id now leaves the button clickable with its badge hidden,
    // the reverse of the case above, and a tap does raise OnAdTriggered; with nothing watched,
    // OnButtonClicked stays silent.
    AdButton* button = MakeAdButton();
    button->Init("Double", "double_zozi");
    int clicks = 0, adRequests = 0;
    button->OnButtonClicked.Subscribe(nullptr, [&] { ++clicks; });
    button->OnAdTriggered.Subscribe(nullptr, [&] { ++adRequests; });
    EXPECT_FALSE(Badge->gameObject()->activeSelf());
    EXPECT_TRUE(button->IsClickable());
    Tap(ScreenCentre(button));
    EXPECT_EQ(adRequests, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->Watched());
}

TEST_F(AdButtonsTest, AnAdButtonLoadsFromSceneDataWithItsBaseFields) {
    // The JSON names its components by string, so the types must be registered before Build can
    // create an AdButton from it.
    RegisterMonetisationTypes();
    const auto node = engine::Json::parse(R"({
      "name": "Offer",
      "components": [
        {"type": "Engine.RectTransform", "SizeDelta": [300, 120]},
        {"type": "Engine.Image"},
        {"type": "AdButton", "LabelText": "Label", "imagesToDeActivate": ["Icon"], "ButtonImage": ".",
         "IsClickable": false, "RefreshColors": true, "ButtonTextActiveColor": "#808080FF",
         "AdImage": "Icon", "AdName": "", "RequireAd": false, "ShowIV": true}
      ],
      "children": [
        {"name": "Label", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Text"}]},
        {"name": "Icon", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Image"}]}
      ]
    })");
    ScopedLogCapture log;
    engine::GameObject* go = engine::SceneFile::Build(node, Canvas, "offer.json");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(engine::SceneFile::LastProblemCount(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    auto* button = go->GetComponent<AdButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->LabelText.Get(), go->transform()->Find("Label")->gameObject()->GetComponent<engine::Text>());
    ASSERT_EQ(button->imagesToDeActivate.size(), 1u);
    // References in the data are names of children, and "." stands for the object itself, so this
    // is the Image beside the button.
    EXPECT_EQ(button->ButtonImage.Get(), go->GetComponent<engine::Image>());
    EXPECT_TRUE(button->ShowIV);
    EXPECT_TRUE(button->AdName.empty());
    // Without an ad it is a plain button, whatever the file said of its clickability.
    EXPECT_TRUE(button->IsClickable());
    // The JSON lists no EventTrigger, so it comes with the button rather than from the data.
    EXPECT_TRUE(go->GetComponent<engine::EventTrigger>()->enabled());
    EXPECT_FALSE(button->AdImage->gameObject()->activeSelf());
    // Hex 80 is 128, hence 128/255 in each colour channel, and FF gives alpha 1.
    EXPECT_EQ(button->LabelText->Color, Color(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1));
}

TEST_F(AdButtonsTest, TheLoadingButtonCountsDownInRealTimeThenGivesUp) {
    AddAds();
    auto& scenes = engine::SceneManager::Instance();
    scenes.BeginBatch();
    engine::Image* background = Panel("RVButton", Canvas, {0, 0});
    auto* play = engine::GameObject::Create("Play", background->transform());
    auto* loader = engine::GameObject::Create("Loader", background->transform());
    auto* count = engine::RectTransform::Create("Count", loader->transform())->gameObject()->AddComponent<engine::Text>();
    count->RaycastTarget = false;
    auto* button = background->gameObject()->AddComponent<RVLoadingButton>();
    button->ButtonImage = background;
    button->PlayImage = play;
    button->RVLoader = loader;
    button->RVLoaderText = count;
    scenes.EndBatch();
    Step();
    EXPECT_TRUE(play->activeSelf());
    EXPECT_FALSE(loader->activeSelf());

    int instant = 0, results = 0;
    // The instant event marks the press itself, while OnButtonClicked carries a result. Giving up
    // after the countdown raises neither, which is why both are counted.
    button->OnButtonClickedInstant.Subscribe(nullptr, [&] { ++instant; });
    button->OnButtonClicked.Subscribe(nullptr, [&](bool) { ++results; });
    // The wait runs on real time: a paused game still counts.
    engine::Time::SetTimeScale(0);
    Tap(ScreenCentre(button));
    EXPECT_EQ(instant, 1);
    ASSERT_TRUE(button->AdRequested());
    EXPECT_FALSE(play->activeSelf());
    EXPECT_TRUE(loader->activeSelf());

    // A press while it waits changes nothing.
    Tap(ScreenCentre(button));
    EXPECT_EQ(instant, 1);

    std::vector<std::string> shown;
    // Unscaled time is needed, since with a time scale of 0 scaled time would stand still and the
    // 10-second guard could never end the loop.
    const float started = engine::Time::UnscaledTime();
    while (button->AdRequested() && engine::Time::UnscaledTime() - started < 10) {
        // The text is sampled in each frame, so a repeat of the last entry is skipped and the list
        // keeps one entry per number. Sampling before Step keeps the first "5" from being missed.
        if (shown.empty() || shown.back() != count->text()) shown.push_back(count->text());
        Step();
    }
    const float waited = engine::Time::UnscaledTime() - started;
    engine::Time::SetTimeScale(1);
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    // Six numbers at one second each make six seconds. The clock was read after the two taps, so
    // any time they took is missing from waited; hence a lower bound of 5.8 and not 6.
    EXPECT_GT(waited, 5.8f);
    EXPECT_LT(waited, 6.1f);
    EXPECT_TRUE(play->activeSelf());
    EXPECT_FALSE(loader->activeSelf());
    EXPECT_EQ(results, 0);
    EXPECT_EQ(instant, 1);

    // Hidden mid-wait, it comes back ready.
    Tap(ScreenCentre(button));
    ASSERT_TRUE(button->AdRequested());
    // Turning the object off and on must drop the pending request and bring the play image back.
    // The instant count of 2 below belongs to the tap just made, which also shows that the button
    // can be pressed again after giving up.
    background->gameObject()->SetActive(false);
    background->gameObject()->SetActive(true);
    EXPECT_FALSE(button->AdRequested());
    EXPECT_TRUE(play->activeSelf());
    EXPECT_EQ(instant, 2);
}

TEST_F(AdButtonsTest, TheVideoButtonReportsTheWorldClickAndOpensTheView) {
    // The button is created before any manager and kept for both passes, so it has to look for the
    // view at the click and cope with finding none.
    auto* button = engine::GameObject::Create("VideoButton")->AddComponent<VideoButton>();
    for (bool withView : {true, false}) {
        SCOPED_TRACE(withView);
        MiniMapVideoManager* videos = nullptr;
        VideoView* view = nullptr;
        if (withView) {
            videos = engine::GameObject::Create("Videos")->AddComponent<MiniMapVideoManager>();
            engine::GameObject* panel = engine::GameObject::Create("VideoView");
            view = panel->AddComponent<VideoView>();
            // The panel starts hidden, so a view that is showing later was opened by the click.
            panel->SetActive(false);
            videos->videoView = view;
        }
        SimulatedVornSdk::ClearCalls();
        button->OnClick_OpenVideoView();
        auto sent = SimulatedVornSdk::CustomEvents();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].id, "self_world");
        EXPECT_EQ(sent[0].label, std::optional<std::string>("1"));
        // Without a view to open the click only reports.
        if (view) EXPECT_TRUE(view->IsShowing());
        // No frame runs between the passes, so a deferred Destroy could leave the manager in place
        // for the next one, which is meant to have none.
        if (videos) engine::Object::DestroyImmediate(videos->gameObject());
    }
}

}  // namespace
}  // namespace pf::test
