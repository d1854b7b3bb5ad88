/*
 * Ties the window, the renderer and the sound output to the engine. Open must succeed before Frame
 * is called, since Frame uses the renderer; each Frame then pumps input, steps the world and
 * swaps.
 */
#include "app/desktop_front_end.h"

#include "content/assets.h"
#include "content/desktop_controls.h"
#include "platform/audio/audio.h"
#include "platform/audio/openal_output.h"
#include "platform/render/rendering.h"
#include "platform/runtime/log.h"
#include "platform/runtime/world.h"

namespace korvane {

DesktopFrontEnd::~DesktopFrontEnd() {
    // The backend is cleared only while it is still this renderer, so one installed since by other
    // code stays in place.
    if (renderer_ && engine::World::Exists() && engine::Rendering::Backend() == renderer_.get())
        engine::Rendering::SetBackend(nullptr);
    // The GL objects go while the context still exists, before the window.
    renderer_.reset();
}

bool DesktopFrontEnd::Open(const WindowSettings& settings, std::string& error) {
    if (!window_.Open(settings, error)) return false;
    // The window's Open has already made the GL context that the renderer's Init needs.
    renderer_ = std::make_unique<engine::GlRenderer>();
    if (!renderer_->Init(error)) {
        renderer_.reset();
        return false;
    }
    engine::Rendering::SetBackend(renderer_.get());
    if (auto sound = engine::OpenAlOutput::OpenDevice(content::Assets::DefaultFolder() + "/sounds"))
        engine::Audio::SetOutput(std::move(sound));
    window_.onFocusLost = [] {
        engine::World::Current().SetApplicationPaused(true);
        content::DesktopControls::PauseForFocusLoss();
    };
    window_.onFocusGained = [] { engine::World::Current().SetApplicationPaused(false); };
    return true;
}

void DesktopFrontEnd::Frame(engine::World& world, float dt, engine::Pixels* capture) {
    window_.PumpEvents();
    if (window_.OverlayToggled()) renderer_->overlay = !renderer_->overlay;
    world.Step(dt);
    // After a swap OpenGL leaves the back buffer's contents undefined, so the capture cannot wait
    // until then.
    if (capture) *capture = engine::Screenshot::ReadBackBuffer(window_.Width(), window_.Height());
    window_.Swap();
}

}  // namespace korvane
