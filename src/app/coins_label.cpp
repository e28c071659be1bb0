#include "app/coins_label.h"

#include "app/ui_builder.h"
#include "engine/bind.h"

namespace app {

void CoinsLabel::OnEnable() {
    DataUser* user = DataUser::Instance();
    if (!user) return;
    mUser = user;
    mListener = user->AddCoinsListener(engine::Bind(this, &CoinsLabel::Show));
    Show(user->GetDataUser().coins);
}

// The label is set after the component is added, so the first look waits for Start.
void CoinsLabel::Start() {
    if (DataUser* user = mUser.Get()) Show(user->GetDataUser().coins);
}

void CoinsLabel::OnDisable() {
    if (DataUser* user = mUser.Get()) user->RemoveCoinsListener(mListener);
    mUser.Reset();
    mListener = 0;
}

void CoinsLabel::Show(int coins) {
    if (!label) return;
    std::string text = prefix + std::to_string(coins);
    if (label->text != text) label->text = text;
}

CoinsLabel* CoinCounter(engine::GameObject* parent, const std::string& name, engine::Vec2 anchor,
                        engine::Vec2 position, float size) {
    using namespace ui;
    GameObject* holder = Rect(parent, name, anchor, position, {size, size});
    Picture(holder, "Coin", "pickup_coin", {0.5f, 0.5f}, {0, 0}, {size, size});
    const Vec2 textSize{size * 4, size};
    engine::Text* count =
        Label(holder, "Count", "0", {0.5f, 0.5f}, {size * 0.7f + textSize.x / 2, 0}, textSize,
              size * 0.72f, colors::kWarm, true);
    count->horizontalAlign = engine::HorizontalAlign::Left;
    auto* coins = holder->AddComponent<CoinsLabel>();
    coins->label = count;
    coins->prefix = "";
    return coins;
}

}  // namespace app
