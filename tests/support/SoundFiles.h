#pragma once

#include <filesystem>
#include <span>

namespace beatfall::testing {

// Writes a sound file the way a player's other programs would, through libsndfile: the tests' Ogg Vorbis, FLAC
// and WAV songs are made at test time.
enum class SoundFormat { OggVorbis, Flac, Wav };

// `samples` interleaved, in [-1, 1].
void writeSoundFile(const std::filesystem::path& file, SoundFormat format, std::span<const float> samples, int channels,
                    int sampleRate);

// A stereo song of two steady tones, `seconds` long at 44.1 kHz.
void writeToneFile(const std::filesystem::path& file, SoundFormat format, double seconds);

}  // namespace beatfall::testing
