#pragma once

namespace beatfall {

class GameServicesClient;
class MusicListActions;
class Node;
class SelectLevelScript;

// The look of the difficulty panel: a rounded dialog with the song's title and best, three difficulty cards
// (easy with its stars and crowns, medium with its cups, hard with its diamonds; a locked one grey with a
// padlock), the requirement text, the back button and the leaderboard button. Made hidden; the list shows it.
class SelectLevelLayout {
public:
    static constexpr const char* kPanelName = "SelectLevelDialog";

    static SelectLevelScript& build(Node& canvas, MusicListActions* list, GameServicesClient* gameServices);
};

}  // namespace beatfall
