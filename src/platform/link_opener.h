#pragma once
// Opens store and web links. Only http, https and market links are opened; any other scheme is
// refused with a log line. On the emulated device every opened link is recorded in the device
// folder, and a store link shows the emulated store's page over the game; in a window, web
// links also open in the desktop's browser. Nothing ever passes through a shell.
#include <string>

namespace platform {

struct LinkOpenerSettings {
    std::string deviceDir;       // where opened_links.txt goes; empty: not recorded, no store
    bool openBrowser = false;    // start the desktop's browser for http and https web links
    bool showStorePage = false;  // store links open the emulated store's page (StorePage)
};

void ConfigureLinkOpener(LinkOpenerSettings settings);
/// Opens url; false when it was refused.
bool OpenURL(const std::string& url);

/// The package a store link is for: the "id" query value (percent-decoded) of a market link, or
/// of an http or https link that carries one; empty when url is no store link or the id is not
/// a package name (letters, digits and "_" in two or more "."-separated parts).
std::string StorePackageOf(const std::string& url);

}  // namespace platform
