#pragma once
// Hands the ad layer what lives above it (AdPages): called once at start-up, before any scene.

namespace app {

void WireAds();

}  // namespace app
