/*
 * Keeps a text showing the player's coin count. OnEnable subscribes Show to the coin notice and
 * OnDisable removes that subscription, with mUser and mListener carrying the pair between them.
 * Create builds a coin picture with such a text on its right and hands back the component.
 */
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
    // OnEnable can get here before a label is set.
    if (!label) return;
    std::string text = prefix + std::to_string(coins);
    if (label->text != text) label->text = text;
}

CoinsLabel* Create(engine::GameObject* parent, const CoinCounterDef& def) {
    using namespace ui;
    const float size = def.size;
    GameObject* holder = Create(parent, RectDef{def.name, def.anchor, def.position, {size, size}});
    Create(holder, PictureDef{.name = "Coin", .texture = "pickup_coin", .size = {size, size}});
    // The count's box is shifted by half its width so that its left edge clears the picture: at
    // size 64 it is 256 wide, centred at 44.8 + 128 = 172.8, and starts at 44.8, past the coin's
    // edge at 32.
    const Vec2 textSize{size * 4, size};
    engine::Text* count = Create(holder, LabelDef{.name = "Count",
                                                  .text = "0",
                                                  .position = {size * 0.7f + textSize.x / 2, 0},
                                                  .size = textSize,
                                                  .fontSize = size * 0.72f,
                                                  .color = colors::kWarm,
                                                  .bold = true,
                                                  .align = engine::HorizontalAlign::Left});
    auto* coins = holder->AddComponent<CoinsLabel>();
    coins->label = count;
    coins->prefix = "";
    return coins;
}

}  // namespace app
