/*
 * Routes the destination string of a tapped house ad to a screen action by exact match, and
 * reports through the result whether anything was opened. The store is looked up afresh on each
 * request, so the answer depends on the screen showing at that moment.
 */
#include "screens/AdDestinations.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/runtime/Engine.h"
#include "economy/HeartDialogScript.h"
#include "screens/PlayOpening.h"
#include "screens/StoreLayout.h"
#include "services/HouseNativeAdService.h"

namespace beatfall {
namespace {

// Null when there is no current screen, no node of the store's name on its canvas, or no store
// script on that node.
HeartDialogScript* storeOf(Engine& engine) {
    Scene* screen = engine.screens().current();
    if (screen == nullptr) return nullptr;
    Node* holder = screen->canvas().find(StoreLayout::kNodeName);
    return holder != nullptr ? holder->getComponent<HeartDialogScript>() : nullptr;
}

}  // namespace

void AdDestinations::bind(HouseNativeAdService& ads, Engine& engine) {
    // The engine is captured by reference, so it must outlive the handler kept by the ads.
    ads.setOpenDestination([&engine](std::string_view destination) { open(engine, destination); });
}

bool AdDestinations::open(Engine& engine, std::string_view destination) {
    if (destination == kTutorial) {
        PlayOpening::openTutorial(engine);
        return true;
    }
    if (destination == kStore) {
        if (HeartDialogScript* store = storeOf(engine)) {
            store->open(HeartDialogScript::Tab::Coins);
            return true;
        }
        Log::warning("an ad asked for the store on a screen without one");
        return false;
    }
    Log::warning("an ad asked for an unknown destination in the game: ", destination);
    return false;
}

}  // namespace beatfall
