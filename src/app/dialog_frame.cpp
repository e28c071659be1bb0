/*
 * Puts a coin picture and a text side by side on a panel and makes the text live by adding a
 * CoinsLabel to it.
 */
#include "app/dialog_frame.h"

#include "app/coins_label.h"

namespace app::ui {

void CoinsLine(GameObject* panel, Vec2 position) {
    Create(panel, PictureDef{.name = "HaveCoin",
                             .texture = "pickup_coin",
                             .anchor = {0.5f, 1},
                             .position = {position.x - 80, position.y},
                             .size = {36, 36}});
    // 220 wide and centred 58 right of position, the text starts at -52; the 36-wide coin ends at
    // -62, which leaves a gap of 10.
    auto* have = Create(panel, LabelDef{.name = "HaveCoins",
                                        .anchor = {0.5f, 1},
                                        .position = {position.x + 58, position.y},
                                        .size = {220, 40},
                                        .fontSize = 28,
                                        .color = colors::kWarm,
                                        .bold = true,
                                        .align = engine::HorizontalAlign::Left});
    have->gameObject()->AddComponent<CoinsLabel>()->label = have;
}

}  // namespace app::ui
