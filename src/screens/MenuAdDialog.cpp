/*
 * Passes the ad loader's after-level ad to the given dialog, and reports false without touching
 * the dialog when there is no loader or no ad.
 */
#include "screens/MenuAdDialog.h"

#include <optional>

#include "ads/MyAdLoader.h"
#include "ads/NativeAdDialogScript.h"

namespace beatfall {

bool MenuAdDialog::showAfterLevelAd(NativeAdDialogScript& dialog) {
    MyAdLoader* loader = MyAdLoader::Instance();
    if (loader == nullptr) return false;
    std::optional<NetworkNativeAd> ad = loader->getNativeBannerAdAfterLevel();
    if (!ad) return false;
    dialog.showAd(&*ad, false);
    return true;
}

}  // namespace beatfall
