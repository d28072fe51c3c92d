/*
 * Turns a score into recorded stereo audio by driving one fluidsynth instance that lives as long
 * as the renderer. The constructor configures the synthesiser and loads the font. Each render then
 * resets the instance, sets up the score's voices and turns its notes into on and off events in
 * time order. Audio is rendered up to an event's frame before the event is applied, so the order
 * of those two steps is what places a note in time. Failures surface as SynthError, while a
 * missing program costs only a warning if its bank has a first one.
 */
#include "synth/FluidRenderer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "synth/SynthError.h"

namespace beatfall {
namespace {

constexpr int controlVolume = 7;
constexpr int controlPan = 10;
constexpr int controlExpression = 11;
constexpr int controlReverb = 91;
constexpr int controlChorus = 93;
// Frames rendered per call between events: fluidsynth works in blocks of 64 frames anyway.
constexpr int chunkFrames = 4096;

// fluidsynth's own messages join the tool's log; its chatter below warnings is dropped.
void logFromFluid(int level, const char* message, void*) {
    // fluidsynth numbers its levels from the most severe upwards, so this takes panics as well as
    // errors.
    if (level <= FLUID_ERR) {
        Log::error("fluidsynth: ", message);
    } else if (level == FLUID_WARN) {
        Log::warning("fluidsynth: ", message);
    }
}

// The log function belongs to the whole library and not to one synthesiser, so the constructor
// sets it before any other fluidsynth call can report something.
void routeFluidLog() {
    for (const int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
        fluid_set_log_function(level, logFromFluid, nullptr);
    }
}

// One edge of a note, its strike or its release, at a frame counted from the start of the
// recording.
struct Event {
    std::size_t frame;
    bool on;
    int channel;
    int key;
    int velocity;
};

// Splits each note into two events. A time before zero moves to frame 0 and one past the end moves
// to `frames`, so the caller never renders outside its buffers; half a second becomes frame 22050.
std::vector<Event> eventsOf(const Score& score, std::size_t frames) {
    std::vector<Event> events;
    const auto frameOf = [&](double beat) {
        const double seconds = std::max(score.secondsAt(beat), 0.0);
        return std::min(static_cast<std::size_t>(std::llround(seconds * FluidRenderer::sampleRate)), frames);
    };
    for (const ScoreNote& note : score.notes) {
        events.push_back({frameOf(note.beat), true, note.channel, note.key, note.velocity});
        events.push_back({frameOf(note.beat + note.beats), false, note.channel, note.key, 0});
    }
    // At one frame a note is let go before it is struck again, so a repeated note sounds anew.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        // The stable sort leaves events that tie on both frame and kind in the order of the score,
        // so the notes of a chord are struck as they were listed.
        return a.frame != b.frame ? a.frame < b.frame : (!a.on && b.on);
    });
    return events;
}

}  // namespace

// Owns the fluidsynth handles. They start out null because the constructor can throw between
// creating one and the next, and the destructor then frees just what exists.
struct FluidRenderer::Synth {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    int font = FLUID_FAILED;

    ~Synth() {
        // The synthesiser goes first because it still refers to the settings it was made from.
        if (synth != nullptr) delete_fluid_synth(synth);
        if (settings != nullptr) delete_fluid_settings(settings);
    }

    void selectProgram(const ScoreVoice& voice) {
        if (fluid_synth_program_select(synth, voice.channel, font, voice.bank, voice.program) == FLUID_OK) return;
        Log::warning("the soundfont has no program ", voice.program, " in bank ", voice.bank, "; channel ",
                     voice.channel, " plays the bank's first instead");
        // Program 0 of the same bank is the last resort; if that is absent too, the channel would
        // have nothing to play and the render stops.
        if (fluid_synth_program_select(synth, voice.channel, font, voice.bank, 0) != FLUID_OK) {
            throw SynthError("the soundfont has no instrument in bank " + std::to_string(voice.bank));
        }
    }

    // Must run after the system reset, which would otherwise wipe these controllers, and before
    // the first note on the channel.
    void setUp(const ScoreVoice& voice) {
        if (voice.channel < 0 || voice.channel > 15) {
            throw SynthError("a voice's channel must be 0 to 15, not " + std::to_string(voice.channel));
        }
        selectProgram(voice);
        fluid_synth_cc(synth, voice.channel, controlVolume, std::clamp(voice.volume, 0, 127));
        // Expression scales volume, so it stays at full and leaves loudness to the voice's volume
        // and the notes' velocities.
        fluid_synth_cc(synth, voice.channel, controlExpression, 127);
        fluid_synth_cc(synth, voice.channel, controlPan, std::clamp(voice.pan, 0, 127));
        fluid_synth_cc(synth, voice.channel, controlReverb, std::clamp(voice.reverb, 0, 127));
        fluid_synth_cc(synth, voice.channel, controlChorus, std::clamp(voice.chorus, 0, 127));
    }

    void play(const Event& event) {
        if (event.on) {
            // The velocity is held to at least 1 because MIDI reads a strike at velocity 0 as a
            // release.
            fluid_synth_noteon(synth, event.channel, std::clamp(event.key, 0, 127), std::clamp(event.velocity, 1, 127));
        } else {
            fluid_synth_noteoff(synth, event.channel, std::clamp(event.key, 0, 127));
        }
    }
};

FluidRenderer::FluidRenderer(const std::filesystem::path& soundfont) : synth_(std::make_unique<Synth>()) {
    routeFluidLog();
    if (!std::filesystem::is_regular_file(soundfont)) {
        throw SynthError("no soundfont at " + soundfont.string() + " (scripts/setup installs one)");
    }
    synth_->settings = new_fluid_settings();
    if (synth_->settings == nullptr) throw SynthError("fluidsynth cannot make its settings");
    // The settings have to be in place before the synthesiser is created from them, and the rate
    // has to match the one used to turn seconds into frames.
    fluid_settings_setnum(synth_->settings, "synth.sample-rate", sampleRate);
    fluid_settings_setnum(synth_->settings, "synth.gain", 0.5);
    fluid_settings_setint(synth_->settings, "synth.polyphony", 512);
    fluid_settings_setint(synth_->settings, "synth.reverb.active", 1);
    fluid_settings_setint(synth_->settings, "synth.chorus.active", 1);
    fluid_settings_setnum(synth_->settings, "synth.reverb.room-size", 0.55);
    fluid_settings_setnum(synth_->settings, "synth.reverb.damp", 0.35);
    fluid_settings_setnum(synth_->settings, "synth.reverb.width", 0.9);
    fluid_settings_setnum(synth_->settings, "synth.reverb.level", 0.7);
    // Only the instruments a piece uses are decoded from the (compressed) soundfont.
    fluid_settings_setint(synth_->settings, "synth.dynamic-sample-loading", 1);
    synth_->synth = new_fluid_synth(synth_->settings);
    if (synth_->synth == nullptr) throw SynthError("fluidsynth cannot start");
    // The final 1 makes the channels look up their presets again in the newly loaded font.
    synth_->font = fluid_synth_sfload(synth_->synth, soundfont.string().c_str(), 1);
    if (synth_->font == FLUID_FAILED) throw SynthError("cannot read the soundfont " + soundfont.string());
}

FluidRenderer::~FluidRenderer() = default;

StereoBuffer FluidRenderer::render(const Score& score) {
    // Silences notes and effects left from an earlier render, so one renderer can play several
    // scores in turn.
    fluid_synth_system_reset(synth_->synth);
    for (const ScoreVoice& voice : score.voices) synth_->setUp(voice);
    const auto frames = static_cast<std::size_t>(std::llround(score.seconds() * sampleRate));
    std::vector<float> left(frames);
    std::vector<float> right(frames);
    // Fills the half-open range from `from` to `to` and does nothing when it is empty, as between
    // two events on one frame. A gap of 10000 frames is rendered as 4096, 4096 and 1808.
    const auto renderTo = [&](std::size_t from, std::size_t to) {
        while (from < to) {
            const int count = static_cast<int>(std::min<std::size_t>(to - from, chunkFrames));
            fluid_synth_write_float(synth_->synth, count, left.data(), static_cast<int>(from), 1, right.data(),
                                    static_cast<int>(from), 1);
            from += static_cast<std::size_t>(count);
        }
    };
    std::size_t rendered = 0;
    for (const Event& event : eventsOf(score, frames)) {
        renderTo(rendered, event.frame);
        // The lambda advances its own copy of the position, so the progress is recorded here.
        rendered = std::max(rendered, event.frame);
        synth_->play(event);
    }
    // After the last event the releases and the reverb still ring on to the end of the score.
    renderTo(rendered, frames);

    StereoBuffer audio(sampleRate, frames);
    for (std::size_t frame = 0; frame < frames; ++frame) audio.add(frame, left[frame], right[frame]);
    return audio;
}

}  // namespace beatfall
