#pragma once
// The ad networks' adapters by their key in "ad_provider". The self-ad provider "own" is not
// here: it lives above the ad layer and the app hands it in (AdPages).
#include <memory>
#include <string>

#include "ads/ad_base.h"

class AdProviderFactory {
  public:
    /// The adapter for key, or null for an unknown key.
    static std::unique_ptr<AdBase> Create(const std::string& key);
};
