#pragma once

namespace beatfall {

class GameServicesClient;
class PlaySubmitter;

// The vendor services the play screen's dialogs use, held in the installed game context: the program (or a test)
// names them before the play screen opens.
class PlayScreenServices {
public:
    // Where the results' leaderboard button shows the song's board.
    static void setGameServices(GameServicesClient* client);
    static GameServicesClient* gameServices();
    // Where the results send a new best's replay; none without a score server.
    static void setPlaySubmitter(PlaySubmitter* submitter);
    static PlaySubmitter* playSubmitter();
};

}  // namespace beatfall
