#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "SignalProbe.h"
#include "common/LoudnessMeter.h"
#include "engine/Settings.h"
#include "engine/audio/AudioClip.h"
#include "level/rules/MusicItemListData.h"

namespace beatfall {
namespace {

using testing::SignalProbe;

// The content the build generates for the tutorial, as the game finds it in its assets.
const std::filesystem::path assets = BEATFALL_ASSETS_DIR;

MusicItem tutorial() { return MusicItemListData::getTutorialMusic(Settings::load(assets / "settings.json")); }

class TutorialSong : public ::testing::Test {
protected:
    // Decoded once: it is the longest thing these tests read.
    static void SetUpTestSuite() {
        const auto decoded = AudioClip::decodeMp3File(assets / "Musics" / "1.mp3");
        error_ = decoded.error;
        clip_ = decoded.clip;
    }
    static void TearDownTestSuite() { clip_.reset(); }

    // Runs before each test: a failed decode reports its error here, and the test body, which
    // dereferences clip_, is then not run.
    void SetUp() override {
        ASSERT_TRUE(clip_) << "the build makes Musics/1.mp3 (target tutorial_content): " << error_;
    }

    static std::shared_ptr<const AudioClip> clip_;
    static std::string error_;
};
std::shared_ptr<const AudioClip> TutorialSong::clip_;
std::string TutorialSong::error_;

TEST_F(TutorialSong, LastsTheLevelAndTwoSecondsMore) {
    EXPECT_EQ(clip_->channels(), 2);
    EXPECT_EQ(clip_->sampleRate(), 44100);
    EXPECT_GE(clip_->lengthSeconds(), 78.0);
    // The tolerance is far below one frame (about 0.0000227 s), so the clip must hold exactly 80 ×
    // 44100 = 3528000 frames.
    EXPECT_NEAR(clip_->lengthSeconds(), 80.0, 1e-9);
}

TEST_F(TutorialSong, StrikesOnTheChartsMoments) {
    const MusicItem level = tutorial();
    const SignalProbe signal(clip_->samples(), clip_->sampleRate());
    std::vector<std::int32_t> sample = level.primarryStarterBeat;
    // Every fifth beat, across both tempos, and the start of every held note.
    for (std::size_t i = 0; i < level.beatList.size(); i += 5) sample.push_back(level.beatList[i]);
    for (std::size_t i = 0; i < level.longBeatList.size(); i += 2) sample.push_back(level.longBeatList[i]);
    for (const auto moment : sample) {
        const auto onset = signal.onsetNear(moment);
        ASSERT_TRUE(onset.has_value()) << "no strike at " << moment << " ms";
        // The soundfont's piano and kick speak within a few milliseconds of their key: the sound lands within
        // 5 ms of the moment, as the sample songs' notes do.
        EXPECT_NEAR(*onset, moment, 5.0) << "strike at " << moment << " ms";
    }
    // Held notes sing over the pad to their end: far louder half-way through than just after the release.
    for (std::size_t i = 0; i + 1 < level.longBeatList.size(); i += 2) {
        const double middle = (level.longBeatList[i] + level.longBeatList[i + 1]) / 2.0;
        const double after = level.longBeatList[i + 1] + 300.0;
        EXPECT_GT(signal.loudness(middle - 100, middle + 100), 3 * signal.loudness(after, after + 100))
            << "held note from " << level.longBeatList[i] << " ms";
    }
}

TEST_F(TutorialSong, PreviewIsAShortLoudExcerpt) {
    const auto preview = AudioClip::decodeMp3File(assets / "Musics" / "Previews" / "1.mp3");
    ASSERT_TRUE(preview.ok()) << preview.error;
    EXPECT_NEAR(preview.clip->lengthSeconds(), 15.0, 1e-9);
    EXPECT_LT(preview.clip->lengthSeconds(), clip_->lengthSeconds());
    const SignalProbe signal(preview.clip->samples(), preview.clip->sampleRate());
    const SignalProbe song(clip_->samples(), clip_->sampleRate());
    // The song is measured over 15 s from its middle, the preview clear of both its ends, where
    // the fades would lower the result.
    EXPECT_GT(signal.loudness(2000, 13000), 0.3 * song.loudness(32500, 47500)) << "the preview is near silent";
    EXPECT_LT(signal.peak(0, 5), 0.01) << "the preview fades in";
    EXPECT_LT(signal.peak(14995, 15000), 0.01) << "the preview fades out";
}

// The tutorial plays at the loudness of every other song, and so does its preview.
TEST_F(TutorialSong, SongAndPreviewPlayAtTheSongsLoudness) {
    const auto preview = AudioClip::decodeMp3File(assets / "Musics" / "Previews" / "1.mp3");
    ASSERT_TRUE(preview.ok()) << preview.error;
    for (const auto* clip : {clip_.get(), preview.clip.get()}) {
        const auto reading = LoudnessMeter::measure(clip->samples(), clip->channels(), clip->sampleRate());
        EXPECT_NEAR(reading.integratedLufs, -14, 1.0) << clip->name();
        EXPECT_LE(reading.truePeakDbtp, -1.0) << clip->name();
    }
}

TEST(TutorialLevel, IsTheBuiltInTutorialInItsJsonForm) {
    std::ifstream in(assets / "data" / "1.json", std::ios::binary);
    ASSERT_TRUE(in.is_open()) << "the build makes data/1.json (target tutorial_content)";
    std::ostringstream text;
    text << in.rdbuf();
    const MusicItem expected = tutorial();
    // The text must match byte for byte, and reading it back must give an equal item, so writing
    // and parsing are both covered.
    EXPECT_EQ(text.str(), expected.toJson());
    EXPECT_EQ(MusicItem::fromJson(text.str()), expected);
    EXPECT_FALSE(expected.title.empty()) << "the title comes from the settings";
}

}  // namespace
}  // namespace beatfall
