/*
 * Works through a queue of song files, one entry over at least two frames: a toast names the entry
 * first, and the import runs in a later update. The queue is filled at start from the import
 * folder and in each update from files dropped on the window. Both lead to importNext, which
 * toasts how the entry ended, and the next announcement waits until that toast has gone.
 */
#include "catalogue/ImportProgressScript.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "game/ContentCache.h"
#include "game/PlayerTexts.h"
#include "game/PersianDigits.h"

namespace beatfall {

ImportProgressScript& ImportProgressScript::createIn(Scene& scene) {
    return scene.world().addChild("ImportProgress").addComponent<ImportProgressScript>();
}

void ImportProgressScript::start() {
    folder_.emplace(engine().paths().dataDir / ImportFolder::kFolderName);
    importer_.emplace(ContentCache::onDevice());
    std::error_code error;
    std::filesystem::create_directories(folder_->path(), error);
    // A folder that cannot be made is logged and start goes on, so dropped files are still taken
    // up in update.
    if (error) Log::warning("cannot create ", folder_->path().string(), ": ", error.message());
    for (const auto& entry : folder_->waiting()) waiting_.push_back(entry);
}

void ImportProgressScript::update() {
    takeDropped();
    if (waiting_.empty()) {
        done_ = 0;
        return;
    }
    // The outcome before is read first.
    if (!announced_ && engine().platform().toastVisible()) return;
    if (!announced_) {
        // The total is what is done plus what waits. With three queued the first toast says 1 of
        // 3; after one import done_ is 1 and two wait, so it says 2 of 3. Files dropped meanwhile
        // raise the total, and done_ returns to 0 once the queue is empty.
        const int count = done_ + static_cast<int>(waiting_.size());
        engine().platform().toast(PlayerTexts::importing(PersianDigits::of(done_ + 1), PersianDigits::of(count),
                                                                waiting_.front().filename().string()));
        announced_ = true;  // drawn this frame, imported at the next
        return;
    }
    importNext();
}

void ImportProgressScript::takeDropped() {
    for (const std::string& dropped : engine().platform().takeDroppedFiles()) {
        try {
            // The try sits inside the loop, so one refused file does not lose the others dropped
            // with it.
            waiting_.push_back(folder_->bringIn(dropped));
        } catch (const std::exception& error) {
            Log::warning("cannot import the dropped ", dropped, ": ", error.what());
            engine().platform().toast(PlayerTexts::importRefused(std::filesystem::path(dropped).filename().string()));
        }
    }
}

void ImportProgressScript::importNext() {
    // Copied, because pop_front destroys the element. The entry leaves the queue before the work,
    // so one that throws is not tried again in the next update.
    const std::filesystem::path entry = waiting_.front();
    waiting_.pop_front();
    announced_ = false;
    ++done_;
    try {
        const ImportFolder::Outcome outcome = folder_->importEntry(*importer_, entry);
        for (const SongImporter::Song& song : outcome.songs) Log::debug("imported: ", song.toJsonLine());
        if (!outcome.imported()) Log::warning("not imported: ", outcome.name, ": ", outcome.reason);
        engine().platform().toast(outcome.imported()
                                      ? PlayerTexts::imported(outcome.name, PersianDigits::of(static_cast<std::int64_t>(outcome.songs.size())))
                                      : PlayerTexts::importRefused(outcome.name));
    } catch (const std::exception& error) {
        Log::error("import of ", entry.string(), " failed: ", error.what());
        engine().platform().toast(PlayerTexts::importRefused(entry.filename().string()));
    }
}

}  // namespace beatfall
