#pragma once

namespace beatfall {

class GameServicesClient;

// The vendor services the play screen's dialogs use, held in the installed game context: the program (or a test)
// names them before the play screen opens.
class PlayScreenServices {
public:
    // Where the results' leaderboard button shows the song's board.
    static void setGameServices(GameServicesClient* client);
    static GameServicesClient* gameServices();
};

}  // namespace beatfall
