#pragma once
// The mediation debugger: an opaque page over everything (test ads and the store included) that
// shows what the ad layer is doing and acts on it. Per provider and kind it loads or shows an ad
// now or forces the next draw; per test network it turns the fill on or off in the device file;
// it clears the force and resets the interstitial counter, the videos against the cap and the
// menu video's clock; below, the last mediation events or the parameters as parsed. Toggled by
// F9 in the window and "key ads" in input scripts; the back key closes it too. Every action is
// a named button (listed in the README) and writes one log line.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/graphics.h"
#include "engine/text.h"

class AdBase;

class AdDebugger : public engine::Component {
  public:
    static constexpr const char* kRootName = "AdDebugger";
    /// Event lines shown at once; Older and Newer move by this many.
    static constexpr int kEventLines = 17;

    /// Opens the page, or closes it when it is open.
    static void Toggle();
    static bool IsOpen();

    void Update() override;

  private:
    enum class Lower { Events, Parameters };
    struct Row {
        std::string name;  // the provider's name in the button names
        engine::Ref<engine::Text> info;
        engine::Ref<engine::Text> fill;  // the fill button's label; empty: not a test network
        engine::Ref<engine::Image> fillFace;
    };

    void Build(engine::GameObject* root);
    void AddRow(AdBase& ad, int index);
    void Refresh();
    void ShowLower(Lower lower);
    void Page(int by);
    void ToggleFill(int index);
    static AdBase* Provider(int index);

    engine::Ref<engine::Text> mStatus, mLower, mNoRows;
    engine::Ref<engine::Image> mTabEvents, mTabParams;
    engine::Ref<engine::GameObject> mRoot;
    std::vector<Row> mRows;
    Lower mShown = Lower::Events;
    int mFirstEvent = 0;
    std::string mSwitches;
    double mNextRefresh = 0;
};
