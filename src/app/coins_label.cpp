#include "app/coins_label.h"

#include "core/data_user.h"

namespace app {

void CoinsLabel::Update() {
    if (!label) return;
    DataUser* user = DataUser::Instance();
    std::string text = prefix + std::to_string(user ? user->GetDataUser().coins : 0);
    if (label->text != text) label->text = text;
}

}  // namespace app
