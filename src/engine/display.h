#pragma once
// Where frames go: a desktop window that also feeds input, or a headless surface drawn only when
// a picture is asked for. The runners own one and call PollEvents and DrawFrame each frame.
// Each backend has a file of its own: display_sdl.cpp and display_headless.cpp.
#include <memory>
#include <string>

namespace engine {

class Renderer;

class Display {
  public:
    /// A resizable window with the canvas letterboxed into it. Sets Screen's size. Null (and a
    /// log line) when no window can be made.
    static std::unique_ptr<Display> CreateWindow(const std::string& title, int width = 450,
                                                 int height = 800);
    /// No window and no video driver: a software renderer on a memory surface of this size.
    /// Sets Screen's size. Cheap to make; nothing is drawn until DrawFrame or SavePng.
    static std::unique_ptr<Display> CreateHeadless(int width, int height);

    virtual ~Display() = default;

    /// Window: turns pending SDL events into Input events, pause, resize and quit requests.
    /// Headless: nothing.
    virtual void PollEvents() {}
    /// Draws the loaded scenes (and shows them in a window).
    virtual void DrawFrame() = 0;
    /// Draws the current state and writes it as a PNG; false (and a log line) on failure.
    bool SavePng(const std::string& path);
    /// Sends the app to the back, as the home button would; pauses the app.
    virtual void Minimize() = 0;
    /// Brings a minimised app back; resumes it.
    virtual void Restore() = 0;
    bool IsMinimized() const { return mMinimized; }
    virtual bool IsHeadless() const = 0;

    Renderer& GetRenderer() { return *mRenderer; }

  protected:
    std::unique_ptr<Renderer> mRenderer;
    bool mMinimized = false;
};

}  // namespace engine
