#include "app/AutoPlayThrough.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "app/AutoPlayer.h"
#include "engine/NoSpaceNotice.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/runtime/Engine.h"

namespace beatfall {

AutoPlayThrough::Outcome AutoPlayThrough::run(Engine& engine, HeadlessBackend& backend, AutoPlayer& player,
                                              double playSeconds, std::uint64_t framesBefore) {
    // Only the player's watch is read: a play that earned nothing goes to the menu, and the player goes with the
    // play screen.
    const std::shared_ptr<const AutoPlayWatch> watch = player.watch();
    backend.runUntil([&] { return watch->finished || watch->gone; }, playSeconds);
    const std::uint64_t playFrames = backend.framesSimulated() - framesBefore;
    // A full disk fails the results' settlement: that play has no result to give, only the reason.
    const NoSpaceNotice& noSpace = engine.noSpaceNotice();
    if (watch->finished) {
        backend.runUntil([&] { return watch->through || watch->gone || noSpace.reported(); }, kAfterPlaySeconds);
    }
    if (noSpace.reported()) {
        throw std::runtime_error(std::string(NoSpaceNotice::kPlainReason) + " for the player's data in " +
                                 engine.paths().dataDir.string() + ": the play's results could not be saved");
    }
    Outcome outcome{watch->result, watch->through, watch->replay};
    AutoPlayer::addStoredFigures(outcome.result);
    outcome.result.frames = playFrames;
    return outcome;
}

}  // namespace beatfall
