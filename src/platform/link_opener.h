#pragma once
// Opens store and web links. Only http, https and market links are opened; any other scheme is
// refused with a log line. On the emulated device every opened link is recorded in the device
// folder and opens on the device alone: a store link shows the emulated store's page and a web
// link the emulated browser's page, over the game. Only a plain desktop program in a window
// opens web links in the desktop's browser. Nothing ever passes through a shell.
#include <functional>
#include <string>

namespace platform {

struct LinkOpenerSettings {
    std::string deviceDir;         // the emulated device's folder (opened_links.txt); empty: none
    bool openBrowser = false;      // no device: start the desktop's browser for web links
    bool showDevicePages = false;  // the device shows its store and browser pages for links
    /// Told every link that is opened, refused ones not; tests count them here.
    std::function<void(const std::string& url)> onOpened;
};

void ConfigureLinkOpener(LinkOpenerSettings settings);
/// Opens url; false when it was refused.
bool OpenURL(const std::string& url);

/// The package a store link is for: the "id" query value (percent-decoded) of a market link, or
/// of an http or https link that carries one; empty when url is no store link or the id is not
/// a package name (letters, digits and "_" in two or more "."-separated parts).
std::string StorePackageOf(const std::string& url);
/// The store's page of a package, as a market link.
std::string StoreLinkFor(const std::string& packageId);

}  // namespace platform
