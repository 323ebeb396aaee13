/*
 * Shows the indexed canvas in an SDL window and turns SDL input into the program's events. All
 * state sits in State, and the public methods work on it. For output, present expands a changed
 * canvas into a texture, and show scales that texture into the window. For input, pollEvent drains
 * the SDL queue through translate into the ready queue and hands out one event per call; keys take
 * a detour through the KeyTranslator. Mouse positions pass through three systems: window
 * coordinates, renderer pixels and canvas pixels. SDL video must be started before openMode
 * creates the window, renderer and texture.
 */
#include "ui/platform/sdl_backend.h"

#include <SDL.h>
#include <SDL_syswm.h>
// The X11 headers that SDL_syswm.h brings define these as macros.
#undef CursorShape
#undef None

#include <algorithm>
#include <array>
#include <deque>
#include <optional>

#include "model/core/cp866.h"
#include "ui/platform/cursor_shapes.h"
#include "ui/platform/frame_convert.h"
#include "ui/platform/key_translator.h"
#include "ui/platform/system_memory.h"
#include "ui/platform/time_of_day.h"
#include "ui/platform/window_layout.h"

namespace velmo {

struct SdlBackend::State {
  SdlOptions options;
  int modeIndex = kDefaultScreenMode;
  // Replaced by the first openMode, which still divides by this size when it rescales the mouse
  // position, so it must not be zero.
  Canvas screen{640, 480};
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::array<SDL_Cursor*, 3> cursors{};
  CursorShape cursor = CursorShape::Arrow;
  bool mouseVisible = true;
  // The factor chosen at the last mode change; a window resized by the user does not alter it.
  int scale = 1;
  std::string error;
  KeyboardHook hook;
  std::deque<Event> ready;
  // Initialised from ready and hook, so it must stay declared after both.
  KeyTranslator keys{ready, hook};
  std::optional<Canvas> shown;  // the frame last put into the texture
  // The last known position in canvas pixels, not window coordinates.
  Point mouse;
  std::uint8_t buttons = 0;
  bool videoStarted = false;

  // Copes with a half-built state, because open drops it on any failure. Textures go before their
  // renderer, the renderer before its window, and the video subsystem last, and only if it was
  // started.
  ~State() {
    for (SDL_Cursor* c : cursors) {
      if (c != nullptr) SDL_FreeCursor(c);
    }
    if (texture != nullptr) SDL_DestroyTexture(texture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Call this directly after the failing SDL call, before another one can replace SDL's error
  // text.
  bool fail(const std::string& what) {
    error = what + ": " + SDL_GetError();
    return false;
  }

  // Worked out anew on each call, because the user can resize the window at any time.
  PictureRect picture() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return placePicture(screen.width(), screen.height(), w, h);
  }

  // Creates or resizes the window for a mode and gives it a new texture and canvas. The steps that
  // can fail come first; canvas, scale and mode index change only once the texture exists. The
  // window may already have its new size when the texture fails, which is why setScreenMode
  // reopens the previous mode.
  bool openMode(int index) {
    const auto mode = screenMode(index);
    if (!mode) {
      error = "there is no screen mode " + std::to_string(index);
      return false;
    }
    SDL_Rect usable{0, 0, 1024, 768};
    const int display = window != nullptr ? SDL_GetWindowDisplayIndex(window) : 0;
    // SDL gives a negative display index on error, which becomes display 0. If the bounds are
    // unknown too, a 1024x768 desktop is assumed.
    if (SDL_GetDisplayUsableBounds(std::max(display, 0), &usable) != 0) usable = {0, 0, 1024, 768};
    const int newScale =
        chooseScale(mode->width, mode->height, usable.w, usable.h, options.scale);
    const PictureRect one = pictureSize(mode->width, mode->height);
    const int windowWidth = one.width * newScale;
    const int windowHeight = one.height * newScale;

    if (window == nullptr) {
      window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, windowWidth, windowHeight,
                                SDL_WINDOW_RESIZABLE);
      if (window == nullptr) return fail("cannot open the window");
      // No vertical sync: the event loop presents while a model runs and
      // must not wait for the display each time.
      renderer = SDL_CreateRenderer(window, -1, 0);
      if (renderer == nullptr) return fail("cannot draw into the window");
    } else {
      // Window and renderer outlive a mode change; only the texture depends on the mode's size.
      SDL_SetWindowSize(window, windowWidth, windowHeight);
    }
    SDL_Texture* fresh = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, mode->width, mode->height);
    if (fresh == nullptr) return fail("cannot make the screen texture");
    // The old texture is freed only after the new one exists, so a failure leaves the old one
    // usable.
    if (texture != nullptr) SDL_DestroyTexture(texture);
    texture = fresh;

    // Kept for the mouse rescaling below, as the next assignment replaces the canvas.
    const int oldWidth = screen.width();
    const int oldHeight = screen.height();
    // Assigns to the same object, so a reference from screen() stays valid, but the earlier
    // drawing is gone.
    screen = Canvas(*mode);
    // Without a remembered frame the next present cannot skip drawing into the new texture.
    shown.reset();
    modeIndex = index;
    scale = newScale;
    // Keeps the pointer at the same relative place: going from 640x480 to 1024x768, (320, 240)
    // becomes (512, 384).
    mouse = {std::clamp(mouse.x * mode->width / oldWidth, 0, mode->width - 1),
             std::clamp(mouse.y * mode->height / oldHeight, 0, mode->height - 1)};
    return true;
  }

  // The two Shift keys have separate bits, while left and right Ctrl share one, as do left and
  // right Alt.
  std::uint8_t shiftOf(SDL_Keymod mod) const {
    std::uint8_t s = 0;
    if (mod & KMOD_LSHIFT) s |= shift::kLeftShift;
    if (mod & KMOD_RSHIFT) s |= shift::kRightShift;
    if (mod & KMOD_CTRL) s |= shift::kCtrl;
    if (mod & KMOD_ALT) s |= shift::kAlt;
    return s;
  }

  // Called before a mouse or quit event is queued, so that a key the translator still holds comes
  // ahead of it.
  void flushPendingKey() { keys.flush(); }

  void onKeyDown(const SDL_KeyboardEvent& k) {
    const auto mod = static_cast<SDL_Keymod>(k.keysym.mod);
    // Uses the modifiers stored in the event, which belong to the moment of the key press and not
    // to the moment of reading.
    keys.keyDown(k.keysym.scancode, shiftOf(mod), (mod & KMOD_NUM) != 0);
  }

  void onKeyUp(const SDL_KeyboardEvent& k) { keys.keyUp(k.keysym.scancode); }

  // SDL text events carry no modifiers, so the current state is asked for.
  void onText(const char* utf8) { keys.text(utf8, shiftOf(SDL_GetModState())); }

  std::uint8_t buttonBit(std::uint8_t sdlButton) const {
    switch (sdlButton) {
      case SDL_BUTTON_LEFT:
        return mouse_button::kLeft;
      case SDL_BUTTON_RIGHT:
        return mouse_button::kRight;
      case SDL_BUTTON_MIDDLE:
        return mouse_button::kMiddle;
      default:
        // Other buttons have no bit; translate drops their events.
        return 0;
    }
  }

  // Window coordinates (what mouse events carry) and renderer pixels differ
  // on high-density displays; the picture is placed in renderer pixels.
  void windowToOutput(int& x, int& y) const {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    if (ww > 0 && wh > 0) {
      // Multiplies in 64 bits before dividing. In an 800-wide window with 1600 output pixels, x
      // 100 becomes 200. The test above avoids a division by zero and leaves the point unchanged.
      x = static_cast<int>(static_cast<long long>(x) * ow / ww);
      y = static_cast<int>(static_cast<long long>(y) * oh / wh);
    }
  }
  // The inverse of windowToOutput, needed when the program places the pointer itself.
  void outputToWindow(int& x, int& y) const {
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    if (ow > 0 && oh > 0) {
      x = static_cast<int>(static_cast<long long>(x) * ww / ow);
      y = static_cast<int>(static_cast<long long>(y) * wh / oh);
    }
  }

  void onMouse(EventKind kind, int wx, int wy, std::uint8_t changed, bool doubleClick) {
    // Must come before windowToScreen, since picture() is measured in renderer pixels.
    windowToOutput(wx, wy);
    const ScreenPoint p = windowToScreen(picture(), screen.width(), screen.height(), wx, wy);
    // Position and buttons change as soon as the SDL event is translated, so they can be ahead of
    // events still waiting in ready.
    mouse = {p.x, p.y};
    if (kind == EventKind::MouseDown) buttons = static_cast<std::uint8_t>(buttons | changed);
    if (kind == EventKind::MouseUp) buttons = static_cast<std::uint8_t>(buttons & ~changed);
    Event e = Event::mouseEvent(kind, p.x, p.y, buttons, changed, doubleClick);
    // mouseEvent takes no modifier state, so it is filled in afterwards.
    e.mouse.shiftState = shiftOf(SDL_GetModState());
    ready.push_back(e);
  }

  void translate(const SDL_Event& e) {
    switch (e.type) {
      case SDL_QUIT: {
        flushPendingKey();
        Event q;
        q.kind = EventKind::Quit;
        ready.push_back(q);
        break;
      }
      case SDL_WINDOWEVENT:
        // A window uncovered or resized shows the last frame again.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
            e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          // Draws from the texture, so canvas changes made since the last present stay unseen.
          show();
        }
        break;
      case SDL_KEYDOWN:
        onKeyDown(e.key);
        break;
      case SDL_KEYUP:
        onKeyUp(e.key);
        break;
      case SDL_TEXTINPUT:
        onText(e.text.text);
        break;
      case SDL_MOUSEMOTION:
        flushPendingKey();
        onMouse(EventKind::MouseMove, e.motion.x, e.motion.y, 0, false);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        flushPendingKey();
        const std::uint8_t bit = buttonBit(e.button.button);
        if (bit == 0) break;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // A third quick click counts as a double click too; releases never do.
        onMouse(down ? EventKind::MouseDown : EventKind::MouseUp, e.button.x, e.button.y, bit,
                down && e.button.clicks >= 2);
        break;
      }
      default:
        break;
    }
  }

  // Puts the texture's frame into the window, letterboxed.
  void show() {
    const PictureRect p = picture();
    const SDL_Rect target{p.x, p.y, p.width, p.height};
    // The clear paints the borders black where the picture does not cover the window.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &target);
    SDL_RenderPresent(renderer);
  }

  // Builds the two bit planes SDL expects, 16 pixels in 2 bytes a row. For x 10, y 3 the byte is 3
  // * 2 + 1 = 7 and the bit 0x80 >> 2 = 0x20.
  SDL_Cursor* makeCursor(CursorShape shape) {
    const CursorPicture& p = cursorPicture(shape);
    std::array<Uint8, 32> data{};
    std::array<Uint8, 32> mask{};
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const char c = p.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
        const std::size_t byte = static_cast<std::size_t>(y * 2 + x / 8);
        const auto bit = static_cast<Uint8>(0x80 >> (x % 8));
        // A '#' sets both planes and shows black; other non-blank characters set only the mask and
        // show white; a blank sets neither and is transparent.
        if (c == '#') data[byte] |= bit;
        if (c != ' ') mask[byte] |= bit;
      }
    }
    return SDL_CreateCursor(data.data(), mask.data(), 16, 16, p.hotX, p.hotY);
  }
};

// Each early return destroys the state, which releases whatever had been created so far.
std::unique_ptr<SdlBackend> SdlBackend::open(const SdlOptions& options, std::string* error) {
  auto state = std::make_unique<State>();
  state->options = options;
  // Set before openMode, because SDL reads this hint when a texture is created.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // nearest pixel: sharp blocks
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error != nullptr) *error = std::string("cannot start SDL video: ") + SDL_GetError();
    return nullptr;
  }
  state->videoStarted = true;
  // An unknown mode index falls back to the default mode, whereas a known mode that cannot be
  // opened is an error.
  if (!state->openMode(screenMode(options.screenMode) ? options.screenMode : kDefaultScreenMode)) {
    if (error != nullptr) *error = state->error;
    return nullptr;
  }
  for (int i = 0; i < 3; ++i) {
    // A cursor that could not be made stays null and is tolerated; the array index is the numeric
    // value of the shape.
    state->cursors[static_cast<std::size_t>(i)] = state->makeCursor(static_cast<CursorShape>(i));
  }
  if (state->cursors[0] != nullptr) SDL_SetCursor(state->cursors[0]);
  // onText depends on SDL_TEXTINPUT events, which arrive only while text input is on.
  SDL_StartTextInput();
  return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(state)));
}

SdlBackend::SdlBackend(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Defined here, where State is complete, as unique_ptr needs that to delete it.
SdlBackend::~SdlBackend() = default;

unsigned long SdlBackend::x11Window() const {
  SDL_SysWMinfo info;
  // SDL requires the version to be filled in before the query. Where the window is not an X11 one,
  // the result is 0.
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(state_->window, &info) != SDL_TRUE) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) return static_cast<unsigned long>(info.info.x11.window);
#endif
  return 0;
}

int SdlBackend::scale() const { return state_->scale; }

bool SdlBackend::setScreenMode(int index) {
  const int previous = state_->modeIndex;
  if (state_->openMode(index)) return true;
  // Saved because reopening the previous mode can overwrite the message. That reopening also
  // installs a new canvas, so the caller has to draw again even after a false result.
  const std::string why = state_->error;
  state_->openMode(previous);
  state_->error = why;
  return false;
}

int SdlBackend::screenModeIndex() const { return state_->modeIndex; }

Canvas& SdlBackend::screen() { return state_->screen; }

void SdlBackend::present() {
  State& s = *state_;
  // The loop presents often while a model runs; an unchanged frame costs a
  // comparison only.
  if (s.shown && s.shown->pixels() == s.screen.pixels() &&
      s.shown->palette() == s.screen.palette()) {
    return;
  }
  s.shown = s.screen;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(s.texture, nullptr, &pixels, &pitch) == 0) {
    // The pitch is in bytes and the pixels are 4 bytes each, so 2560 becomes 640. It can exceed
    // the width, so rows must be stepped by it.
    expandToArgb(s.screen, static_cast<std::uint32_t*>(pixels), pitch / 4);
    SDL_UnlockTexture(s.texture);
  }
  s.show();
}

bool SdlBackend::pollEvent(Event& event) {
  State& s = *state_;
  // SDL is asked only when ready is empty, so queued events keep their order. One SDL event can
  // yield none or several of ours.
  if (s.ready.empty()) {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) s.translate(e);
    // The SDL queue is now drained, so a key still held back is released instead of waiting for
    // the next call.
    s.flushPendingKey();
  }
  if (s.ready.empty()) return false;
  event = s.ready.front();
  s.ready.pop_front();
  return true;
}

void SdlBackend::waitEvent(int hundredths) {
  // An event already translated must not be delayed by waiting for SDL.
  if (!state_->ready.empty()) return;
  // The null pointer leaves the event in SDL's queue for pollEvent. Hundredths become
  // milliseconds, 5 giving 50, and a negative time counts as 0.
  SDL_WaitEventTimeout(nullptr, std::max(hundredths, 0) * 10);
}

void SdlBackend::setKeyboardHook(KeyboardHook hook) { state_->hook = std::move(hook); }

std::uint8_t SdlBackend::shiftState() const { return state_->shiftOf(SDL_GetModState()); }

void SdlBackend::setMouseCursor(CursorShape shape) {
  // Recorded even if the shape has no SDL cursor, so mouseCursor returns what was asked for.
  state_->cursor = shape;
  SDL_Cursor* c = state_->cursors[static_cast<std::size_t>(shape)];
  if (c != nullptr) SDL_SetCursor(c);
}

CursorShape SdlBackend::mouseCursor() const { return state_->cursor; }

void SdlBackend::showMouse(bool visible) {
  state_->mouseVisible = visible;
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool SdlBackend::mouseVisible() const { return state_->mouseVisible; }

void SdlBackend::setMousePosition(int x, int y) {
  State& s = *state_;
  x = std::clamp(x, 0, s.screen.width() - 1);
  y = std::clamp(y, 0, s.screen.height() - 1);
  // Goes the opposite way to onMouse: canvas to renderer pixels, then to the window coordinates
  // that the warp call takes.
  ScreenPoint w = screenToWindow(s.picture(), s.screen.width(), s.screen.height(), x, y);
  s.outputToWindow(w.x, w.y);
  SDL_WarpMouseInWindow(s.window, w.x, w.y);
  // Stored at once, so mousePosition is right before any motion event arrives.
  s.mouse = {x, y};
}

Point SdlBackend::mousePosition() const { return state_->mouse; }

std::uint8_t SdlBackend::mouseButtons() const { return state_->buttons; }

std::uint32_t SdlBackend::clock() { return localTimeOfDay(); }

std::uint64_t SdlBackend::freeMemory() { return systemFreeMemory(); }

const std::string& SdlBackend::error() const { return state_->error; }

}  // namespace velmo
