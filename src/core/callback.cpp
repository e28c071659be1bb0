#include "core/callback.h"
