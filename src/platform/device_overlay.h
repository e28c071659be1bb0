#pragma once
// The emulated device's own screens (test ads, the share sheet, the store page). A full-screen
// page is drawn in the pages layer over the game and its dialogs and is modal: the game under it
// takes no input and its play stands still, as when a phone shows another app's screen over
// the game. A strip (a banner) is drawn in the banner layer, under dialogs and pages.
#include <functional>
#include <string>
#include <string_view>

#include "engine/game_object.h"

namespace platform {

enum class PageKind {
    FullScreen,  ///< covers the canvas; modal: takes every touch and the back key
    Strip,       ///< a band along the bottom edge; the game goes on around it
};

class DeviceOverlay {
  public:
    /// Opens a page and returns its root, named name, for the caller to fill. The root has an
    /// Image (an opaque backdrop; recolour it as wished) that stops the pointer. A full-screen
    /// root stretches over the canvas; a strip spans the bottom edge, stripHeight high.
    /// onBack runs when the back key is pressed while this is the top full-screen page; the key
    /// then reaches nothing else (empty: the key is only swallowed).
    static engine::GameObject* OpenPage(std::string name, PageKind kind, float stripHeight = 0,
                                        std::function<void()> onBack = {});
    /// Closes a page at once and destroys its root; nothing for a page that is not open.
    /// (Destroying the root directly closes it too, at the end of the frame.)
    static void ClosePage(engine::GameObject* page);
    /// Replaces what the back key does on an open page: a handler bound to a component added to
    /// the root after OpenPage. Nothing for a page that is not open.
    static void SetOnBack(engine::GameObject* page, std::function<void()> onBack);
    /// Whether a full-screen page is open now.
    static bool IsFullScreenOpen();
    /// The most recently opened page of that name that is still open, or null.
    static engine::GameObject* FindPage(std::string_view name);

    /// Told true when a first full-screen page opens and false when the last one closes; the
    /// UI root pauses and resumes play with it. Returns an id for RemoveFullScreenListener.
    static int AddFullScreenListener(std::function<void(bool fullScreen)> listener);
    static void RemoveFullScreenListener(int id);
};

}  // namespace platform
