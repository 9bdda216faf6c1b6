/*
 * Opens the game's window and runs its main loop until the window is closed, the game asks to quit
 * or a timed screenshot is taken. Each pass drains SDL's events into the engine's pointer, back
 * key and focus or pause calls, passes on a changed window size, steps the engine (or only the
 * real-time timers under an ad), draws, and sleeps off the rest of the frame. Drawing goes through
 * an SdlRenderer on the window's own renderer, or through SdlFrame, whose surface is uploaded to a
 * texture. F12 shots are encoded on detached threads; the timed one is read back before the frame
 * is presented.
 */
#include "platform/sdl/SdlWindow.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <iomanip>
#include <memory>
#include <sstream>
#include <thread>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Pointer.h"
#include "platform/engine/RealtimeTimers.h"
#include "platform/sdl/SdlAdLayer.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlFrame.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/services/SimulatedAd.h"
#include "platform/storage/Log.h"
#include "platform/storage/PngWriter.h"
#include "platform/views/AudioBackend.h"
#include "platform/views/ScrollView.h"

namespace mk {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// The milliseconds keep two shots taken within one second from sharing a name; they are padded to
// three digits, so 7 ms ends in "-007.png".
std::string screenshotName() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    // localtime_r fills the caller's own tm, where localtime would return a buffer shared with
    // other threads.
    localtime_r(&t, &tm);
    std::ostringstream s;
    s << "screenshot-" << std::put_time(&tm, "%Y%m%d-%H%M%S") << "-" << std::setw(3) << std::setfill('0')
      << ms << ".png";
    return s.str();
}

// An RGBA32 surface as a PNG; an error text or empty.
std::string savePng(SDL_Surface* s, const std::string& path) {
    // PngWriter is handed raw rows, so only a surface whose bytes already lie in R, G, B, A order
    // goes to it; other formats are left to SDL_image.
    if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32)
        return IMG_SavePNG(s, path.c_str()) == 0 ? "" : IMG_GetError();
    // SDL asks for a lock around direct pixel access, as some surfaces have no valid pixels
    // pointer without it. The pitch goes along because rows may be padded.
    SDL_LockSurface(s);
    std::string err = PngWriter::write(path, static_cast<const uint8_t*>(s->pixels), s->w, s->h, s->pitch);
    SDL_UnlockSurface(s);
    return err;
}

// Writes a copy of the frame as a PNG on a thread of its own, so encoding never holds up a frame.
void saveInBackground(SDL_Surface* frame, const std::string& path) {
    // The copy is made on the calling thread, since the loop draws over the frame again while the
    // encoder is still working.
    SDL_Surface* copy = frame ? SDL_DuplicateSurface(frame) : nullptr;
    if (!copy) {
        Log::warning("cannot save the screenshot " + path + ": " + SDL_GetError());
        return;
    }
    // The thread captures the pointer and the path by value, as the caller's variables are gone by
    // the time it runs. It owns the copy and frees it whether or not the write succeeded.
    std::thread([copy, path] {
        std::string err = savePng(copy, path);
        if (!err.empty())
            Log::warning("cannot write the screenshot " + path + ": " + err);
        else
            Log::debug("Screenshot saved to " + path);
        SDL_FreeSurface(copy);
    }).detach();
}

// Owns the three SDL handles. The destructor goes from the inside out, because a texture belongs
// to its renderer and the renderer to its window.
struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    // Size the streaming texture was made for, compared with each software frame to see whether it
    // still fits.
    int texW = 0, texH = 0;
    ~Window() {
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
    // Draws the engine straight into the window (accelerated renderers). With a capture path, what
    // the window shows is read back and saved there first.
    void draw(SdlRenderer& drawer, Engine& engine, const std::string& capture = {}) {
        // The scene is sized by the renderer's output in pixels, which SDL reports separately from
        // the window size used for pointer positions.
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        drawer.render(engine, w, h);
        // The read-back has to come before SDL_RenderPresent, after which SDL no longer guarantees
        // what the back buffer holds.
        if (!capture.empty()) saveShown(capture);
        SDL_RenderPresent(renderer);
    }
    // Shows a software frame: uploads it to a streaming texture the window's renderer draws.
    void present(SDL_Surface* frame, const std::string& capture = {}) {
        if (!frame) return;
        // The texture is kept from frame to frame and made anew only when the frame size changes,
        // for example when 540 x 960 becomes 600 x 960. If creation fails, the null texture makes
        // the next frame try again.
        if (!texture || texW != frame->w || texH != frame->h) {
            if (texture) SDL_DestroyTexture(texture);
            texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                        frame->w, frame->h);
            texW = frame->w;
            texH = frame->h;
        }
        if (!texture) return;
        SDL_UpdateTexture(texture, nullptr, frame->pixels, frame->pitch);
        SDL_RenderClear(renderer);
        // Null rectangles stretch the whole frame over the whole window, so a frame of another
        // size still fills it.
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        if (!capture.empty()) saveShown(capture);
        SDL_RenderPresent(renderer);
    }
    // Runs on the calling thread, unlike saveInBackground(), so the file is finished before the
    // loop ends after a timed screenshot.
    void saveShown(const std::string& path) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        // The steps depend on each other in this order: pixels are read only into a surface that
        // exists and written only after a successful read. Reading as RGBA32 matches the surface,
        // which sends savePng() down its PngWriter path.
        if (shot &&
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0 &&
            savePng(shot, path).empty())
            Log::debug("Screenshot saved to " + path);
        else
            Log::warning("cannot save the window's screenshot " + path + ": " + SDL_GetError());
        if (shot) SDL_FreeSurface(shot);
    }
};

} // namespace

// Returns 0 after the loop has ended normally, and 1 when SDL, the window or a renderer for it
// cannot be set up.
int SdlWindow::run(Engine& engine, const WindowOptions& o) {
    // Touch screens feed the pointer through their finger events only.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Nor may the mouse produce finger events, or one click would reach the pointer twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::error(std::string("cannot open the window: ") + SDL_GetError());
        return 1;
    }
    SdlAudio::install();
    // Full-screen ads stay up at their end until their close button is tapped.
    SimulatedAd::setCloseByTap(true);
    int rc = 0;
    {
        // The inner block makes the window, its renderer and the frame go away before SDL_Quit()
        // below.
        Window win;
        bool accelerated = false;
        win.window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      o.width, o.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
        if (!win.window) {
            Log::error(std::string("cannot open the window: ") + SDL_GetError());
            rc = 1;
        } else {
            win.renderer =
                SDL_CreateRenderer(win.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            // Without an accelerated renderer the window still needs something to show frames
            // with, so SDL's software renderer is the second choice.
            if (!win.renderer) win.renderer = SDL_CreateRenderer(win.window, -1, SDL_RENDERER_SOFTWARE);
            SDL_RendererInfo info{};
            // Direct drawing also needs render-target textures. An accelerated renderer without
            // them is kept, but then only shows SdlFrame's finished frames.
            if (win.renderer && SDL_GetRendererInfo(win.renderer, &info) == 0 &&
                (info.flags & SDL_RENDERER_ACCELERATED) && (info.flags & SDL_RENDERER_TARGETTEXTURE)) {
                accelerated = true;
                Log::debug(std::string("window: drawing with the accelerated renderer \"") + info.name +
                           "\"");
            } else if (win.renderer) {
                Log::debug("window: drawing in software");
            }
            if (!win.renderer) {
                Log::error(std::string("cannot draw in the window: ") + SDL_GetError());
                rc = 1;
            }
        }
        if (rc == 0) {
            // The software frame stays the reference for screenshots; an accelerated window draws the
            // same scene itself (pixels may differ slightly) and makes a software frame only for F12.
            SdlFrame frame;
            // Declared after the window, so it is destroyed before the SDL_Renderer it draws with.
            std::unique_ptr<SdlRenderer> direct;
            if (accelerated) direct = std::make_unique<SdlRenderer>(win.renderer);
            const Uint64 freq = SDL_GetPerformanceFrequency();
            // The clock starts here, which keeps the time spent opening the window out of the
            // first frame's dt and out of screenshotAfter.
            Uint64 last = SDL_GetPerformanceCounter();
            const Uint64 started = last;
            bool running = true;
            // Both are kept across passes: the first finger down owns the pointer until it lifts,
            // and events of other fingers are ignored meanwhile.
            bool fingerDown = false;
            SDL_FingerID finger = 0;
            // With direct drawing no software frame exists yet, so one is rendered for the shot.
            // Otherwise the surface still holds the frame of the previous pass and is saved as it
            // is.
            auto saveScreenshot = [&](const std::string& path) {
                if (direct && !frame.render(engine)) {
                    Log::warning("cannot draw the screenshot: " + frame.lastError());
                    return;
                }
                saveInBackground(frame.surface(), path);
            };
            while (running) {
                int w = 0, h = 0;
                // Finger events carry positions from 0 to 1, which the cases below multiply by
                // this size: x 0.5 in a window 540 wide is 270.
                SDL_GetWindowSize(win.window, &w, &h);
                SDL_Event ev;
                auto& ptr = engine.pointer();
                // While a full-screen ad shows, presses belong to it: a press on its close button
                // closes it once its time has run out. Releases still reach the game, so a press
                // the game saw before the ad still ends.
                const bool adShowing = SimulatedAd::showing();
                auto adPress = [&](float x, float y) {
                    SDL_Rect b = SdlAdLayer::closeButton(engine.screenWidth(), engine.screenHeight());
                    SDL_Point p{int(x), int(y)};
                    if (SDL_PointInRect(&p, &b)) SimulatedAd::tapClose();
                };
                // adShowing keeps its value through the whole drain, so when a tap closes the ad,
                // later presses of the same pass still do not reach the game.
                while (SDL_PollEvent(&ev)) {
                    switch (ev.type) {
                    case SDL_QUIT:
                        running = false;
                        break;
                    case SDL_KEYDOWN:
                        // A held key counts once: one step back for Esc, one file for F12.
                        if (ev.key.repeat) break;
                        // Esc is the back key: the game goes back a page, or asks to end (then the
                        // window closes after this frame). A showing ad keeps it.
                        if ((ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK) &&
                            !adShowing)
                            engine.pressBack();
                        if (ev.key.keysym.sym == SDLK_F12) {
                            std::filesystem::path dir = o.dataDir.empty() ? std::filesystem::path(".")
                                                                          : std::filesystem::path(o.dataDir);
                            saveScreenshot((dir / screenshotName()).string());
                        }
                        break;
                    case SDL_MOUSEBUTTONDOWN:
                        // Mouse events that SDL derives from touches carry SDL_TOUCH_MOUSEID; they
                        // are skipped because the finger cases already handle the touch.
                        if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT) {
                            if (adShowing)
                                adPress(float(ev.button.x), float(ev.button.y));
                            else
                                ptr.push(PointerInput::Action::Down,
                                         {float(ev.button.x), float(ev.button.y)});
                        }
                        break;
                    case SDL_MOUSEMOTION:
                        // Motion counts only while the left button is held, so the pointer gets
                        // drags but no hovering.
                        if (!adShowing && ev.motion.which != SDL_TOUCH_MOUSEID &&
                            (ev.motion.state & SDL_BUTTON_LMASK))
                            ptr.push(PointerInput::Action::Move, {float(ev.motion.x), float(ev.motion.y)});
                        break;
                    case SDL_MOUSEBUTTONUP:
                        if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT)
                            ptr.push(PointerInput::Action::Up, {float(ev.button.x), float(ev.button.y)});
                        break;
                    case SDL_MOUSEWHEEL: {
                        // The wheel scrolls the list under the mouse.
                        int mx = 0, my = 0;
                        SDL_GetMouseState(&mx, &my);
                        bool isUi = false;
                        // The object hit is usually something inside a list, so the list is looked
                        // for among its parents. hitTest() also sets isUi, and a hit outside the
                        // UI does not scroll.
                        SceneObject* hit = ptr.hitTest({float(mx), float(my)}, isUi);
                        ScrollView* list = hit ? hit->getComponentInParent<ScrollView>() : nullptr;
                        // preciseY carries the fractions of smooth wheels and touchpads; when it
                        // is 0 the whole-notch value is used.
                        float notches = ev.wheel.preciseY != 0 ? ev.wheel.preciseY : float(ev.wheel.y);
                        // A flipped wheel reports the opposite sign, so 1 becomes -1 and lists
                        // move the same way under either setting.
                        if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
                        if (list && isUi) Engine::guard("mouse wheel", [&] { list->scrollWheel(notches); });
                        break;
                    }
                    case SDL_FINGERDOWN:
                        if (adShowing) {
                            adPress(ev.tfinger.x * float(w), ev.tfinger.y * float(h));
                        } else if (!fingerDown) {
                            fingerDown = true;
                            finger = ev.tfinger.fingerId;
                            ptr.push(PointerInput::Action::Down,
                                     {ev.tfinger.x * float(w), ev.tfinger.y * float(h)});
                        }
                        break;
                    case SDL_FINGERMOTION:
                        if (!adShowing && fingerDown && ev.tfinger.fingerId == finger)
                            ptr.push(PointerInput::Action::Move,
                                     {ev.tfinger.x * float(w), ev.tfinger.y * float(h)});
                        break;
                    case SDL_FINGERUP:
                        if (fingerDown && ev.tfinger.fingerId == finger) {
                            fingerDown = false;
                            ptr.push(PointerInput::Action::Up,
                                     {ev.tfinger.x * float(w), ev.tfinger.y * float(h)});
                        }
                        break;
                    case SDL_WINDOWEVENT:
                        switch (ev.window.event) {
                        case SDL_WINDOWEVENT_FOCUS_GAINED:
                            engine.sendApplicationFocus(true);
                            break;
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            // A press the window will not see end is released where it was.
                            if (fingerDown || (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_LMASK) ||
                                ptr.isPressed())
                                ptr.push(PointerInput::Action::Up, ptr.lastScreen());
                            // A finger release that still arrives later then matches no tracked
                            // finger and pushes no second Up.
                            fingerDown = false;
                            engine.sendApplicationFocus(false);
                            break;
                        case SDL_WINDOWEVENT_MINIMIZED:
                            engine.sendApplicationPause(true);
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                            engine.sendApplicationPause(false);
                            break;
                        default:
                            break;
                        }
                        break;
                    default:
                        break;
                    }
                }
                // A closed window skips the update and the drawing but still reaches
                // sendApplicationQuit() after the loop.
                if (!running) break;
                // Read again because the events just handled may have resized the window. A width
                // or height of 0 is not passed on, and the engine keeps its last size.
                SDL_GetWindowSize(win.window, &w, &h);
                if (w > 0 && h > 0 && (w != engine.screenWidth() || h != engine.screenHeight()))
                    engine.setScreenSize(w, h);

                Uint64 now = SDL_GetPerformanceCounter();
                double dt = double(now - last) / double(freq);
                // Moved on in every pass, also under an ad, so the first game frame after an ad
                // gets the time of one pass and not the ad's whole length.
                last = now;
                // Asked afresh instead of using adShowing, as the events above may have closed the
                // ad.
                if (SimulatedAd::showing()) {
                    // The game is paused under the ad, as on a phone: only real-time calls (the
                    // ad's own timer among them) run; the paused time is not game time.
                    RealtimeTimers::runDue();
                } else {
                    engine.frame(dt);
                }
                // A negative screenshotAfter turns this off. With 2.0, the first pass to get here
                // at least two seconds after the start is captured and is the last; an empty path
                // saves nothing but still ends the loop.
                bool shootNow =
                    o.screenshotAfter >= 0 &&
                    double(SDL_GetPerformanceCounter() - started) / double(freq) >= o.screenshotAfter;
                if (direct)
                    win.draw(*direct, engine, shootNow ? o.screenshotPath : std::string());
                else if (frame.render(engine))
                    win.present(frame.surface(), shootNow ? o.screenshotPath : std::string());
                // Checked after drawing, so the frame in which the game asks to end is still
                // shown.
                if (shootNow || engine.quitRequested()) running = false;
                // Pace to 60 Hz when vsync did not already wait.
                double spent = double(SDL_GetPerformanceCounter() - now) / double(freq);
                // After 10 ms of work about 6.67 ms remain, cut to a delay of 6 ms. A pass that
                // already took a sixtieth of a second does not wait.
                if (spent < kFrameSeconds) SDL_Delay(Uint32((kFrameSeconds - spent) * 1000.0));
            }
            // Sent while the window and its renderers still exist.
            engine.sendApplicationQuit();
        }
    }
    // Also reached when the window could not be opened, since SdlAudio::install() ran before that.
    // The backend is cleared while SDL is still up.
    AudioBackend::setCurrent(nullptr);
    SDL_Quit();
    return rc;
}

} // namespace mk
