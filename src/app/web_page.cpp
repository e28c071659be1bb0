#include "app/web_page.h"

#include <emscripten.h>

#include <string>

#include "app/scene_dump.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/pref_store.h"

namespace app {

void ConnectPage() {
    if (engine::PrefStore* store = engine::Prefs())
        store->SetOnCommitted([] { EM_ASM(if (Module.volleyKeep) Module.volleyKeep();); });
}

}  // namespace app

// Called by the page's script (index.html).
extern "C" {

/// The --dump-scene JSON of this moment; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* volley_scene() {
    static std::string dump;
    dump = app::DumpScene();
    return dump.c_str();
}

/// The page hidden (another tab or app) is the app's pause; shown again, its resume.
EMSCRIPTEN_KEEPALIVE void volley_visible(int visible) {
    engine::Engine::SetAppPaused(visible == 0);
}

/// The page's back gesture is the phone's back key.
EMSCRIPTEN_KEEPALIVE void volley_back() { engine::Input::QueueKey(engine::Key::Back); }
}
