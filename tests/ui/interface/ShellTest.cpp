// The interface shell: its open popups and what they hold back from the world, message boxes,
// popping texts, effects, the screen classes and its console commands.
#include <cmath>

#include "actors/PlayerController.h"
#include "engine/console/Console.h"
#include "engine/log/Log.h"
#include "engine/loop/Time.h"
#include "engine/res/Resources.h"
#include "engine/scene/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/MeshEffects.h"
#include "tests/ui/interface/InterfaceTest.h"
#include "ui/PopUp.h"
#include "ui/PopUpInfo.h"
#include "ui/PopUpInfoVariant.h"

using namespace pf::test;
using engine::Vector2;
using engine::Vector3;

namespace {

class ShellTest : public InterfaceTest {};

TEST_F(ShellTest, APressUnderAnOpenPopupReachesNeitherItsButtonNorTheWorld) {
    StartGame();
    engine::GameObject* shopButton = Find("GameScreen/ButtonRoot/ShopButton");
    ASSERT_TRUE(shopButton);
    int shopClicks = 0;
    // A listener of the test's own counts the clicks that really reach the button.
    shopButton->GetComponent<engine::Button>()->OnClick.AddListener([&] { ++shopClicks; });
    const Vector2 onButton = Centre(shopButton);
    const Vector2 onWorld{540, 700};  // the farm below the HUD

    // Nothing open: the button takes its click and a press on the farm is the world's.
    Tap(onButton);
    EXPECT_EQ(shopClicks, 1);
    // This same point is asked again with the box open. It answers false here, so a true answer
    // later can only come from the box.
    PointerAt(onWorld);
    EXPECT_FALSE(IdleUI::IsPointerOverUIObject());
    PointerAt(onButton);
    EXPECT_TRUE(IdleUI::IsPointerOverUIObject());

    int answers = 0;
    ui->ShowMessage("", "Sure?", "Ok", "", nullptr, [&](bool) { ++answers; });
    Step();
    ASSERT_TRUE(ui->IsPopupOpened());
    Tap(onButton);
    EXPECT_EQ(shopClicks, 1);
    EXPECT_EQ(answers, 0);  // a press beside the box's buttons answers nothing
    // Wherever the finger is, the stick and the map leave the press alone.
    for (Vector2 at : {onWorld, onButton, Vector2{10, 10}}) {
        // The three points are open farm, a HUD button and a bare corner of the screen: with a
        // popup open the answer no longer depends on what lies under the finger.
        PointerAt(at);
        EXPECT_TRUE(IdleUI::IsPointerOverUIObject()) << at.x << "," << at.y;
    }
}

TEST_F(ShellTest, OnlyActivePopUpsAreListedOnceEach) {
    StartGame();
    engine::GameObject* settings = Find("PopUps/PopUpSettings");
    ASSERT_TRUE(settings);
    auto* popup = settings->GetComponent<PopUp>();
    EXPECT_FALSE(ui->IsPopupOpened());
    settings->SetActive(true);
    // Registering by hand on top of the activation must still leave a single entry. A second one
    // would keep IsPopupOpened true after the popup had closed.
    ui->RegisterPopup(popup);
    EXPECT_EQ(ui->OpenedPopUps.size(), 1u);
    // Opened on top of its siblings.
    EXPECT_EQ(settings->transform()->GetSiblingIndex(), settings->transform()->parent()->childCount() - 1);
    // Close has two effects that must stay together: it switches the object off and takes the
    // popup off the open list, which is what gives the world its presses back.
    popup->Close();
    EXPECT_FALSE(settings->activeSelf());
    EXPECT_FALSE(ui->IsPopupOpened());
}

TEST_F(ShellTest, AnAnswerCallsBackThenTheBoxGoesThenTheGameSaves) {
    StartGame();
    auto save = Save();
    int calls = 0;
    bool answer = false;
    ui->ShowMessage("标题", "买下这块地？", "好", "", nullptr, [&](bool accepted) {
        ++calls;
        answer = accepted;
        save->HCBalance = 77;  // reaches the file only if the game saves after this
    });
    Step();
    ASSERT_EQ(ui->OpenedPopUps.size(), 1u);
    // The list holds popups of any kind, so the cast also proves that the message came up as a
    // PopUpInfo.
    auto* box = dynamic_cast<PopUpInfo*>(ui->OpenedPopUps[0].Get());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->TitleText->text(), "标题");
    EXPECT_EQ(box->DescriptionText->text(), "买下这块地？");
    EXPECT_EQ(box->AcceptButtonText->text(), "好");
    // No decline text: the accept button alone; no picture given: no picture.
    EXPECT_FALSE(box->DeclineButton->gameObject()->activeSelf());
    EXPECT_FALSE(box->Image->gameObject()->activeSelf());

    Tap(Centre(box->AcceptButton->gameObject()));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(answer);
    EXPECT_FALSE(ui->IsPopupOpened());
    // The box is removed from its root and not just hidden, so answered boxes do not pile up
    // there.
    EXPECT_TRUE(ui->PopUpInfoRoot->transform()->Children().empty());
    // The file is read back because the save in memory would show 77 even if nothing had been
    // written. Finding 77 on disk proves the order: the callback first, then the save. Saving
    // first would lose whatever the answer changed.
    auto file = ReadSaveFile();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GameSave->HCBalance, 77);
}

TEST_F(ShellTest, WithoutABoxToShowTheCallerHearsARefusal) {
    StartGame();
    struct Case {
        const char* name;
        const char* box;  // "" for none
    };
    // Two ways to have no box: an empty template name, and a template that loads but carries no
    // PopUpInfo. Both must end in the same refusal, or a caller waiting for its answer would wait
    // forever.
    for (const Case& c : {Case{"no template", ""}, Case{"a template that is not a box", "Interface/FlySprite"}}) {
        ui->PopUpInfoPrefab = engine::TemplateRef{c.box};
        engine::ScopedLogCapture log;
        int calls = 0;
        // Starts as true, so that a false afterwards must have come from the callback.
        bool answer = true;
        ui->ShowMessage("", "Sure?", "Ok", "No", nullptr, [&](bool accepted) {
            ++calls;
            answer = accepted;
        });
        // No step has run since ShowMessage, so the refusal arrives before that call returns.
        // Callers must be ready for their callback to run that early.
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_FALSE(answer) << c.name;
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << c.name;
        Step();
        EXPECT_FALSE(ui->IsPopupOpened()) << c.name;
    }
    // The rating prompt freezes the farmer while it asks: with no box it lets him go again.
    PlayerController* player = game->Player.Get();
    ASSERT_TRUE(player);
    // The prefab still names the last case's template, so the rating prompt meets the same missing
    // box. The refusal has to undo what the prompt did before asking: the farmer moves again and
    // the HUD buttons are back.
    ASSERT_TRUE(game->TryShowingRating(true));
    EXPECT_FALSE(player->IsFreeze);
    EXPECT_TRUE(ui->ButtonRoot->activeSelf());
}

TEST_F(ShellTest, AVariantBoxShowsItsOwnPictureWhenGivenNone) {
    StartGame();
    engine::GameObject* go = engine::SceneFile::InstantiateTemplate("Interface/PopUpInfo", ui->PopUpInfoRoot->transform());
    ASSERT_TRUE(go);
    // The same box made a variant, as scene data would.
    auto* plain = go->GetComponent<PopUpInfo>();
    auto* box = go->AddComponent<PopUpInfoVariant>();
    // The variant is added bare, so the widgets it needs are copied over from the plain box on the
    // same object. TitleText is not among them, and the title passed to Open is empty.
    box->Image = plain->Image;
    box->DescriptionText = plain->DescriptionText;
    box->AcceptButtonText = plain->AcceptButtonText;
    box->AcceptButton = plain->AcceptButton;
    box->DeclineButton = plain->DeclineButton;
    box->DefaultSprite = engine::Resources::Load<engine::Sprite>("Icons/Coin");
    // The null picture is the point: a plain PopUpInfo hides its image in that case, while the
    // variant falls back to DefaultSprite.
    box->Open("", "Here", "Ok", "", nullptr, nullptr);
    EXPECT_TRUE(box->Image->gameObject()->activeSelf());
    EXPECT_EQ(box->Image->Sprite, box->DefaultSprite);
    // A box without a callback closes without notice.
    box->ClosePopup(true);
    Step();
    EXPECT_TRUE(ui->PopUpInfoRoot->transform()->Children().empty());
}

TEST_F(ShellTest, PoppingTextsGoBackToTheirPoolAfterTheirTimelineEvenWithTheGameStopped) {
    StartGame();
    const auto* pool = ui->PoppingTexts();
    ASSERT_TRUE(pool);
    // The texts are made up front, before the first one is popped.
    EXPECT_EQ(pool->CreatedCount(), 50);
    // The free count is read rather than assumed to be 50, and the later checks compare against
    // it.
    const int free = pool->FreeCount();
    engine::Time::SetTimeScale(0);  // the texts run on real time
    ui->PopText("+12", {300, 900, 0}, engine::Color(1, 1, 0, 1), engine::Color(0.5f, 0, 0, 1), false);
    EXPECT_EQ(pool->FreeCount(), free - 1);
    engine::GameObject* text = nullptr;
    // Pooled texts wait switched off under the same parent, so the active child is the one just
    // taken.
    for (engine::Transform* t : ui->ParentPoppingTexts->Children())
        if (t->gameObject()->activeSelf()) text = t->gameObject();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->transform()->Position(), Vector3(300, 900, 0));
    // The two waits bracket the timeline. After 0.3 seconds the text is still out, grown and
    // risen; after 0.6 it must be back. A shorter or longer timeline needs these waits changed
    // with it.
    RunFor(0.3);
    auto* label = text->GetComponentInChildren<engine::Text>();
    EXPECT_EQ(label->text(), "+12");
    EXPECT_GT(text->transform()->LocalScale().x, 1.1f);
    EXPECT_GT(engine::RectTransform::Of(label->gameObject())->AnchoredPosition().y, 30.0f);
    EXPECT_EQ(pool->FreeCount(), free - 1);
    RunFor(0.3);
    // Back in the pool, reset for its next use.
    EXPECT_EQ(pool->FreeCount(), free);
    EXPECT_FALSE(text->activeSelf());
    // The shadow's colour and the label's offset were changed by the animation. Left as they were,
    // the next text taken from the pool would start where this one ended.
    EXPECT_EQ(label->GetComponent<engine::Shadow>()->EffectColor, engine::Color(0, 0, 0, 0));
    EXPECT_EQ(engine::RectTransform::Of(label->gameObject())->AnchoredPosition(), Vector2::Zero());
    // The time scale is shared by the whole engine, so it goes back to 1 as soon as the timed part
    // is over.
    engine::Time::SetTimeScale(1);

    // Popping switched off: nothing is taken.
    ui->TogglePopping(false);
    ui->PopText("+1", {0, 0, 0}, engine::Color::White(), engine::Color::Black(), false);
    EXPECT_EQ(pool->FreeCount(), free);
}

TEST_F(ShellTest, AnEffectLastsItsTimeInRealTimeWhateverTheTimeScale) {
    StartGame();
    // An effect timed by game time would give itself away here: its one second would last two at
    // scale 0.5 and never end at 0.
    for (float scale : {0.0f, 0.5f, 1.0f}) {
        engine::Time::SetTimeScale(scale);
        // A Ref turns false once its object is destroyed, so it can still be asked after the
        // effect is gone, where a plain pointer would dangle.
        engine::Ref<engine::GameObject> fx =
            ui->SpawnFX(engine::TemplateRef{"Interface/FlySprite"}, {120, -40, 0}, true, 1.0f);
        ASSERT_TRUE(fx) << scale;
        EXPECT_EQ(fx->transform()->parent(), ui->FXBack.Get());
        EXPECT_EQ(engine::RectTransform::Of(fx.Get())->AnchoredPosition(), Vector2(120, -40));
        // The looks at 0.9 and 1.1 seconds stand on either side of the one-second lifetime and
        // leave room for whole frames.
        RunFor(0.9);
        EXPECT_TRUE(fx) << "gone early at time scale " << scale;
        RunFor(0.2);
        EXPECT_FALSE(fx) << "still there at time scale " << scale;
    }
    engine::Time::SetTimeScale(1);
}

TEST_F(ShellTest, ScreenClassesFollowTheShapeOfTheScreen) {
    // The class goes by height over width. 1612/1200 is 1.3433 and still a tablet, while 1613/1200
    // is 1.3442 and already a phone; 1920/1080 is 1.78, well below the tall ratio, and 2436/1125
    // is 2.17, above it.
    struct Case {
        int width, height;
        DeviceType device;
        float headerY;  // the tall phone's header moves down
    } cases[] = {
        {1200, 1612, DeviceType::iPad, 0},     // exactly the tablet ratio
        {1536, 2048, DeviceType::iPad, 0},
        {768, 1024, DeviceType::iPad, 0},
        {1200, 1613, DeviceType::iPhone, 0},   // just above it
        {540, 960, DeviceType::iPhone, 0},
        {1080, 1920, DeviceType::iPhone, 0},
        {1080, 2208, DeviceType::iPhoneX, -50}, // 2.0444446: just above the tall ratio
        {1125, 2436, DeviceType::iPhoneX, -50},
    };
    StartGame();
    for (const auto& c : cases) {
        engine::Screen::SetSizeFromWindow(c.width, c.height);
        // Asked for by hand after each change of size, since no frame runs between the cases.
        ui->CheckDevice();
        EXPECT_EQ(ui->DeviceType, c.device) << c.width << "x" << c.height;
        EXPECT_EQ(ui->Header->AnchoredPosition(), Vector2(0, c.headerY)) << c.width << "x" << c.height;
        EXPECT_EQ(ui->InventoryRoot->AnchoredPosition3D(), Vector3(0, c.headerY, 0)) << c.width << "x" << c.height;
        // A match of 1 scales the canvas by the screen's height alone, and it holds for all three
        // classes.
        EXPECT_EQ(ui->GetComponent<engine::CanvasScaler>()->MatchWidthOrHeight, 1.0f);
    }
    // The ratios themselves, at the boundaries (no whole screen size gives them exactly).
    EXPECT_EQ(IdleUI::DeviceTypeFor(IdleUI::TabletRatio), DeviceType::iPad);
    EXPECT_EQ(IdleUI::DeviceTypeFor(std::nextafter(IdleUI::TabletRatio, 3.0f)), DeviceType::iPhone);
    EXPECT_EQ(IdleUI::DeviceTypeFor(IdleUI::TallPhoneRatio), DeviceType::iPhone);
    EXPECT_EQ(IdleUI::DeviceTypeFor(std::nextafter(IdleUI::TallPhoneRatio, 3.0f)), DeviceType::iPhoneX);
}

TEST_F(ShellTest, ConsoleCommandsOutliveADisableAndGoWithTheInterface) {
    StartGame();
    const char* commands[] = {"ToggleUI", "TogglePopping", "OpenShop", "OpenPopUpSettings", "ShowUnlockSkinTuto"};
    for (const char* c : commands) EXPECT_TRUE(engine::Console::Has(c)) << c;
    // Disabling the interface takes its commands out of the console and enabling it puts them
    // back, so none can run against a disabled interface.
    ui->SetEnabled(false);
    for (const char* c : commands) EXPECT_FALSE(engine::Console::Has(c)) << c;
    ui->SetEnabled(true);
    for (const char* c : commands) EXPECT_TRUE(engine::Console::Has(c)) << c;

    auto* canvas = ui->GetComponent<engine::Canvas>();
    // ToggleUI switches the canvas and leaves the interface component enabled. That is why the
    // second call still finds its command and can bring the screen back.
    EXPECT_TRUE(engine::Console::Execute("ToggleUI"));
    EXPECT_FALSE(canvas->enabled());
    EXPECT_TRUE(engine::Console::Execute("ToggleUI"));
    EXPECT_TRUE(canvas->enabled());
    EXPECT_TRUE(engine::Console::Execute("TogglePopping false"));
    EXPECT_FALSE(ui->PoppingObjectsShouldPop);

    engine::Object::Destroy(ui->gameObject());
    // Destruction takes effect with the frame, so the step comes before the check. A command left
    // behind would point at an interface that no longer exists.
    Step();
    for (const char* c : commands) EXPECT_FALSE(engine::Console::Has(c)) << c;
}

}  // namespace

namespace {

TEST_F(ShellTest, EveryScreenTemplateLoadsWithoutProblems) {
    StartGame();
    const auto all = engine::Resources::List("templates/Interface");
    // With an empty list the loop below would check nothing and still pass.
    ASSERT_FALSE(all.empty());
    for (const std::string& path : all) {
        SCOPED_TRACE(path);
        engine::ScopedLogCapture log;
        // The listing gives paths with the templates/ folder in front, while InstantiateTemplate
        // wants them without it: templates/Interface/PopUpInfo is passed on as
        // Interface/PopUpInfo.
        engine::GameObject* go = engine::SceneFile::InstantiateTemplate(path.substr(std::string("templates/").size()));
        EXPECT_NE(go, nullptr);
        EXPECT_EQ(engine::SceneFile::LastProblemCount(), 0);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
        if (go) engine::Object::Destroy(go);
        // Lets the destroyed template go before the next one is built, so each is loaded without
        // the last one around.
        Step();
    }
}

}  // namespace
