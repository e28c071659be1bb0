// What every dialog template promises its callers beyond its looks.
#include "engine/templates.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/button.h"
#include "support/main_scene_fixture.h"

namespace {

using engine::GameObject;

struct TemplatesTest : MainSceneTest {};

// A click queued before its dialog closed may be delivered after the dialog is gone: it must
// reach nothing (a handler that still ran would open a dialog, a video or a page).
TEST_F(TemplatesTest, ClicksArrivingAfterTheirDialogIsGoneReachNothing) {
    LoadMain();
    GameObject* canvas = Root().canvas.Get();
    for (const char* path :
         {"Prefabs/UIOption", "Prefabs/UIContinue", "Prefabs/UIQuitWindow", "Prefabs/UITipGetGift",
          "Prefabs/UITipGuide", "Prefabs/UITipNoStars", "Prefabs/UITipPropsGuide",
          "Prefabs/UITipRate", "Prefabs/UITipVideoAddHints", "Prefabs/UITipVideoOpen",
          "Prefabs/UITipVideoUnavailable", "Prefabs/UIAdsWindow", "Prefabs/UIQuit",
          "Prefabs/UIMore"}) {
        SCOPED_TRACE(path);
        GameObject* dialog = engine::Templates::Instantiate(path, canvas);
        ASSERT_TRUE(dialog);
        std::vector<engine::Button*> buttons;
        dialog->GetComponentsInChildren(buttons, true);
        std::vector<std::function<void()>> clicks;
        for (engine::Button* b : buttons)
            clicks.insert(clicks.end(), b->onClick.begin(), b->onClick.end());
        engine::Destroy(dialog);
        Frames(1);
        const int live = engine::ObjectStore::LiveCount();
        for (auto& click : clicks) click();
        Frames(1);
        EXPECT_EQ(engine::ObjectStore::LiveCount(), live);
    }
}

}  // namespace
