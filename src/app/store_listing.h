#pragma once
// What the emulated store's page shows for a package: the game's own name and icon, else the
// promotion catalogue's title and cached icon, else what the saved more-games board remembers.
// Handed to the platform at start-up: StorePage::SetListingLookup(StoreListingOf).
#include <string>

#include "platform/store_page.h"

namespace app {

platform::StoreListing StoreListingOf(const std::string& packageId);

}  // namespace app
