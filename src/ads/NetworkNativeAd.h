#pragma once

#include "ads/MyNativeAd.h"
#include "services/NativeAd.h"

namespace beatfall {

class NativeAdService;

// A native ad of the ad network (on the desktop, a house ad), with the service that counts its clicks.
class NetworkNativeAd : public MyNativeAd {
public:
    NetworkNativeAd(NativeAd nativeAd, NativeAdService& service) : nativeAd(std::move(nativeAd)), service_(service) {}

    std::string GetHeadline() const override { return nativeAd.title; }
    std::string GetDescription() const override { return nativeAd.description; }
    std::string GetCallToAction() const override { return nativeAd.callToAction; }
    std::string GetImageTexture2D() const override { return nativeAd.imageUrl; }
    std::string GetIconTexture2D() const override { return nativeAd.iconUrl; }
    // The handler an earlier ad added to the view is replaced (a button is added where it has none); the layout's
    // own handler stays. The ad is copied into the handler, so it stays valid after this object goes.
    void setClickListener(Node& view) override;

    NativeAd nativeAd;

private:
    NativeAdService& service_;
};

}  // namespace beatfall
