/*
 * Stands in for the download service by keeping a progress number per song in a map and writing no
 * files of its own. Production calls come in through the overridden methods, while a test drives
 * the same map with moveOn(), finish() and fail(). Those three store the new value before they
 * notify, so a listener that reads progress() from its callback sees the state it is being told
 * about.
 */
#pragma once

#include <filesystem>
#include <map>
#include <vector>

#include "catalogue/rules/SongDownloads.h"
#include "engine/ImageFileCheck.h"

namespace beatfall::testing {

// Downloads for row tests: the test moves each song's chain on and says when covers arrive; covers live in a
// folder the test names.
class ScriptedSongDownloads : public SongDownloads {
public:
    explicit ScriptedSongDownloads(std::filesystem::path coverFolder) : coverFolder_(std::move(coverFolder)) {}

    void startDownload(const MusicItemWrapper& entry) override {
        // Recorded before the running check, so a second request for a running song still shows up
        // here although it neither resets the progress nor notifies.
        started.push_back(entry.id);
        if (isRunning(entry.id)) return;
        progress_[entry.id] = 0;
        events.notify(entry.id, SongDownloadEvents::Event::Progress);
    }
    float progress(std::int32_t songId) const override {
        const auto found = progress_.find(songId);
        return found == progress_.end() ? MusicItemWrapper::kProgressIdle : found->second;
    }
    bool isRunning(std::int32_t songId) const override {
        const float now = progress(songId);
        // Both ends count: a download moved on to exactly 1 is still running until finish() or
        // fail() replaces the value.
        return now >= 0 && now <= 1;
    }
    std::filesystem::path coverPath(std::int32_t songId) const override {
        return coverFolder_ / (std::to_string(songId) + ".jpg");
    }
    // Looks at the disk on each call, so a test makes a cover arrive by writing the file at
    // coverPath(); fetchCover() only notes the request.
    CachedCover cachedCover(std::int32_t songId) override {
        const std::filesystem::path file = coverPath(songId);
        if (!std::filesystem::exists(file)) return CachedCover::Missing;
        return ImageFileCheck::isComplete(file) ? CachedCover::Whole : CachedCover::Broken;
    }
    void fetchCover(std::int32_t songId) override { coverFetches.push_back(songId); }
    Notification::Subscription subscribe(std::int32_t songId, SongDownloadEvents::Listener listener) override {
        return events.subscribe(songId, std::move(listener));
    }

    // The test's side.
    void moveOn(std::int32_t songId, float progress) {
        progress_[songId] = progress;
        events.notify(songId, SongDownloadEvents::Event::Progress);
    }
    void finish(std::int32_t songId) {
        progress_[songId] = MusicItemWrapper::kProgressFinished;
        events.notify(songId, SongDownloadEvents::Event::Success);
    }
    void fail(std::int32_t songId) {
        progress_[songId] = MusicItemWrapper::kProgressIdle;
        events.notify(songId, SongDownloadEvents::Event::Fail);
    }

    SongDownloadEvents events;
    std::vector<std::int32_t> started;
    std::vector<std::int32_t> coverFetches;

private:
    std::filesystem::path coverFolder_;
    std::map<std::int32_t, float> progress_;
};

}  // namespace beatfall::testing
