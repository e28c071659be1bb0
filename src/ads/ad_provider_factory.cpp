/*
 * Turns a configuration key into a newly made network adapter owned by the caller; matching is
 * exact and case-sensitive, and AdSdk::InitAds skips a key that gives null.
 */
#include "ads/ad_provider_factory.h"

#include "ads/ad_admob.h"
#include "ads/ad_facebook.h"
#include "ads/ad_iron_src.h"
#include "ads/ad_u3d.h"
#include "ads/ad_vungle.h"

std::unique_ptr<AdBase> AdProviderFactory::Create(const std::string& key) {
    if (key == "admob") return std::make_unique<AdAdmob>();
    if (key == "fb") return std::make_unique<AdFacebook>();
    if (key == "vg") return std::make_unique<AdVungle>();
    if (key == "u3d") return std::make_unique<AdU3d>();
    if (key == "ironsrc") return std::make_unique<AdIronSrc>();
    return nullptr;
}
