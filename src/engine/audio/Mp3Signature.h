#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace beatfall {

// Tells an MP3 stream from other data by its first bytes, before the decoder sees them: libmpg123 resyncs through
// junk and would otherwise "decode" noise from a text page or a WAV file.
class Mp3Signature {
public:
    // How many leading bytes check() wants: enough for a large ID3 tag's header plus some padding.
    static constexpr std::size_t kProbeBytes = 64 * 1024;

    // Empty when `start` begins like an MP3 (ID3v2 tags, zero padding, then an MPEG audio frame header); otherwise
    // why it does not. A tag larger than a full probe is accepted on the tag alone.
    static std::string check(std::span<const unsigned char> start);

private:
    static bool isFrameHeader(std::span<const unsigned char> bytes);
    static std::string describe(std::span<const unsigned char> bytes);
};

}  // namespace beatfall
