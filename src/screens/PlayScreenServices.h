#pragma once

namespace beatfall {

class GameServicesClient;
class RewardedVideoService;

// The vendor services the play screen's dialogs use, held in the installed game context: the program (or a test)
// names them before the play screen opens. None named: the dialogs say the video is not available.
class PlayScreenServices {
public:
    static void setRewardedVideos(RewardedVideoService* service);
    static RewardedVideoService* rewardedVideos();
    // Where the results' leaderboard button shows the song's board.
    static void setGameServices(GameServicesClient* client);
    static GameServicesClient* gameServices();
};

}  // namespace beatfall
