#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "game/CategoryItem.h"
#include "game/LevelCounts.h"

namespace beatfall {

class ListController;
class Node;

// The list page a category tile opens over the menu: the category's name, a back button, its song list with the
// difficulty panel, the loading look while a song opens, and the score's information. The back key closes, first
// match wins: an open heart or store panel (and the list comes back), the difficulty panel, then the page itself,
// which uncovers the categories. The heart panels, the menu's message dialog and the last play are other
// subsystems'; the layout binds the hand-overs.
class CameraListScript : public Component {
public:
    static constexpr const char* kNodeName = "CameraList";
    static constexpr const char* kScoreTitle = "امتیاز شما: ";
    static constexpr const char* kScoreText =
        "با هر بار بازی کردن امتیاز کسب میکنی\n"
        "سعی کن ستاره و تاج و کاپ و الماس بیشتری بگیری که امتیازت بیشتر بشه.\n"
        "قفل بعضی از آهنگ ها هم با امتیاز باز میشه.";
    static constexpr const char* kScorePicture = "images/note_in_dialog";

    using ShowDialog = std::function<void(std::string title, std::string text, std::string_view buttonText,
                                          std::string_view picture, std::function<void()> onClick)>;

    // Class-wide, kept in the installed game context: the player's totals over all songs, taken when a list page
    // is made; empty until the first one.
    static LevelCounts& allMusicLevels();

    Node* title = nullptr;
    // The header's score chip, written as the page is made.
    Node* scoreText = nullptr;
    Node* loadingPanel = nullptr;
    Node* scrollRect = nullptr;
    Node* selectLevelPanel = nullptr;
    ListController* listController = nullptr;
    // The heart and store panels: whether the hearts or coins panel shows, and closing every one of them.
    std::function<bool()> isShowingAnyAddtPanel;
    std::function<void()> closeAllPanels;
    // The menu's message dialog (MenuPageScript::showDialog).
    ShowDialog showDialog;
    // Lets go of the last play's song and level, which the list no longer needs.
    std::function<void()> releaseLastPlay;
    // The page is closed (the back button, the back key or a pane change).
    std::function<void()> onClosed;

    void start() override;
    void update() override;

    void showList(const CategoryItem& categoryItem);
    void onBackClicked();
    void onCaneleHeartClick();
    void onScoreClicked();
    // The list hides behind the loading look while a song opens.
    void speedupParticleForOpenScene();

private:
    Sequence openSceneLook();
};

}  // namespace beatfall
