#pragma once

namespace beatfall {

class NativeAdDialogScript;

// The full-screen native ad the menu shows as a play leads to it: the ad loaded for after a level (the play that
// just ended loaded it), once one has loaded.
class MenuAdDialog {
public:
    // Shows the ad loader's after-level ad in `dialog` over its opaque backdrop; true when it did. Nothing without
    // a loader or before such an ad has loaded.
    static bool showAfterLevelAd(NativeAdDialogScript& dialog);
};

}  // namespace beatfall
