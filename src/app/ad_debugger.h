#pragma once
// The mediation debugger: an overlay over everything that shows what the ad layer is doing
// (configuration, filter check, providers and their readiness, the last draws, video count,
// menu-video clock, reminders). Toggled by F9 in the window and "key ads" in input scripts; the
// back key closes it too. It is an opaque page over everything, test ads and the store
// included, and takes every touch and key while open.
#include <string>

#include "engine/component.h"
#include "engine/text.h"

struct AdSnapshot;

class AdDebugger : public engine::Component {
  public:
    static constexpr const char* kRootName = "AdDebugger";

    /// Opens the overlay, or closes it when it is open.
    static void Toggle();
    static bool IsOpen();
    /// The overlay's text for a snapshot of the ad layer.
    static std::string Describe(const AdSnapshot& ads);

    void Update() override;

  private:
    engine::Ref<engine::Text> mText;
    double mNextRefresh = 0;
};
