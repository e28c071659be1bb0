#pragma once
// The emulated device's store app: a full-screen page over the game for one app, with an
// install button that puts the package on the device and a back button that returns to the
// game. Leaving the game for it is an app pause and coming back a resume, as on a phone.
#include <string>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace platform {

class StorePage : public engine::Component {
  public:
    /// The page root's name; its buttons are "BtnInstall" and "BtnStoreBack".
    static constexpr const char* kPageName = "StorePage";

    /// Opens the page for packageId over everything (replacing an open store page), showing the
    /// referrer the link carried (decoded; may be empty). Installs go to deviceDir's
    /// installed-package list.
    static StorePage* Open(const std::string& packageId, const std::string& referrer,
                           const std::string& deviceDir);
    /// The open store page, or null.
    static StorePage* Current();

    const std::string& PackageId() const { return mPackageId; }
    /// Whether the device's installed-package list holds the package.
    bool IsInstalled() const;
    /// Adds the package to the installed-package list (once).
    void Install();
    /// Returns to the game: the page closes and the app resumes.
    void Back();

    void Update() override;

  private:
    void ShowInstalled(bool installed);

    std::string mPackageId;
    std::string mInstalledPath;
    engine::Ref<engine::Button> mInstallButton;
    engine::Ref<engine::Text> mInstallLabel;
    bool mPaused = false;  // this page sent the pause notice
    bool mClosing = false;
};

}  // namespace platform
