#pragma once
// Shows the player's saved coins in a text ("You have 12"), kept current while it is active by
// the player data's coin notice: the home screen, the more-games board and the continue and
// not-enough-coins dialogs show it, so every reward moves the number as it lands.
#include <string>

#include "core/data_user.h"
#include "engine/component.h"
#include "engine/text.h"

namespace app {

class CoinsLabel : public engine::Component {
  public:
    engine::Ref<engine::Text> label;
    std::string prefix = "You have ";

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

  private:
    void Show(int coins);
    engine::Ref<DataUser> mUser;
    int mListener = 0;
};

/// A coin picture of size units with the count on its right ("<name>/Count" is the text);
/// position is the picture's centre.
struct CoinCounterDef {
    std::string name = "Coins";
    engine::Vec2 anchor{0.5f, 0.5f};
    engine::Vec2 position{0, 0};
    float size = 64;
};

CoinsLabel* Create(engine::GameObject* parent, const CoinCounterDef& def);

}  // namespace app
