#include "support/SoundFiles.h"

#include <sndfile.h>

#include <stdexcept>

namespace beatfall::testing {

void writeSoundFile(const std::filesystem::path& file, SoundFormat format, std::span<const float> samples, int channels,
                    int sampleRate) {
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = sampleRate;
    switch (format) {
        case SoundFormat::OggVorbis: info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS; break;
        case SoundFormat::Flac: info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16; break;
        case SoundFormat::Wav: info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16; break;
    }
    SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
    if (sound == nullptr) throw std::runtime_error(std::string("cannot write ") + file.string() + ": " + sf_strerror(nullptr));
    const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    const sf_count_t written = sf_writef_float(sound, samples.data(), frames);
    sf_close(sound);
    if (written != frames) throw std::runtime_error("short write of " + file.string());
}

}  // namespace beatfall::testing
