/*
 * Keeps the single SDK pointer; installing another destroys the old one.
 */
#include "platform/social_sdk.h"

namespace platform {
namespace {
std::unique_ptr<SocialSdk> gSdk;
}

void InstallSocialSdk(std::unique_ptr<SocialSdk> sdk) { gSdk = std::move(sdk); }

SocialSdk* GetSocialSdk() { return gSdk.get(); }

}  // namespace platform
