#pragma once

#include <cstdint>
#include <memory>

#include "engine/Settings.h"
#include "engine/storage/PreferenceStore.h"
#include "game/GameContext.h"
#include "support/TempDir.h"

namespace beatfall::testing {

// A real encrypted preference store in a fresh temporary data folder, the build's settings, the native module over
// that folder with the build's level key and a wall clock the test sets, installed as the game context for the
// fixture's lifetime. `reopen()` closes the store and opens the
// files again, as a restart of the game does.
class ProgressStore {
public:
    // 2026-03-01 00:00 UTC: a plausible "now" far from 0, so that "never" and "now" differ.
    static constexpr std::int64_t kStartMillis = 1772323200000;

    ProgressStore();
    ~ProgressStore();
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    PreferenceStore& store() { return *store_; }
    GameContext& context() { return context_; }
    Settings& settings() { return settings_; }
    const TempDir& folder() const { return folder_; }

    void reopen();
    std::int64_t now() const { return now_; }
    void setNow(std::int64_t millis) { now_ = millis; }
    void advanceSeconds(double seconds) { now_ += static_cast<std::int64_t>(seconds * 1000.0); }

private:
    TempDir folder_;
    Settings settings_;
    std::unique_ptr<PreferenceStore> store_;
    std::int64_t now_ = kStartMillis;
    GameContext context_;
    std::unique_ptr<GameContext::Scope> scope_;
};

}  // namespace beatfall::testing
