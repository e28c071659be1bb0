#include "platform/device_overlay.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/scene.h"
#include "engine/screen.h"

namespace platform {
namespace {

using engine::GameObject;
using engine::Ref;

// Keeps the layer the last root of the persistent scene, so it is drawn and hit after anything
// created there later (singletons, debug overlays).
class OverlayLayer : public engine::Component {
  public:
    void LateUpdate() override {
        GameObject* self = gameObject();
        auto& roots = self->GetScene()->Roots();
        if (!roots.empty() && roots.back().get() != self) self->SetAsLastSibling();
    }
};

class DevicePage : public engine::Component {
  public:
    PageKind kind = PageKind::FullScreen;
    std::function<void()> onBack;
    bool backPressed = false;

    void Update() override {
        if (!backPressed) return;
        backPressed = false;
        if (auto fn = onBack) fn();  // a copy: the handler may close this page
    }
    void OnDestroy() override;
};

struct OverlayState {
    Ref<GameObject> layer;
    std::vector<Ref<DevicePage>> pages;  // in opening order; the last is on top
    std::map<int, std::function<void(bool)>> listeners;
    int nextListener = 1;
    bool fullScreen = false;
    bool keyHandlerInstalled = false;
};

OverlayState& S() {
    static OverlayState s;
    return s;
}

bool Open(const DevicePage* p) {
    if (!p) return false;
    for (const GameObject* o = p->gameObject(); o; o = o->Parent())
        if (o->IsDestroyed()) return false;
    return true;
}

DevicePage* TopFullScreen() {
    auto& pages = S().pages;
    for (auto it = pages.rbegin(); it != pages.rend(); ++it)
        if (DevicePage* p = it->Get(); Open(p) && p->kind == PageKind::FullScreen) return p;
    return nullptr;
}

// Tells the listeners when the game's view changes between covered and uncovered.
void Refresh() {
    OverlayState& s = S();
    bool now = TopFullScreen() != nullptr;
    if (now == s.fullScreen) return;
    s.fullScreen = now;
    std::vector<std::function<void(bool)>> snapshot;
    for (auto& [id, fn] : s.listeners) snapshot.push_back(fn);
    for (auto& fn : snapshot) fn(now);
}

void Forget(const DevicePage* page) {
    std::erase_if(S().pages, [page](const Ref<DevicePage>& r) { return !r || r.Get() == page; });
}

void DevicePage::OnDestroy() {
    Forget(this);
    Refresh();
}

// The phone's back key belongs to the top full-screen page while one is open; desktop keys
// (the debugger's F9) still reach the app.
bool TakeKey(engine::Key key) {
    if (key != engine::Key::Back) return false;
    DevicePage* top = TopFullScreen();
    if (!top) return false;
    top->backPressed = true;
    return true;
}

GameObject* Layer() {
    OverlayState& s = S();
    if (GameObject* layer = s.layer.Get(); layer && !layer->IsDestroyed()) return layer;
    GameObject* layer = GameObject::Create("DeviceOverlay");
    // The same frame as the game's canvas: the reference resolution, origin bottom left.
    float w = float(engine::Screen::referenceWidth), h = float(engine::Screen::referenceHeight);
    layer->GetTransform().SetLayout({0, 0}, {0, 0}, {0.5f, 0.5f}, {w / 2, h / 2}, {w, h});
    layer->AddComponent<OverlayLayer>();
    engine::SceneManager::DontDestroyOnLoad(layer);
    s.layer = layer;
    if (!s.keyHandlerInstalled) {
        engine::Input::SetKeyHandler(TakeKey);
        s.keyHandlerInstalled = true;
    }
    return layer;
}

}  // namespace

GameObject* DeviceOverlay::OpenPage(std::string name, PageKind kind, float stripHeight,
                                    std::function<void()> onBack) {
    GameObject* layer = Layer();
    layer->SetAsLastSibling();
    GameObject* root = GameObject::Create(std::move(name), layer);
    auto& t = root->GetTransform();
    if (kind == PageKind::FullScreen)
        t.SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    else
        t.SetLayout({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, stripHeight});
    auto* backdrop = root->AddComponent<engine::Image>();
    backdrop->color = engine::Color::Rgb255(16, 16, 20);
    auto* page = root->AddComponent<DevicePage>();
    page->kind = kind;
    page->onBack = std::move(onBack);
    S().pages.emplace_back(page);
    Refresh();
    return root;
}

void DeviceOverlay::ClosePage(GameObject* root) {
    if (!root) return;
    DevicePage* page = root->GetComponent<DevicePage>();
    if (!Open(page)) return;
    Forget(page);
    engine::Destroy(root);
    Refresh();
}

bool DeviceOverlay::IsFullScreenOpen() { return TopFullScreen() != nullptr; }

GameObject* DeviceOverlay::FindPage(std::string_view name) {
    auto& pages = S().pages;
    for (auto it = pages.rbegin(); it != pages.rend(); ++it)
        if (DevicePage* p = it->Get(); Open(p) && p->gameObject()->Name() == name)
            return p->gameObject();
    return nullptr;
}

int DeviceOverlay::AddFullScreenListener(std::function<void(bool)> listener) {
    int id = S().nextListener++;
    S().listeners[id] = std::move(listener);
    return id;
}

void DeviceOverlay::RemoveFullScreenListener(int id) { S().listeners.erase(id); }

}  // namespace platform
