// The menu's frame on the headless harness: the tab bar's drawing of the selected tab, the pane the menu opens on
// after a play, the store's tab and the change-tab ad chain, and the menu's message dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "ads/MyAdLoader.h"
#include "ads/rules/AdPlacements.h"
#include "economy/HeartDialogScript.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/storage/PreferenceStore.h"
#include "game/GameShapes.h"
#include "game/PlayerTexts.h"
#include "menu/CustomDialogScript.h"
#include "menu/MenuPageScript.h"
#include "menu/TabbarScript.h"
#include "menumusic/IntroAudioScript.h"
#include "screens/CustomDialogLayout.h"
#include "screens/MenuScreenLayout.h"
#include "support/ScriptedNativeAdService.h"
#include "support/ScreenHarness.h"
#include "wheel/rules/FortuneWheelTimer.h"

namespace beatfall {
namespace {

// Each test gets a fresh harness and scripted ad service, calls openMenu() first, then acts by
// taps, keys or direct calls and reads the result from the nodes. Nothing is loaded before
// openMenu(), so a test can still put other players beside the screens first, as the menu music
// test does.
class MenuPage : public ::testing::Test {
protected:
    // The steps before loadScreen() prepare what the menu finds when it starts: which pane to open
    // on, an ad loader and the wheel's last turn. Moved after the load they would come too late
    // for the page's first drawing.
    void openMenu(bool inList) {
        // The flag is reached through a static call, so it outlives one fixture. Writing it either
        // way keeps one test's value from reaching the next.
        MenuPageScript::openInList() = inList;
        natives.completions().setImmediate(true);
        MyAdLoader::createIn(harness.engine().screens().persistent(), natives, nullptr);
        MenuScreenLayout::registerWith(harness.engine());
        FortuneWheelTimer::updateLastWheelTurn();  // as the first launch does: no free spin over the menu
        harness.loadScreen(MenuScreenLayout::kScreenName);
        harness.runFor(0.05);
    }

    // The path is looked up from the canvas of the current scene. A missing node throws with its
    // path, so a renamed node fails the test with a clear message instead of a null pointer.
    Node& node(const std::string& path) {
        Node* found = harness.scene().canvas().find(path);
        if (found == nullptr) throw std::logic_error("no " + path + " on the menu");
        return *found;
    }
    TabbarScript& tabbar() { return *node("Tabbar").getComponent<TabbarScript>(); }
    MenuPageScript& menu() { return *node("MenuPage").getComponent<MenuPageScript>(); }
    HeartDialogScript& store() { return *node("store").getComponent<HeartDialogScript>(); }
    // The tap goes to the node's place on the screen, not straight to its handler, and then frames
    // run so its effects are in place when the test looks.
    void tap(const std::string& path) {
        harness.tap(harness.screenOfNode(node(path)));
        harness.runFor(0.05);
    }
    // A pane counts as shown only if its parents are active too; the outline in looks() is asked
    // for its own flag instead.
    bool shown(const std::string& path) { return node(path).activeInHierarchy(); }

    // How each tab is drawn: its background's colour, its label's colour and whether its outline shows.
    struct TabLook {
        Color background;
        Color label;
        bool outline;
        // Comparing every field lets a test check the whole bar with one EXPECT_EQ on the array,
        // so a wrong look on a tab that should not have changed is found too.
        bool operator==(const TabLook&) const = default;
    };
    // The looks come in the order of the tab positions, 0 for home, 1 for the list and 2 for the
    // store, so a position given to synchUi() is also the index here.
    std::array<TabLook, 3> looks() {
        std::array<TabLook, 3> result{};
        const char* tabs[] = {"HomeTab", "ListTab", "StoreTab"};
        for (std::size_t i = 0; i < 3; ++i) {
            Node& tab = node(std::string("Tabbar/") + tabs[i]);
            result[i] = {tab.find("Bg")->sprite->color, tab.find("Txt")->label->color,
                         tab.find("Outline")->activeSelf()};
        }
        return result;
    }

    // The change-tab chains run so far: only they (and start-up's, not run here) load the category page's ad.
    int changeTabChains() {
        const std::string placement =
            AdPlacements::fromSettings(harness.engine().settings()).categoryPageNativePlacement;
        // The count runs from the fixture's start and is not reset between steps: a 1 after two
        // actions means that one of them started no chain.
        return static_cast<int>(std::count(natives.loads().begin(), natives.loads().end(), placement));
    }

    testing::ScreenHarness harness;
    ScriptedNativeAdService natives;
};

TEST_F(MenuPage, TheTabBarDrawsTheSelectedTabLitAndTheOthersOutlinedAndIgnoresAPositionThatIsNoTab) {
    openMenu(false);
    const Color lit = tabbar().selectedImage.color;
    const Color unlit = tabbar().unselectedImage.color;
    // With equal colours the comparisons below could not tell a lit background from an unlit one,
    // so the test stops here.
    ASSERT_FALSE(lit == unlit);
    const TabLook selected{lit, TabbarScript::kSelectedTextColor, false};
    const TabLook other{unlit, TabbarScript::kUnselectedTextColor, true};
    // Each round expects one selected look and two others, so the tab lit in the round before must
    // also be put back. The loop ends on position 2, which is the selection the invalid positions
    // must leave alone.
    for (int position = 0; position < 3; ++position) {
        tabbar().synchUi(position);
        std::array<TabLook, 3> expected{other, other, other};
        expected[static_cast<std::size_t>(position)] = selected;
        EXPECT_EQ(looks(), expected) << "position " << position;
        EXPECT_EQ(tabbar().selected(), position);
    }
    const std::array<TabLook, 3> before = looks();
    // The values lie just below the first tab, just past the last one and well past it.
    for (int position : {-1, 3, 7}) {
        tabbar().synchUi(position);
        EXPECT_EQ(looks(), before) << "position " << position << " changes nothing";
        EXPECT_EQ(tabbar().selected(), 2);
    }
}

TEST_F(MenuPage, AfterASongTheMenuOpensOnTheCategoriesWithTheListTabMarkedAndNoAdsLoaded) {
    openMenu(true);
    EXPECT_TRUE(shown(MenuScreenLayout::kCategoryPane));
    EXPECT_FALSE(shown(MenuScreenLayout::kHomePane));
    EXPECT_EQ(tabbar().selected(), TabbarScript::kListTab);
    EXPECT_EQ(changeTabChains(), 0) << "opened from code: no change-tab chain";
    // The default of 0 is what an unwritten preference gives, so a 1 shows that opening on the
    // list stored it.
    EXPECT_EQ(harness.engine().preferences().getInt(MenuPageScript::PREF_TUTORIAL, 0), 1);

    tap("Tabbar/HomeTab");
    EXPECT_TRUE(shown(MenuScreenLayout::kHomePane));
    EXPECT_FALSE(shown(MenuScreenLayout::kCategoryPane));
    EXPECT_EQ(tabbar().selected(), TabbarScript::kHomeTab);
    EXPECT_EQ(changeTabChains(), 0) << "the home tab loads no ads";
    tap("Tabbar/ListTab");
    EXPECT_TRUE(shown(MenuScreenLayout::kCategoryPane));
    EXPECT_EQ(changeTabChains(), 1) << "a tap on the list tab does";
}

// The menu theme comes back on either pane after a preview stopped it: the songs tab starts it as home does.
TEST_F(MenuPage, TheMenuMusicStartsAgainOnTheSongsTabAsOnHome) {
    // The player is made before the menu opens, in the scene that outlives screens, so the menu
    // finds it there when it starts.
    IntroAudioScript& music = IntroAudioScript::createIn(harness.engine().screens().persistent());
    openMenu(false);
    // The menu opens on home, so the list comes first: in this order both taps are a real change
    // of pane.
    for (const char* tab : {"Tabbar/ListTab", "Tabbar/HomeTab"}) {
        SCOPED_TRACE(tab);
        music.StopMusic();
        ASSERT_FALSE(music.audioSource()->isPlaying());
        tap(tab);
        // The theme's clip is loaded in the background, so it does not play at once after the tap;
        // the wait runs frames until it does or the limit of 5 is reached.
        EXPECT_TRUE(harness.runUntil([&] { return music.audioSource()->isPlaying(); }, 5));
    }
}

// Only the flag differs from the test that opens on the categories, so it is what decides between
// the two panes.
TEST_F(MenuPage, AfterTheTutorialTheMenuOpensOnHome) {
    openMenu(false);
    EXPECT_TRUE(shown(MenuScreenLayout::kHomePane));
    EXPECT_FALSE(shown(MenuScreenLayout::kCategoryPane));
    EXPECT_EQ(tabbar().selected(), TabbarScript::kHomeTab);
}

// The marked tab and the shown pane are separate things: the store marks its own tab while the
// home pane stays active below it, and closing must take the mark back from that pane.
TEST_F(MenuPage, AStorePanelOpenedFromTheWalletMarksTheStoreTabRunsTheChainAndClosingItMarksThePaneAgain) {
    openMenu(false);
    tap("walletBar/Hearts");
    ASSERT_EQ(store().shownTab(), HeartDialogScript::Tab::Hearts);
    EXPECT_EQ(tabbar().selected(), TabbarScript::kStoreTab);
    // No tab was tapped, yet opening the store from the wallet counts as a change of tab and runs
    // one chain.
    EXPECT_EQ(changeTabChains(), 1);
    EXPECT_TRUE(shown(MenuScreenLayout::kHomePane)) << "the store opens over the pane";

    harness.pressBack();
    harness.runFor(0.05);
    EXPECT_FALSE(store().isOpen());
    EXPECT_EQ(tabbar().selected(), TabbarScript::kHomeTab) << "the pane's tab is marked again";
}

TEST_F(MenuPage, TheStoreTabOpensTheCoinsOnceAndAPaneChangeClosesIt) {
    openMenu(false);
    // The handler is called directly and no frames run before the checks, so the panel, the mark
    // and the chain must all be done inside the call.
    node("Tabbar/StoreTab").button->onClick();
    EXPECT_EQ(store().shownTab(), HeartDialogScript::Tab::Coins);
    EXPECT_EQ(tabbar().selected(), TabbarScript::kStoreTab);
    // Opening the store runs a chain by itself, as the wallet test shows, so a tab that both
    // switches and opens it could count 2.
    EXPECT_EQ(changeTabChains(), 1) << "one chain for one tap";
    node("Tabbar/ListTab").button->onClick();
    EXPECT_FALSE(store().isOpen());
    EXPECT_EQ(tabbar().selected(), TabbarScript::kListTab);
}

TEST_F(MenuPage, TheMessageDialogKeepsItsButtonCaptionForAnEmptyOneAndRunsItsCallbackAfterClosing) {
    openMenu(false);
    CustomDialogScript& dialog = *node("customDialog").getComponent<CustomDialogScript>();
    // Both dialogs below are shown by the same script, so this one caption node is read for the
    // empty caption and again for the replaced one.
    Node& caption = *dialog.btnText;
    int clicks = 0;
    // The callback itself checks the order: by the time it runs the dialog must already be hidden,
    // so a callback could open the next message without having it closed again.
    menu().showDialog("عنوان", "متن", "", "images/note_in_dialog", [&] {
        EXPECT_FALSE(dialog.isShown()) << "closed before the callback";
        ++clicks;
    });
    ASSERT_TRUE(dialog.isShown());
    EXPECT_EQ(dialog.title->label->text, "عنوان");
    EXPECT_EQ(dialog.text->label->text, "متن");
    EXPECT_EQ(caption.label->text, PlayerTexts::kGotIt) << "an empty caption keeps the dialog's own";
    EXPECT_EQ(dialog.icon->sprite->outline, GameShapes::kNote) << "the notes picture is drawn by the game";
    dialog.onButtonClick();
    EXPECT_EQ(clicks, 1);

    // This callback would raise the count to 2; closing without the button must leave it at 1.
    menu().showDialog("دیگر", "", "بخر", "shape:coin", [&] { ++clicks; });
    EXPECT_EQ(caption.label->text, "بخر");
    dialog.onCloseClick();
    EXPECT_FALSE(dialog.isShown());
    EXPECT_EQ(clicks, 1) << "closing runs no callback";
}

// The arrows go to the button drawn nearest that way: from the wheel down to the reward video, the round buttons
// and then the tab bar; sideways along the tab bar and along the round buttons, never from one row to the other.
TEST_F(MenuPage, TheArrowsOnTheHomePageMoveToTheNearestButtonThatWay) {
    openMenu(false);
    // The parent's name is part of the answer because several round buttons are all called
    // "Button", as in "Social/Button" and "Settings/Button". With no focus it gives "none", which
    // fails the comparison readably.
    const auto focused = [this] {
        const Node* button = harness.engine().focusedButton();
        return button != nullptr ? button->parent()->name() + "/" + button->name() : std::string("none");
    };
    // The focus starts on the page's main button, the wheel.
    struct Step {
        const char* key;
        const char* focused;
    };
    // Each step starts where the one before left the focus, so the order matters and a step cannot
    // be taken out alone. The second Right stays on the home tab: the bar's end does not wrap
    // round. Left then goes through the list to the store, so the tabs run from right to left.
    const Step steps[] = {
        {"Down", "MainPage/RewardVideo"}, {"Up", "MainPage/WheelButton"}, {"Down", "MainPage/RewardVideo"},
        {"Down", "Social/Button"},        {"Left", "Settings/Button"},    {"Down", "Tabbar/ListTab"},
        {"Right", "Tabbar/HomeTab"},      {"Right", "Tabbar/HomeTab"},    {"Left", "Tabbar/ListTab"},
        {"Left", "Tabbar/StoreTab"},      {"Up", "Tutorial/Button"},      {"Left", "Quit/Button"},
        {"Up", "MainPage/RewardVideo"},   {"Up", "MainPage/WheelButton"}};
    for (const Step& step : steps) {
        harness.pressKeys({step.key});
        EXPECT_EQ(focused(), step.focused) << "after " << step.key;
    }
}

}  // namespace
}  // namespace beatfall
