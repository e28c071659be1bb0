/*
 * Sets which physics layers may collide and registers the ads, art, object templates and both
 * scenes. RegisterScenes is the entry point and calls the rest; scene content comes from the
 * callbacks it hands to the scene manager.
 */
#include "app/scenes.h"

#include "app/ad_wiring.h"
#include "app/art.h"
#include "engine/physics.h"
#include "engine/scene.h"
#include "engine/texture.h"

namespace app {

void SetUpPhysicsLayers() {
    using engine::Physics;
    constexpr int kBall = 8, kBrick = 9, kPickUp = 10;
    Physics::SetLayerCollision(kBall, kBall, false);
    for (int layer = 0; layer < Physics::kLayerCount; ++layer) {
        // Going through all layers also switches off the unwanted pairs: layer 8 ends up off for
        // the dead line and on for the ball catcher.
        Physics::SetLayerCollision(kLayerDeadLine, layer, layer == kBrick || layer == kPickUp);
        Physics::SetLayerCollision(kLayerBallCatcher, layer, layer == kBall);
    }
}

void RegisterScenes() {
    WireAds();
    RegisterArt();
    RegisterGameTemplates();
    RegisterDialogTemplates();
    RegisterPromoTemplates();
    SetUpPhysicsLayers();
    engine::SceneManager::Register("LoadingScene", [](engine::Scene&) { BuildLoadingScene(); });
    // Loading the main scene prepares each picture in its own frame.
    std::vector<engine::SceneManager::LoadStep> steps;
    // Each step holds its own copy of the name, since it can run after this loop has ended.
    for (const std::string& name : ArtNames())
        steps.push_back([name] { engine::Textures::Get(name); });
    engine::SceneManager::Register(
        "MainScene", [](engine::Scene&) { BuildMainScene(); }, std::move(steps));
}

}  // namespace app
