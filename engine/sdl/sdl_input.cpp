/*
 * Translates SDL events into touches, back-key presses and quit requests, one event per call of
 * handle(). Mouse positions pass through toDesign(), from window to frame to design coordinates.
 * The flag down_ keeps touches paired: moved, ended and cancelled are sent only after a began, and
 * a second press is ignored until the first has finished.
 */
#include "engine/sdl/sdl_input.h"

#include <SDL.h>

#include "engine/app/app.h"
#include "engine/input/input.h"

namespace ge {

SdlInput::SdlInput(std::function<Pt2(Pt2)> windowToFrame) : windowToFrame_(std::move(windowToFrame)) {}

Pt2 SdlInput::toDesign(int x, int y) const {
    Pt2 window{static_cast<float>(x), static_cast<float>(y)};
    // Without a mapping function, window coordinates are taken as frame pixels.
    Pt2 frame = windowToFrame_ ? windowToFrame_(window) : window;
    return App::get().frameToDesign(frame);
}

bool SdlInput::handle(const SDL_Event& e) {
    Input& input = Input::get();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button != SDL_BUTTON_LEFT || down_) return false;
            down_ = true;
            input.injectTouch(0, TouchPhase::began, toDesign(e.button.x, e.button.y));
            return true;
        case SDL_MOUSEMOTION:
            if (!down_) return false;
            input.injectTouch(0, TouchPhase::moved, toDesign(e.motion.x, e.motion.y));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT || !down_) return false;
            down_ = false;
            input.injectTouch(0, TouchPhase::ended, toDesign(e.button.x, e.button.y));
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            SDL_Keycode k = e.key.keysym.sym;
            if (k != SDLK_ESCAPE && k != SDLK_BACKSPACE && k != SDLK_AC_BACK) return false;
            // A held key repeats its key-down event; repeats count as handled but inject nothing,
            // so one press gives one key-down.
            if (e.type == SDL_KEYDOWN && e.key.repeat) return true;
            input.injectKey(KeyCode::back, e.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                App::get().requestQuit();
                return true;
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && down_) {
                down_ = false;
                int x = 0, y = 0;
                // A focus event carries no position, so the cancelled touch takes the pointer's
                // last known place.
                SDL_GetMouseState(&x, &y);
                input.injectTouch(0, TouchPhase::cancelled, toDesign(x, y));
                return true;
            }
            return false;
        case SDL_QUIT:
            App::get().requestQuit();
            return true;
        default:
            return false;
    }
}

}  // namespace ge
