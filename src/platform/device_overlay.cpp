/*
 * Keeps the open device pages in opening order and tells listeners when the game becomes covered
 * or uncovered. OpenPage hangs a root with a DevicePage component under a shared layer object and
 * adds it to the list; ClosePage, or the component's OnDestroy when the root is destroyed
 * directly, takes it off again. Both ways end in Refresh, which compares the list with the last
 * reported state and raises the change. Pages are held by weak-style references, so lookups check
 * that a page is still open.
 */
#include "platform/device_overlay.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/modal.h"
#include "engine/scene.h"
#include "engine/screen.h"
#include "platform/screen_layers.h"

namespace platform {
namespace {

using engine::GameObject;
using engine::Ref;

// Marks an object as a page and carries its back handler; the overlay's calls recognise a page
// root by it.
class DevicePage : public engine::Component {
  public:
    PageKind kind = PageKind::FullScreen;
    std::function<void()> onBack;

    // The back key reaches this only while the page is the top modal object.
    void Update() override;
    void OnDestroy() override;
};

void DevicePage::Update() {
    if (kind != PageKind::FullScreen || !engine::Input::GetKeyDown(engine::Key::Back)) return;
    if (auto fn = onBack) fn();  // a copy: the handler may close this page
}

struct OverlayState {
    Ref<GameObject> layer;
    std::vector<Ref<DevicePage>> pages;  // in opening order; the last is on top
    std::map<int, std::function<void(bool)>> listeners;
    int nextListener = 1;
    bool fullScreen = false;
};

OverlayState& S() {
    static OverlayState s;
    return s;
}

// A page whose object is already marked for destruction counts as closed, though its component can
// still be reached. Null is accepted and gives false.
bool Open(const DevicePage* p) { return p && !p->gameObject()->IsDoomed(); }

// Strips are passed over, so a banner opened last does not hide a full-screen page beneath it.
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
    // Only a change is reported: with two full-screen pages open, closing one leaves now true and
    // nobody is called; closing the second reports false.
    if (now == s.fullScreen) return;
    // Stored before the calls, so a listener that opens or closes a page enters Refresh again with
    // the state already up to date.
    s.fullScreen = now;
    // Listeners may add or remove themselves during the calls; one removed midway is still called
    // this time.
    std::vector<std::function<void(bool)>> snapshot;
    for (auto& [id, fn] : s.listeners) snapshot.push_back(fn);
    for (auto& fn : snapshot) fn(now);
}

void Forget(const DevicePage* page) {
    // Also sweeps out references whose page no longer exists.
    std::erase_if(S().pages, [page](const Ref<DevicePage>& r) { return !r || r.Get() == page; });
}

// After ClosePage this finds nothing left to do; it matters when the root was destroyed directly.
// Forgetting comes first so that Refresh no longer counts this page.
void DevicePage::OnDestroy() {
    Forget(this);
    Refresh();
}

// Made at first use, and made anew if the old layer was destroyed.
GameObject* Layer() {
    OverlayState& s = S();
    if (GameObject* layer = s.layer.Get(); layer && !layer->IsDestroyed()) return layer;
    GameObject* layer = GameObject::Create("DeviceOverlay");
    // The same frame as the game's canvas: the reference resolution, origin bottom left.
    float w = float(engine::Screen::referenceWidth), h = float(engine::Screen::referenceHeight);
    // Placed by its centre: for a 720 by 1280 reference the centre is at 360, 640, so the layer
    // spans from 0, 0 to 720, 1280.
    layer->GetTransform().SetLayout({0, 0}, {0, 0}, {0.5f, 0.5f}, {w / 2, h / 2}, {w, h});
    // Lets open pages live on through a scene change.
    engine::SceneManager::DontDestroyOnLoad(layer);
    s.layer = layer;
    return layer;
}

}  // namespace

GameObject* DeviceOverlay::OpenPage(std::string name, PageKind kind, float stripHeight,
                                    std::function<void()> onBack) {
    GameObject* root = GameObject::Create(std::move(name), Layer());
    auto& t = root->GetTransform();
    if (kind == PageKind::FullScreen) {
        // Anchored to all four corners with no extra size, so the root takes the layer's full
        // size.
        t.SetLayout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        root->SetDrawLayer(DrawLayerOf(ScreenLayer::Pages));
        root->AddComponent<engine::Modal>();
    } else {
        // Stretches in width only; the pivot on the lower edge makes the strip grow upwards from
        // the bottom.
        t.SetLayout({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, stripHeight});
        root->SetDrawLayer(DrawLayerOf(ScreenLayer::Banner));
    }
    auto* backdrop = root->AddComponent<engine::Image>();
    backdrop->color = engine::Color::Rgb255(16, 16, 20);
    auto* page = root->AddComponent<DevicePage>();
    page->kind = kind;
    page->onBack = std::move(onBack);
    S().pages.emplace_back(page);
    // Listeners hear of the page here, before the caller has filled the root: they find only the
    // backdrop.
    Refresh();
    return root;
}

void DeviceOverlay::ClosePage(GameObject* root) {
    if (!root) return;
    DevicePage* page = root->GetComponent<DevicePage>();
    // Makes a second close, or one for an object that is not a page, do nothing.
    if (!Open(page)) return;
    // Taken off the list before the destruction, so the Refresh below reports the change at once.
    Forget(page);
    engine::Destroy(root);
    Refresh();
}

void DeviceOverlay::SetOnBack(GameObject* root, std::function<void()> onBack) {
    DevicePage* page = root ? root->GetComponent<DevicePage>() : nullptr;
    if (Open(page)) page->onBack = std::move(onBack);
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
    // Ids count up from 1 and are not reused, so an old id cannot remove a later listener.
    int id = S().nextListener++;
    S().listeners[id] = std::move(listener);
    return id;
}

void DeviceOverlay::RemoveFullScreenListener(int id) { S().listeners.erase(id); }

}  // namespace platform
