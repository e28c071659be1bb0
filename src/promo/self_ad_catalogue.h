#pragma once
// Reading the self-ad catalogue text into icons and apps. Pure: nothing is downloaded or logged
// here, so a fuzzer can feed it anything. The reading stops at the first element that cannot be
// read; what came before it is kept, and `complete` stays false. A null is no such element: it
// is skipped (with its entry, where the entry cannot stand without it) and the reading goes on.
// Texts are cut to the limits of promo/text_limits.h.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "promo/self_ad_icon_data.h"
#include "promo/self_ad_unit_data.h"

struct SelfAdCatalogue {
    std::vector<std::shared_ptr<SelfAdIconData>> icons;
    std::vector<std::shared_ptr<SelfAdUnitData>> apps;
    bool show = false;           // "show" is exactly "true"
    bool complete = false;       // read to the end
    bool isJson = false;         // the text is a JSON object at all
    std::string stopReason;      // why the reading stopped early
    int negativePriorities = 0;  // read as 0
    int nullsSkipped = 0;        // null values and entries left out
};

/// Reads catalogue text; icon and picture URLs are the base URLs followed by the file names.
SelfAdCatalogue ReadSelfAdCatalogue(std::string_view text, const std::string& iconBaseUrl,
                                    const std::string& picBaseUrl);
