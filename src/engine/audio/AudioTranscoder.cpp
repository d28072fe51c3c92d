/*
 * Gives a sound file as MP3 bytes with its length and a flag that is true when they were encoded
 * here. A file that passes the signature check is decoded once, to prove it plays and to measure
 * it, and its own bytes are returned unchanged. Another format is decoded to samples and encoded
 * at kBitrateKbps.
 */
#include "engine/audio/AudioTranscoder.h"

#include <fstream>
#include <iterator>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mp3Encoder.h"
#include "engine/audio/Mp3Signature.h"
#include "engine/audio/SoundFileDecoder.h"

namespace beatfall {
namespace {

std::vector<unsigned char> bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AudioTranscodeError("cannot open " + file.filename().string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

AudioTranscoder::Mp3 AudioTranscoder::toMp3(const std::filesystem::path& file) {
    std::vector<unsigned char> bytes = bytesOf(file);
    if (Mp3Signature::check(bytes).empty()) {
        const AudioDecodeResult decoded = AudioClip::decodeMp3(bytes, file.filename().string());
        if (!decoded.ok()) throw AudioTranscodeError(decoded.error);
        return {std::move(bytes), decoded.clip->lengthSeconds(), false};
    }
    const AudioDecodeResult decoded = SoundFileDecoder::decode(file);
    if (!decoded.ok()) throw AudioTranscodeError(decoded.error);
    const AudioClip& clip = *decoded.clip;
    try {
        Mp3 mp3{Mp3Encoder::encode(clip.samples(), {clip.channels(), clip.sampleRate(), kBitrateKbps}),
                clip.lengthSeconds(), true};
        return mp3;
    } catch (const Mp3EncodeError& error) {
        // Rethrown with the file's name, so that callers meet encoder failures as the same type as
        // open and decode failures.
        throw AudioTranscodeError("cannot make MP3 of " + file.filename().string() + ": " + error.what());
    }
}

}  // namespace beatfall
