#pragma once
// Every screen and dialog class, for the code that opens them.
#include "ui/ui_continue.h"
#include "ui/ui_game.h"
#include "ui/ui_home.h"
#include "ui/ui_option.h"
#include "ui/ui_tips.h"
