#pragma once
// Hands the dialog framework the UI root's record of the top dialog: called once at start-up.

namespace app {

void WireDialogs();

}  // namespace app
