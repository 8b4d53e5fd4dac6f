// The SDL2 presentation layer: a window with an accelerated renderer, or, headless, a software
// renderer drawing into an offscreen surface. Both draw the same frame: the world and the
// interface are painted into a frame texture, which a window then shows and a screenshot reads.
#include <SDL.h>

#include <SDL_image.h>
#include <algorithm>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/KeyNames.h"
#include "engine/render/Presenter.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlPainter.h"

namespace md {
namespace {

// Seconds since the steady clock's own arbitrary starting point, so a single value means nothing
// and only differences count. Changes to the system time do not disturb it.
double steadySeconds() {
    using clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}

// Left is 0 and right is 1; any other button, the middle one included, comes out as 2.
int mouseButton(Uint8 b) {
    return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : 2;
}

// Owns the SDL objects from open until close. draw uses painter_ without a check, so open must
// have succeeded first. Input events go to Input, window size and mode go to Screen, and both the
// window copy and the screenshots take their pixels from frame_.
class SdlPresenter final : public Presenter {
  public:
    ~SdlPresenter() override { close(); }

    bool open(const PresenterOptions& o, std::string* error) override {
        options_ = o;
        if (o.headless) {
            // Headless runs never touch a display or a sound device.
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
            // Both hints have to be set before the subsystems start, because SDL picks its driver
            // at that moment.
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        }
        const Uint32 systems =
            SDL_INIT_VIDEO | SDL_INIT_EVENTS | (o.headless ? 0 : SDL_INIT_GAMECONTROLLER);
        // systems_ is set only after this succeeds, so a failed start leaves it at 0 and close has
        // no subsystem to quit.
        if (SDL_InitSubSystem(systems) != 0) {
            if (error) *error = std::string("cannot start SDL: ") + SDL_GetError();
            return false;
        }
        systems_ = systems;
        if (o.headless) {
            // The software renderer draws into this surface but does not own it, which is why
            // close frees the two separately.
            surface_ =
                SDL_CreateRGBSurfaceWithFormat(0, o.width, o.height, 32, SDL_PIXELFORMAT_ARGB8888);
            renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        } else {
            Uint32 flags = SDL_WINDOW_RESIZABLE;
            if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
            if (window_) {
                renderer_ =
                    SDL_CreateRenderer(window_, -1,
                                       SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                                           (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
                // A machine without a usable accelerated driver falls back to software. Target
                // texture support is asked for either way, since draw paints into frame_ first.
                if (!renderer_)
                    renderer_ = SDL_CreateRenderer(
                        window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
            }
        }
        if (!renderer_) {
            // The error text is copied before close, because the teardown calls into SDL again and
            // could replace it.
            if (error) *error = std::string("cannot create the renderer: ") + SDL_GetError();
            close();
            return false;
        }
        painter_ = std::make_unique<SdlPainter>(renderer_);
        fullScreen_ = o.fullscreen;
        int w = o.width, h = o.height;
        // A desktop fullscreen window rarely has the size asked for, so Screen is told the
        // renderer's real output. Headless keeps the requested numbers.
        outputSize(w, h);
        Screen::applied(w, h, o.fullscreen);
        return true;
    }

    // Drains the whole event queue and returns false as soon as a quit request turns up, leaving
    // any later events unread. A headless run polls nothing and carries on.
    bool pumpEvents() override {
        if (options_.headless) return true;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    return false;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    // Auto-repeat is dropped, so a held key gives one press and one release.
                    if (e.key.repeat) break;
                    // Only a flag is set here; draw saves the picture once the next frame is
                    // painted. The key still reaches Input like the others.
                    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F12)
                        screenshotRequested_ = true;
                    Input::setKey(Input::keyNameOf(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                    break;
                case SDL_MOUSEMOTION:
                    // SDL also turns touches into mouse events. Those are skipped because the
                    // finger events below already report them, and one tap would otherwise count
                    // as both a touch and a mouse action.
                    if (e.motion.which != SDL_TOUCH_MOUSEID)
                        Input::setMousePosition(
                            {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    if (e.button.which != SDL_TOUCH_MOUSEID) {
                        // The position goes in before the button, so the press is registered where
                        // it happened even if no motion event came first.
                        Input::setMousePosition(
                            {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                        Input::setMouseButton(mouseButton(e.button.button),
                                              e.type == SDL_MOUSEBUTTONDOWN);
                    }
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    // Finger coordinates run from 0 to 1 across the window: x = 0.25 on a screen
                    // 1280 wide becomes 320.
                    const Vec2 p{e.tfinger.x * static_cast<float>(Input::screenWidth()),
                                 e.tfinger.y * static_cast<float>(Input::screenHeight())};
                    // Finger ids are 64-bit; the low bits are unique among fingers down at once.
                    const int id = static_cast<int>(e.tfinger.fingerId & 0x7fffffff);
                    if (e.type == SDL_FINGERDOWN)
                        Input::touchDown(id, p);
                    else if (e.type == SDL_FINGERMOTION)
                        Input::touchMove(id, p);
                    else
                        Input::touchUp(id, p);
                    break;
                }
                case SDL_CONTROLLERDEVICEADDED:
                    // One controller is used at a time; others plugged in while it is open are
                    // ignored. Here cdevice.which is a device index, which is what the open call
                    // takes.
                    if (!pad_) {
                        pad_ = SDL_GameControllerOpen(e.cdevice.which);
                        Input::setPadConnected(pad_ != nullptr);
                    }
                    break;
                case SDL_CONTROLLERDEVICEREMOVED:
                    // On removal cdevice.which is an instance id instead, so it is compared with
                    // the open pad's own id, and unplugging a different controller changes
                    // nothing.
                    if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) ==
                                    e.cdevice.which) {
                        SDL_GameControllerClose(pad_);
                        pad_ = nullptr;
                        Input::setPadConnected(false);
                        // No more motion events come from an unplugged pad, so a stick held at
                        // that moment would otherwise keep its last value.
                        for (const char* axis :
                             {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"})
                            Input::setPadAxis(axis, 0);
                    }
                    break;
                case SDL_CONTROLLERAXISMOTION:
                    // The name is null for an axis SDL does not know, and such an event is
                    // skipped. Values are scaled by 32767, so full right gives 1 and 16384 about
                    // 0.5, while the lowest raw value, -32768, lands a hair below -1.
                    if (const char* name = SDL_GameControllerGetStringForAxis(
                            static_cast<SDL_GameControllerAxis>(e.caxis.axis)))
                        Input::setPadAxis(name, static_cast<float>(e.caxis.value) / 32767.0f);
                    break;
                case SDL_CONTROLLERBUTTONDOWN:
                case SDL_CONTROLLERBUTTONUP:
                    if (const char* name = SDL_GameControllerGetStringForButton(
                            static_cast<SDL_GameControllerButton>(e.cbutton.button)))
                        Input::setPadButton(name, e.type == SDL_CONTROLLERBUTTONDOWN);
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        int w = e.window.data1, h = e.window.data2;
                        outputSize(w, h);
                        Screen::applied(w, h, fullScreen_);
                    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        // Keys released while another window had focus never arrive.
                        const bool pad = Input::padConnected();
                        Input::reset();
                        // The pad is still plugged in and will not announce itself again, so its
                        // connected state is carried across the reset.
                        Input::setPadConnected(pad);
                    }
                    break;
                default:
                    break;
            }
        }
        return true;
    }

    int drawCalls() const override { return painter_ ? painter_->drawCalls() : 0; }
    void draw() override {
        // This comes before the size is read, so a resize or mode switch is already reflected in
        // the frame painted now.
        applyScreenRequest();
        int w = options_.width, h = options_.height;
        outputSize(w, h);
        // The frame texture is kept from one draw to the next and rebuilt only when the output
        // size changes. If creation fails, frame_ stays null and the next draw tries again.
        if (!frame_ || w != frameW_ || h != frameH_) {
            if (frame_) SDL_DestroyTexture(frame_);
            frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_TARGET, w, h);
            frameW_ = w, frameH_ = h;
            if (!frame_) {
                Log::error(std::string("cannot create the frame target: ") + SDL_GetError());
                return;
            }
        }
        painter_->beginFrame(frame_, w, h);
        RenderWorld::get().render(*painter_);
        painter_->endFrame();
        drawn_ = true;
        if (!options_.headless) {
            // Drawing has to be pointed back at the window before the finished frame is copied
            // over its whole area.
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
            SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
            SDL_RenderPresent(renderer_);
        }
        if (screenshotRequested_) {
            // Cleared before saving, so a failed save is logged once and not retried on every
            // frame.
            screenshotRequested_ = false;
            saveToFolder();
        }
    }

    bool readPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) override {
        // Both checks matter: frame_ can be null after a failed rebuild even though an earlier
        // frame was drawn.
        if (!frame_ || !drawn_) return false;
        w = frameW_, h = frameH_;
        // Four bytes per pixel with no padding between rows, so 1280 by 720 takes 3,686,400 bytes.
        // The cast comes first so the product is worked out in size_t and not in int.
        rgba.resize(static_cast<std::size_t>(w) * h * 4);
        // SDL reads pixels from the current render target, so frame_ is bound for the read and
        // released after it.
        SDL_SetRenderTarget(renderer_, frame_);
        const bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32,
                                             rgba.data(), w * 4) == 0;
        SDL_SetRenderTarget(renderer_, nullptr);
        return ok;
    }

    bool saveScreenshot(const std::string& path, std::string* error) override {
        std::vector<std::uint8_t> px;
        int w = 0, h = 0;
        if (!readPixels(px, w, h)) {
            if (error) *error = "cannot save " + path + ": no frame has been drawn";
            return false;
        }
        // The surface borrows the bytes in px without copying them, so px must outlive it, and
        // freeing the surface leaves px alone.
        SDL_Surface* shot =
            SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
        const bool ok = shot && IMG_SavePNG(shot, path.c_str()) == 0;
        if (!ok && error) *error = "cannot save " + path + ": " + SDL_GetError();
        if (shot) SDL_FreeSurface(shot);
        return ok;
    }

    void waitForNextFrame(double frameStartSeconds) override {
        // The game asks for a rate; the player's frame cap setting is the ceiling.
        const int cap =
            std::min({Screen::targetFrameRate(), Screen::frameCap(), options_.frameCap});
        if (cap <= 0) return;
        const double target = 1.0 / cap;
        // frameStartSeconds must come from the same steady clock for this to make sense. With
        // limits of 60, 30 and 120 the cap is 30, a target of 33.3 ms; a frame that took 12 ms
        // then sleeps about 21.3 ms.
        const double spent = steadySeconds() - frameStartSeconds;
        // Vsync already paces a 60 Hz display; the sleep matters for the 30 cap and for
        // displays without vsync.
        if (spent < target)
            std::this_thread::sleep_for(std::chrono::duration<double>(target - spent));
    }

    // Order matters: the painter and frame_ depend on the renderer, and the renderer draws to the
    // surface or window, so each goes before what it relies on. Everything is nulled afterwards,
    // which lets the destructor call this again after an explicit close or a failed open.
    void close() override {
        painter_.reset();
        if (frame_) SDL_DestroyTexture(frame_);
        if (pad_) SDL_GameControllerClose(pad_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        if (window_) SDL_DestroyWindow(window_);
        frame_ = nullptr, pad_ = nullptr, renderer_ = nullptr, surface_ = nullptr,
        window_ = nullptr;
        drawn_ = false;
        if (systems_) SDL_QuitSubSystem(systems_);
        systems_ = 0;
    }

  private:
    // Leaves w and h untouched when headless or without a renderer, so callers fill them with a
    // fallback first.
    void outputSize(int& w, int& h) {
        if (renderer_ && !options_.headless) SDL_GetRendererOutputSize(renderer_, &w, &h);
    }

    void applyScreenRequest() {
        if (options_.headless || !window_) return;
        const Screen::Request& r = Screen::request();
        int w = 0, h = 0;
        outputSize(w, h);
        // One change is handled per draw, with the mode switch first; a size request is looked at
        // on a later draw. Sizes are ignored in fullscreen, and a zero or negative width or height
        // asks for nothing.
        if (r.fullScreen != fullScreen_) {
            SDL_SetWindowFullscreen(window_, r.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
            fullScreen_ = r.fullScreen;
            outputSize(w, h);
            Screen::applied(w, h, fullScreen_);
        } else if (!fullScreen_ && r.width > 0 && r.height > 0 && (r.width != w || r.height != h)) {
            SDL_SetWindowSize(window_, r.width, r.height);
            // Screen is given the size measured after the change, which need not equal the one
            // requested.
            outputSize(w, h);
            Screen::applied(w, h, fullScreen_);
        }
    }

    void saveToFolder() {
        // An empty folder setting turns these screenshots off.
        if (options_.screenshotFolder.empty()) return;
        files::createDirectories(options_.screenshotFolder);
        char stamp[32];
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        std::string path =
            files::join(options_.screenshotFolder, std::string("marrowdeep-") + stamp + ".png");
        // The stamp is only precise to the second, so a second shot within the same second gets
        // the suffix -2, the next one -3.
        for (int n = 2; files::exists(path) && n < 100; ++n)
            path = files::join(options_.screenshotFolder, std::string("marrowdeep-") + stamp + "-" +
                                                              std::to_string(n) + ".png");
        std::string error;
        if (saveScreenshot(path, &error))
            Log::info("screenshot saved: " + path);
        else
            Log::error(error);
    }

    PresenterOptions options_;
    // The exact mask passed at start, so that close quits the same subsystems.
    Uint32 systems_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;
    SDL_GameController* pad_ = nullptr;
    // Holds the raw renderer pointer, so it must never outlive renderer_.
    std::unique_ptr<SdlPainter> painter_;
    int frameW_ = 0, frameH_ = 0;
    bool drawn_ = false;
    // The mode last applied to the window, compared with each request to notice a switch.
    bool fullScreen_ = false;
    bool screenshotRequested_ = false;
};

}  // namespace

std::unique_ptr<Presenter> createPresenter() {
    // The presenter comes back unopened; the caller owns it, and destroying it closes whatever was
    // opened.
    return std::make_unique<SdlPresenter>();
}

}  // namespace md
