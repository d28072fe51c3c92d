// MP3s come from the content server's cache and from the developer's ZRV4T folder. The signature check answers for
// any bytes; decoding gives a whole clip or a reason, and refuses with the check's reason what the check refuses.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stop_token>
#include <string>

#include "FuzzSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Mp3Decoder.h"
#include "engine/audio/Mp3Signature.h"

using beatfall::AudioDecodeResult;
using beatfall::Mp3Decoder;
using beatfall::Mp3Signature;
namespace fuzz = beatfall::fuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const unsigned char> bytes = fuzz::bytesOf(data, size);
    const std::string refusal = Mp3Signature::check(bytes.first(std::min(size, Mp3Signature::kProbeBytes)));

    const std::stop_source never;
    const AudioDecodeResult result = Mp3Decoder::decodeMemory(bytes, "fuzz.mp3", never.get_token());
    if (!refusal.empty()) {
        fuzz::check(!result.ok() && result.error == "fuzz.mp3: " + refusal, "decoding refuses what the check does");
        return 0;
    }
    if (!result.ok()) {
        fuzz::check(!result.error.empty(), "a failed decode says why");
        return 0;
    }
    const auto& clip = *result.clip;
    fuzz::check(clip.channels() == 1 || clip.channels() == 2, "a clip is mono or stereo");
    fuzz::check(clip.sampleRate() > 0, "a clip has a sample rate");
    fuzz::check(clip.frameCount() > 0, "a decoded clip holds audio");
    fuzz::check(clip.samples().size() % static_cast<std::size_t>(clip.channels()) == 0, "a clip holds whole frames");
    return 0;
}
