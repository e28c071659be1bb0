/*
 * Finds the title and icon to show for a package by asking sources in order. The game's own
 * package is answered at once; otherwise the promotion catalogue comes first and the saved board
 * fills only what is still empty. A package that no source knows gets a default listing.
 */
#include "app/store_listing.h"

#include "app/app_settings.h"
#include "engine/scene.h"
#include "promo/ad_reward_board.h"
#include "promo/self_ad.h"

namespace app {
namespace {

// The managers as they are: asking the store about an app must not start the promotion.
template <class T>
T* Existing() {
    // Null when no such object exists, so callers must check; with several, the first found is
    // used.
    std::vector<T*> found = engine::FindObjectsOfType<T>();
    return found.empty() ? nullptr : found.front();
}

}  // namespace

platform::StoreListing StoreListingOf(const std::string& packageId) {
    if (packageId == kPackageName) return {std::string(kDisplayName), "", "app_icon"};
    platform::StoreListing listing;
    if (SelfAd* catalogue = Existing<SelfAd>()) {
        for (const auto& app : catalogue->selfAdUnitList)
            if (app && app->id == packageId && !app->title.empty()) {
                // Title and icon are searched separately, so an entry may supply one without the
                // other.
                listing.title = app->title;
                break;
            }
        for (const auto& icon : catalogue->selfAdIconList)
            if (icon && icon->isLoaded && icon->id == packageId) {
                listing.iconPath = icon->iconUrl;  // the cached file's path once loaded
                break;
            }
    }
    if (AdRewardBoard* board = Existing<AdRewardBoard>(); board && board->adRewardSave)
        for (const auto& record : *board->adRewardSave)
            if (record && record->appId == packageId) {
                // Only gaps are filled: a catalogue title stays even when the icon comes from the
                // board.
                if (listing.title.empty()) listing.title = record->title;
                if (listing.iconPath.empty()) listing.iconPath = record->icon;
                break;
            }
    return listing;
}

}  // namespace app
