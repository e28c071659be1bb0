#pragma once
// The emulated device's browser: a full-screen page over the game showing a web link's address,
// with a back button (and the back key) that returns to the game. Nothing is fetched: the page
// stands for the phone's browser, so a click on an ad opens nothing on the desktop. Leaving the
// game for it is an app pause and coming back a resume, as for the store.
#include <string>

#include "platform/other_app_page.h"

namespace platform {

class BrowserPage : public OtherAppPage {
  public:
    /// The page root's name; its back button is "BtnBrowserBack", the whole link "Url" and the
    /// address bar (the link without its scheme, cut to fit) "Address".
    static constexpr const char* kPageName = "BrowserPage";

    /// Opens the page for url over everything, replacing an open browser page.
    static BrowserPage* Open(const std::string& url);
    /// The open browser page, or null.
    static BrowserPage* Current();

    const std::string& Url() const { return mUrl; }

  private:
    void OnBack() override;
    void Build();

    std::string mUrl;
};

}  // namespace platform
