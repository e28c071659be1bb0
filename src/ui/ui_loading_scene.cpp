/*
 * Shows a loading percentage while the main scene is brought in, first as a plain frame count and
 * then from the real progress.
 */
#include "ui/ui_loading_scene.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/scene.h"

void UILoadingScene::SetText(int percent) {
    if (uiLoading) uiLoading->text = std::to_string(percent) + "%";
}

void UILoadingScene::Start() { StartCoroutine(Load()); }

engine::Task UILoadingScene::Load() {
    // One step per frame, with no loading yet: at 60 frames a second, this takes about 1.5
    // seconds.
    for (int i = 0; i < 90; ++i) {
        SetText(i);
        co_await engine::EndOfFrame();
    }
    engine::AsyncOperation* op = engine::SceneManager::LoadSceneAsync("MainScene");
    op->allowSceneActivation = false;
    while (!op->isDone) {
        // A progress of 0.5 gives 90 + 5 = 95%. With activation held back, the load stops at 0.9,
        // so that value and not isDone means ready.
        float p = op->progress;
        if (p >= 0.9f) {
            if (uiLoading) uiLoading->text = "100%";
            op->allowSceneActivation = true;
            engine::Log::Info("Load MainScene Complete!");
            co_return;
        }
        // The held-back load runs from 0 to 0.9: shown as 90% to 99%.
        SetText(std::clamp(90 + static_cast<int>(p / 0.9f * 10), 90, 99));
        co_await engine::EndOfFrame();
    }
    engine::Log::Info("Load MainScene Complete!");
}
