#pragma once
// The browser page around the game: what it calls in (the scene, visibility, the back gesture)
// and what the game tells it (a store commit to keep).

namespace app {

/// Hands the page the store's commits, so each one reaches the browser's lasting storage.
void ConnectPage();

}  // namespace app
