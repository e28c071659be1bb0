#pragma once
// A modal object takes the input from everything under it. While it is the topmost modal
// object in draw order, the pointer's raycast sees only its subtree, and a component outside it
// reads no touch, no mouse button and no back key (engine::Input routes the reads). Dialogs,
// full-screen pages and the debugger are modal; the game, its heads-up display and a banner are
// not.
#include "engine/component.h"

namespace engine {

class GameObject;

class Modal : public Component {
  public:
    /// The topmost active modal object, or null.
    static GameObject* Top();
    /// Whether o is the top modal object or below it (true for anything when none is open).
    static bool Reaches(const GameObject* o);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace engine
