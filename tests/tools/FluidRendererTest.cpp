#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SignalProbe.h"
#include "synth/FluidRenderer.h"
#include "synth/SynthError.h"

namespace beatfall {
namespace {

using testing::SignalProbe;

// The soundfont the build plays the menu music on.
class FluidRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { renderer_ = std::make_unique<FluidRenderer>(BEATFALL_SOUNDFONT); }
    static void TearDownTestSuite() { renderer_.reset(); }

    static Score oneNote(int channel, int bank, int program, int key) {
        Score score;
        score.beatsPerMinute = 120;
        score.lengthBeats = 2;
        score.tailSeconds = 0.5;
        score.voices = {{channel, bank, program, 110, 64, 0, 0}};
        score.notes = {{1, 0.5, channel, key, 110}};
        return score;
    }

    static std::unique_ptr<FluidRenderer> renderer_;
};
std::unique_ptr<FluidRenderer> FluidRendererTest::renderer_;

TEST_F(FluidRendererTest, StrikesANoteOnTheFrameItsBeatFallsOn) {
    const StereoBuffer audio = renderer_->render(oneNote(0, 0, 0, 72));
    EXPECT_EQ(audio.sampleRate(), 44100);
    EXPECT_EQ(audio.frameCount(), 44100u * 3 / 2) << "two beats at 120 and the tail";
    const SignalProbe signal(audio.samples(), audio.sampleRate());
    // The synthesiser starts a note within its 64-frame block (1.5 ms); the piano's attack rises over a few more.
    EXPECT_LT(signal.peak(0, 500), 1e-5) << "silent before the note";
    EXPECT_GT(signal.peak(500, 502.5), 1e-4) << "sounding at once";
    const auto onset = signal.onsetNear(500);
    ASSERT_TRUE(onset.has_value());
    EXPECT_GE(*onset, 500);
    EXPECT_LE(*onset, 508);
    // A piano's C5, not noise: its fundamental stands far above a note a tritone away.
    EXPECT_GT(signal.strengthOf(523.25, 510, 700), 5 * signal.strengthOf(740.0, 510, 700));
}

TEST_F(FluidRendererTest, PlaysTheDrumKitOnTheDrumChannelAndStartsEachRenderAfresh) {
    const StereoBuffer kick = renderer_->render(oneNote(Score::drumChannel, Score::drumBank, 0, 36));
    const SignalProbe signal(kick.samples(), kick.sampleRate());
    EXPECT_LT(signal.peak(0, 500), 1e-5) << "nothing rings on from the render before";
    EXPECT_GT(signal.peak(500, 504), 0.01) << "a kick drum's sharp strike";
    EXPECT_GT(signal.strengthOf(60, 500, 600), 5 * signal.strengthOf(2000, 500, 600)) << "low and heavy";
}

TEST(FluidRenderer, RefusesAMissingOrUnreadableSoundfontNamingIt) {
    try {
        FluidRenderer renderer("/nonexistent/GeneralUser.sf2");
        FAIL() << "accepted";
    } catch (const SynthError& error) {
        EXPECT_NE(std::string(error.what()).find("/nonexistent/GeneralUser.sf2"), std::string::npos) << error.what();
    }
    // A file that is there but is no soundfont: this very test's source.
    EXPECT_THROW(FluidRenderer renderer(__FILE__), SynthError);
}

}  // namespace
}  // namespace beatfall
