#pragma once
// Hands the game its calls upward (the game screen's and the UI root's, by their names there),
// each bound to the object that answers it.

class UIGame;

namespace app {

void WireGame(UIGame* game);

}  // namespace app
