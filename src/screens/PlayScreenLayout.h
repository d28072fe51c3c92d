#pragma once

#include <memory>
#include <optional>

#include "engine/Vec2.h"
#include "game/PlayRequest.h"
#include "play/rules/Replay.h"

namespace beatfall {

class CameraScript;
class Engine;
class InGameTotalScoreScript;
class Node;
class PlaySession;
class Scene;

// The play screen "main": builds every view of the screen (background, lanes, lane buttons, starter circle,
// tutorial overlay, error counters, score, rewards, warnings, turntable, event bus) and hands each script typed
// references to the views it drives. Behaviour lives in the scripts; this is where things are and how they look.
class PlayScreenLayout {
public:
    static constexpr const char* kScreenName = "main";
    static constexpr const char* kControllerNodeName = "Main Camera";
    static constexpr const char* kPauseButtonName = "pauseButton";
    // The mark a watched replay shows over the field, and what it says ("watching").
    static constexpr const char* kWatchingMarkName = "watchingMark";
    static constexpr const char* kWatchingText = "در حال تماشا";

    static void build(Scene& scene);

    // The play controller of a built play screen; null if absent.
    static CameraScript* cameraScriptOf(Scene& scene);

private:
    static void buildBackground(Node& world);
    static void buildLaneImages(Node& world, CameraScript& camera);
    static void buildTurntable(Node& canvas, CameraScript& camera, InGameTotalScoreScript& score);
    static void buildCounters(Node& canvas, const std::shared_ptr<PlaySession>& session);
    static void buildPauseButton(Node& canvas, CameraScript& camera);
    static void buildWatchingMark(Node& canvas);
    static std::optional<Replay> watchedReplayOf(const PlayRequest& request);
    static InGameTotalScoreScript& buildScoreAndRewards(Node& canvas, CameraScript& camera,
                                                        const std::shared_ptr<PlaySession>& session);
};

// Registers "main" with the engine's screens.
void registerPlayScreen(Engine& engine);

}  // namespace beatfall
