#pragma once
// The app's build-time settings as the layers below the app read them; the app installs its
// settings file's values here once at start-up.
#include <string>

namespace platform {

struct AppInfo {
    std::string packageName;
    std::string displayName;
    std::string defaultShareUrl;  // shared when the online parameters name no link
    std::string promoServerBase;  // the promotion asset server
};

void SetAppInfo(AppInfo info);
const AppInfo& GetAppInfo();

}  // namespace platform
