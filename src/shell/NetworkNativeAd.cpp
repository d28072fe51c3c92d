/*
 * Makes a tap on a view record a click; the handler holds its own copy of the ad but only a
 * pointer to the service, which must outlive the view's button.
 */
#include "shell/NetworkNativeAd.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "services/NativeAdService.h"

namespace beatfall {

void NetworkNativeAd::setClickListener(Node& view) {
    if (!view.button) view.button = Button{};
    NativeAdService* service = &service_;
    view.button->onClick = [service, ad = nativeAd] {
        Log::debug("native ad ", ad.id, " clicked");
        service->recordClick(ad);
    };
}

}  // namespace beatfall
