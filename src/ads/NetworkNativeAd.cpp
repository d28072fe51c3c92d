#include "ads/NetworkNativeAd.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "services/NativeAdService.h"

namespace beatfall {

void NetworkNativeAd::setClickListener(Node& view) {
    if (!view.button) view.button = Button{};
    NativeAdService* service = &service_;
    // Replaces the handler an earlier ad added to this view; what the layout wired stays.
    view.button->onAddedClick = [service, ad = nativeAd] {
        Log::debug("native ad ", ad.id, " clicked");
        service->recordClick(ad);
    };
}

}  // namespace beatfall
