#pragma once

#include <span>

namespace beatfall {

enum class ImageFormat { Unknown, Png, Jpeg };

// Tells encoded PNG and JPEG data by their first bytes, so that an image request answered with a web page (a
// captive portal, a server's error page sent as 200) fails with a clear error instead of reaching the decoder.
class ImageSignature {
public:
    static ImageFormat detect(std::span<const unsigned char> bytes);
};

}  // namespace beatfall
