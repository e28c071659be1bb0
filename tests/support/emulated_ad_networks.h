#pragma once
// The desktop test ad networks start afresh for every test: settings read again, nothing
// loaded, nobody subscribed.
#include "platform/ad_networks/emulated_ad_network.h"
#include "platform/ad_networks/fb_audience_sdk.h"
#include "platform/ad_networks/iron_src_sdk.h"
#include "platform/ad_networks/u3d_ads_sdk.h"
#include "platform/ad_networks/vungle_sdk.h"

inline void ResetEmulatedAdNetworks() {
    platform::emulated::EmulatedAdNetwork::ResetAll();
    platform::ironsrc::Agent::Shutdown();
    platform::u3d::Ads::Shutdown();
    platform::vungle::Sdk::Shutdown();
    platform::fban::AdSettings::ClearTestDevices();
}
