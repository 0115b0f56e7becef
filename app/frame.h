// The program frame as handlers see it: window definitions, handler tables,
// the live window and its controls, and the four operations handlers use
// (load a window, request its destruction, show a message box, report a
// fatal error). Free of toolkit types: the frame's shared code (the rest of
// app/) carries these out over a platform (app/platform.h), which each
// implementation (app/qt/, app/win32/, app/web/) supplies.
#pragma once

#include <cstdint>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/codepage.h"

namespace frame {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A stored font. `height` is a character height in pixels; negative means the
// height of the characters without internal leading (the usual way fonts are
// stored here). An empty face means the toolkit's default GUI font.
struct Font {
  std::string face;
  int height = 0;
  int weight = 400;  // 400 regular, 700 bold
};

enum class ControlKind { TransparentLabel, EditBox, PictureBox, HyperlinkBox };
enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Centre, Bottom };
enum class TextEffect { None, Raised, Sunken, Shadow };
enum class Cursor { Arrow, PointingHand };
enum class ScrollBars { None, Vertical };

// What a control is to assistive technology such as a screen reader. ByKind:
// a transparent label is a label named by its caption, an edit box a text
// box, a picture box an image, a hyperlink box a link named by its caption.
// None: not shown to it at all (a store the player never sees).
enum class AccessibleRole { ByKind, Label, CheckBox, Link, PushButton, None };

struct Accessibility {
  AccessibleRole role = AccessibleRole::ByKind;
  // A check box is named by the caption of this control of its window (the
  // caption beside it); empty: by its own caption.
  std::string namedBy;
  // A check box is checked while its own caption is this text.
  GbText checkedCaption;
};

// One control of a window definition. Only the fields its kind uses matter.
struct ControlDef {
  std::string name;
  ControlKind kind = ControlKind::TransparentLabel;
  int left = 0, top = 0, width = 0, height = 0;
  GbText text;               // caption of a label or link, content of an edit box
  std::optional<Font> font;  // none: the default GUI font
  Rgb colour{};              // text colour of a label, normal colour of a link
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Centre;
  TextEffect effect = TextEffect::None;
  Cursor cursor = Cursor::Arrow;
  bool visible = true;
  bool enabled = true;
  std::string picture;                       // picture box: resource path of a JPEG, stretched
  ScrollBars scrollBars = ScrollBars::None;  // edit box
  std::string address;                       // hyperlink box: web address
  Rgb overColour{};                          // hyperlink box: while the pointer is over it
  Rgb openedColour{};                        // hyperlink box: after a successful open
  Accessibility accessibility;
};

// A menu item. A caption of "-" is a separator; an item with sub-items opens
// its submenu and raises nothing itself.
struct MenuItemDef {
  std::string name;
  GbText caption;
  std::vector<MenuItemDef> items;
};

enum class Event { Created, LeftPressed, LeftReleased, Selected };

enum KeyState : int { kCtrl = 1, kShift = 2, kAlt = 4 };

// Mouse arguments: the pointer from the control's top-left corner and the
// key state (sum of kCtrl, kShift, kAlt). Zero for other events.
struct EventArgs {
  std::uint16_t x = 0, y = 0;
  int keys = 0;
};

class Window;
using Handler = std::function<void(Window&, const EventArgs&)>;

// One row of a handler table. An empty source is the window itself;
// otherwise a control's or a menu item's name.
struct HandlerEntry {
  std::string source;
  Event event;
  Handler run;
};

// A key that stands for the left button on a control, for players without a
// mouse. Without Ctrl, Shift or Alt, pressing the key raises left button
// pressed on the control and releasing it left button released, each with
// x = y = 0 and key state 0, while the window takes input, no edit box of it
// has the focus and the control is visible and enabled; auto-repeat raises
// nothing. `key` is the character on the key: '0' to '9', 'A' to 'Z', ' '
// for Space.
struct KeyBinding {
  char key;
  std::string control;
};

// A window definition: settings, controls in stacking order (the first on
// top), menu bar, handler table and key bindings. Width and height are the
// outer size.
struct WindowDef {
  std::string name;
  GbText title;
  int left = 0, top = 0, width = 0, height = 0;
  bool centred = true;
  bool minimiseButton = false;
  bool maximiseButton = false;
  bool showInTaskbar = true;
  bool escCloses = true;
  std::string background;  // resource path of a JPEG drawn stretched; empty: face colour
  std::vector<ControlDef> controls;
  std::vector<MenuItemDef> menu;
  std::vector<HandlerEntry> handlers;
  std::vector<KeyBinding> keys;
};

// A control of a live window, addressed by name from handlers.
class Control {
 public:
  virtual ~Control() = default;
  virtual GbText Text() const = 0;
  virtual void SetText(const GbText& text) = 0;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual int Width() const = 0;
  virtual void SetWidth(int width) = 0;
  virtual int Height() const = 0;
  virtual void SetHeight(int height) = 0;
  // The size member of a label's font in points; setting it keeps the other
  // members and makes the character height points x vertical dpi / 72 pixels.
  virtual int FontSize() const = 0;
  virtual void SetFontSize(int points) = 0;
};

// A live loaded window.
class Window {
 public:
  virtual ~Window() = default;
  virtual const WindowDef& Definition() const = 0;
  // The control of this window with that name; an unknown name is fatal.
  virtual Control& operator[](std::string_view name) = 0;
  // Outer size, as stored.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
};

// Message-box styles the program uses.
enum MessageBoxStyle : int { kOk = 0, kIconError = 0x10, kSystemModal = 0x1000 };

// Entry: builds the toolkit, loads `start` and runs the main loop. Returns the
// exit status (0 after a normal end). Each implementation has its own.
int Run(int argc, char** argv, const WindowDef& start);

// The program's start window. The program supplies it (the game: ui/); each
// implementation's entry point runs it.
const WindowDef& StartWindow();

// Loads a definition. False when the owner is not a live window or the
// window cannot be made. With `modal` it returns after the window has gone.
// The live window keeps its own copy of the definition; a definition is the
// same window as another with the same name.
bool LoadWindow(const WindowDef& def, Window* owner, bool modal);

// The live window of the definition with that name, or null.
Window* FindWindow(std::string_view name);
inline Window* FindWindow(const WindowDef& def) { return FindWindow(def.name); }

// Marks `window` for destruction and returns at once; it goes when the frame
// next takes its messages.
void RequestDestroy(Window& window);

// The button ids ShowMessageBox returns.
enum MessageBoxResult : int { kNoButton = 0, kOkButton = 1 };

// A message box without owner, with a single OK button and an error icon
// with kIconError. Task-modal (every window of the program disabled while it
// is up) unless kSystemModal is given: then it stays above every window and
// disables none. Without a title the title is "信息：". Returns once it is
// dismissed: kOkButton when OK was chosen (Enter, Esc and the close button
// choose it too), kNoButton when the box went without an answer.
int ShowMessageBox(const GbText& text, int style = kOk, const std::optional<GbText>& title = std::nullopt);

// Reports a fatal error and ends the process with status -1: from then on
// no handler runs; the report's text goes to stderr, then to the platform's
// fatal-error box (the windows stay on screen, doing nothing, until it is
// dismissed), and then every window goes. Without a platform the report
// goes to stderr only, and ShowMessageBox is itself a fatal error.
[[noreturn]] void FatalError(const GbText& message, int code);

// The text of the fatal-error report.
GbText FatalErrorText(const GbText& message, int code);

// An allocation of the program's own that failed, with the size it asked for.
// The frame turns it into the fatal error "分配 n 字节内存失败!".
struct AllocationFailure : std::bad_alloc {
  explicit AllocationFailure(std::size_t n) : bytes(n) {}
  const char* what() const noexcept override { return "allocation failed"; }
  std::size_t bytes;
};

// The system's milliseconds since start-up, 32 bits, wrapping (app/posix/
// on Linux and in the browser, app/win32/ on Windows).
std::uint32_t TickCount();

}  // namespace frame
