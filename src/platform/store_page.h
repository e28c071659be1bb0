#pragma once
// The emulated device's store app: a full-screen page over the game for one app, with the
// app's icon and title, an install button that puts the package on the device (or, once it is
// there, an open button) and a back button that returns to the game. Leaving the game for it is
// an app pause and coming back a resume, as on a phone.
#include <functional>
#include <string>

#include "engine/object.h"
#include "platform/other_app_page.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace platform {

/// What the store knows of an app besides its package id.
struct StoreListing {
    std::string title;        ///< empty: the page names the app by its package id
    std::string iconPath;     ///< a picture file; empty or unreadable: iconTexture
    std::string iconTexture;  ///< a named texture; empty: a letter tile
};
/// The app's answer for a package id; the platform knows no catalogue of its own.
using StoreListingLookup = std::function<StoreListing(const std::string& packageId)>;

class StorePage : public OtherAppPage {
  public:
    /// The page root's name; its buttons are "BtnInstall" (or "BtnOpen" for an installed app)
    /// and "BtnStoreBack".
    static constexpr const char* kPageName = "StorePage";

    /// Where pages to come take titles and icons from (the app hands it in at start-up; empty:
    /// nothing is known of any app).
    static void SetListingLookup(StoreListingLookup lookup);

    /// Opens the page for packageId over everything (replacing an open store page), showing the
    /// referrer the link carried (decoded; may be empty). Installs go to deviceDir's
    /// installed-package list.
    static StorePage* Open(const std::string& packageId, const std::string& referrer,
                           const std::string& deviceDir);
    /// The open store page, or null.
    static StorePage* Current();

    const std::string& PackageId() const { return mPackageId; }
    /// The game's own package, or one the device's package manager lists.
    bool IsInstalled() const;
    /// Adds the package to the installed-package list (once).
    void Install();
    /// Opens the installed app: for the game itself, that is going back to it.
    void OpenApp();

  private:
    void OnBack() override;
    void Build(const StoreListing& listing, const std::string& referrer);
    void ShowInstalled(bool installed);

    std::string mPackageId;
    std::string mInstalledPath;
    engine::Ref<engine::GameObject> mInstallButton, mOpenButton;
};

}  // namespace platform
