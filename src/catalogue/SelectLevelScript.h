#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "catalogue/rules/DifficultyOffer.h"
#include "engine/Component.h"
#include "game/MusicItemWrapper.h"
#include "services/OnlineSongBoard.h"

namespace beatfall {

class GameServicesClient;
class MusicListActions;
class Node;

// The difficulty panel of the music list: easy always, medium once the song has three stars, hard once it has a
// cup (DifficultyOffer); the song's trophies and best score; what a locked difficulty needs; and the song's
// leaderboard (no button for a song without one). Filled afresh each time it shows. The views are made and bound
// by the screen's layout.
class SelectLevelScript : public Component {
public:
    // The attention animation played when a locked difficulty is tapped ("start"; the name start() is the
    // engine's own call).
    static constexpr const char* startAnimation = "start";

    // The song whose panel is open; set by the list before it shows the panel. Kept in the game context.
    static void setSelectedMusicItemWrapper(std::optional<MusicItemWrapper> entry);
    static const std::optional<MusicItemWrapper>& selectedMusicItemWrapper();

    MusicListActions* controller = nullptr;
    GameServicesClient* gameServices = nullptr;
    // With a score server: the leaderboard button shows the song's online board instead; a row's replay is
    // watched as the song opens for a watch.
    OnlineSongBoard::ShowBoard showOnlineBoard;

    Node* loading = nullptr;
    Node* moreBtn = nullptr;
    Node* yourBest = nullptr;
    std::array<Node*, 3> stars{};
    std::array<Node*, 3> crowns{};
    std::array<Node*, 3> cups{};
    std::array<Node*, 3> diamonds{};
    Node* mediumLock = nullptr;
    Node* _medumBgEnable = nullptr;
    Node* _medumBgdisable = nullptr;
    Node* hardLock = nullptr;
    Node* _hardBgEnables = nullptr;
    Node* _hardBgdisable = nullptr;
    Node* selectLevelDialogText = nullptr;
    Node* selectLevelAnimator = nullptr;
    Node* title = nullptr;  // the song's title, without its subtitle
    Node* watchBestBtn = nullptr;  // shown while the song keeps a best replay

    void onEasySelected();
    void onMeduimSelected();
    void onHardSelected();
    void onBackCliked();
    void onMoreDetailsClicked();
    void onWatchBestClicked();
    void showPrimaryBtn();
    void showLoadingBtn();
    // Reads the song's rewards and best again and shows them.
    void fill();

    void start() override;
    void onEnable() override;

private:
    void updateMusicScore();
    void showBest();
    void attention();

    // The game services answer later: their callbacks reach the panel only while this lives.
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace beatfall
