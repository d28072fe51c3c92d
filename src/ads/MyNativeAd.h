#pragma once

#include <string>

namespace beatfall {

class Node;

// One loaded native ad as the game's views lay it out. Pictures are what a sprite draws: an image resource or a
// file, or "shape:<outline>" for one of the game's own shapes.
class MyNativeAd {
public:
    virtual ~MyNativeAd() = default;

    virtual std::string GetHeadline() const = 0;
    virtual std::string GetDescription() const = 0;
    virtual std::string GetCallToAction() const = 0;
    virtual std::string GetImageTexture2D() const = 0;
    virtual std::string GetIconTexture2D() const = 0;
    // A tap on the view counts as a click on this ad, and on this ad only: a view reused for a newer ad reports
    // clicks to the newest one.
    virtual void setClickListener(Node& view) = 0;
};

}  // namespace beatfall
