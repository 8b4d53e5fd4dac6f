// The SDL2 presentation layer: a window with an accelerated renderer, or, headless, a software
// renderer drawing into an offscreen surface. Both draw the same frame.
#include <SDL.h>
#include <SDL_image.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Presenter.h"

namespace md {
namespace {

std::string keyName(SDL_Keycode key) {
    std::string n = SDL_GetKeyName(key);
    for (char& c : n) {
        if (c == ' ') c = '_';
        else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return n;
}

class SdlPresenter final : public Presenter {
public:
    ~SdlPresenter() override { close(); }

    bool open(const PresenterOptions& o, std::string* error) override {
        options_ = o;
        if (o.headless) {
            // Headless runs never touch a display or a sound device.
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
            SDL_SetHint("SDL_AUDIODRIVER", "dummy");
        }
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | (o.headless ? 0 : SDL_INIT_GAMECONTROLLER)) != 0) {
            if (error) *error = std::string("cannot start SDL: ") + SDL_GetError();
            return false;
        }
        initialised_ = true;
        if (o.headless) {
            surface_ = SDL_CreateRGBSurfaceWithFormat(0, o.width, o.height, 32, SDL_PIXELFORMAT_ARGB8888);
            renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        } else {
            Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
            if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       o.width, o.height, flags);
            if (window_) {
                renderer_ = SDL_CreateRenderer(window_, -1,
                                               SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
                if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            }
        }
        if (!renderer_) {
            if (error) *error = std::string("cannot create the renderer: ") + SDL_GetError();
            close();
            return false;
        }
        return true;
    }

    bool pumpEvents() override {
        if (options_.headless) return true;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: return false;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    if (!e.key.repeat) Input::setKey(keyName(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which != SDL_TOUCH_MOUSEID)
                        Input::setMousePosition({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    if (e.button.which != SDL_TOUCH_MOUSEID)
                        Input::setMouseButton(e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2,
                                              e.type == SDL_MOUSEBUTTONDOWN);
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                        Input::setScreenSize(e.window.data1, e.window.data2);
                    break;
                default: break;
            }
        }
        return true;
    }

    void draw() override {
        SDL_SetRenderDrawColor(renderer_, 24, 20, 28, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderPresent(renderer_);
    }

    bool saveScreenshot(const std::string& path, std::string* error) override {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) w = options_.width, h = options_.height;
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        bool ok = shot && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                               shot->pixels, shot->pitch) == 0 &&
                  IMG_SavePNG(shot, path.c_str()) == 0;
        if (!ok && error) *error = "cannot save " + path + ": " + SDL_GetError();
        if (shot) SDL_FreeSurface(shot);
        return ok;
    }

    void waitForNextFrame(double frameStartSeconds) override {
        if (options_.vsync || options_.frameCap <= 0) return;
        double target = 1.0 / options_.frameCap;
        double spent = static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency() - frameStartSeconds;
        if (spent < target) SDL_Delay(static_cast<Uint32>((target - spent) * 1000.0));
    }

    void close() override {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        if (window_) SDL_DestroyWindow(window_);
        renderer_ = nullptr, surface_ = nullptr, window_ = nullptr;
        if (initialised_) SDL_Quit();
        initialised_ = false;
    }

private:
    PresenterOptions options_;
    bool initialised_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

}  // namespace

std::unique_ptr<Presenter> createPresenter() { return std::make_unique<SdlPresenter>(); }

}  // namespace md
