#pragma once
// The two scenes and every object template, built in code.

namespace app {

inline constexpr const char* kFirstScene = "LoadingScene";

/// Physics layers of the scene objects beyond the gameplay ones.
inline constexpr int kLayerDeadLine = 11;
inline constexpr int kLayerBallCatcher = 12;

/// Field geometry in canvas units: the field's origin is the centre of column 0 at the height
/// the board's rows are counted from; the launch line sits below the dead line.
inline constexpr float kFieldX = 60;
inline constexpr float kFieldY = 250;
inline constexpr float kLaunchY = -70;
inline constexpr float kBallRadius = 12;

void RegisterScenes();
void RegisterGameTemplates();
void RegisterDialogTemplates();
void RegisterPromoTemplates();
void BuildMainScene();
void BuildLoadingScene();
/// Balls never touch balls; the dead line sees only bricks and pick-ups.
void SetUpPhysicsLayers();

}  // namespace app
