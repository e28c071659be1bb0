#pragma once
// Opens store and web links. On the emulated device every link is recorded in the device
// folder; in a window, http and https links also open in the desktop's browser.
#include <string>

namespace platform {

struct LinkOpenerSettings {
    std::string deviceDir;     // where opened_links.txt goes; empty: not recorded
    bool openBrowser = false;  // start the desktop's browser for http and https links
};

void ConfigureLinkOpener(LinkOpenerSettings settings);
void OpenURL(const std::string& url);

}  // namespace platform
