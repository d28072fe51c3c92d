#pragma once

#include <cstdint>
#include <functional>

#include "services/OnlineSongBoard.h"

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
    // What opens a song's online board (the results' and the difficulty panel's leaderboard button), with where a
    // row's replay is watched; none without a score server, when the buttons show the device's board.
    using ShowSongBoard = OnlineSongBoard::ShowBoard;
    static void setSongBoard(ShowSongBoard show);
    static const ShowSongBoard& songBoard();
};

}  // namespace beatfall
