// The Win32 implementation of the frame: the platform, the top-level
// windows, the controls over their child windows, and what its parts share.
// Internal to app/win32/ (and read by the Windows tests).
#pragma once

#include <windows.h>
// The frame has a FindWindow of its own.
#undef FindWindow

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/input.h"
#include "app/link.h"
#include "app/loaded_window.h"
#include "app/platform.h"
#include "app/win32/com_on_demand.h"
#include "app/win32/dlls_on_demand.h"
#include "app/win32/dpi.h"
#include "app/win32/fonts.h"
#include "app/win32/input.h"
#include "app/win32/loop.h"
#include "app/win32/painting.h"
#include "app/win32/pictures.h"
#include "app/win32/platform.h"
#include "app/win32/shell.h"
#include "app/win32/start.h"
#include "app/win32/text.h"

namespace frame::win32 {

class Win32Window;

// ---- Windows (window.cpp) ----

// The window class names, registered by StartUp.
inline constexpr wchar_t kWindowClass[] = L"DorvessaWindow";
inline constexpr wchar_t kLabelClass[] = L"DorvessaLabel";
inline constexpr wchar_t kPictureClass[] = L"DorvessaPicture";
inline constexpr wchar_t kLinkClass[] = L"DorvessaLink";
void RegisterClasses();

// One control of a live window: its child window, its place in the
// definition's pixels (96 dots per inch) and what its kind draws from.
struct Part : std::enable_shared_from_this<Part> {
  Part(Win32Window& w, const ControlDef& d) : window(&w), def(d) {}
  Win32Window* window;  // null once the window has gone
  const ControlDef& def;
  HWND hwnd = nullptr;
  int width = 0, height = 0;  // the place stays as defined
  // A label or a link: its caption, as stored and as drawn.
  GbText caption;
  std::wstring text;
  std::optional<int> points;  // set by a handler; else the stored height
  HFONT font = nullptr;
  // A hyperlink box.
  std::unique_ptr<LinkState> link;
  // A picture box.
  StretchedPicture picture;

  ~Part();
  RECT Rect() const;  // in the window's client area, in device pixels
  bool Shown() const;
  // The label's font at its window's dots per inch, made again.
  void MakeFont();
};

// The native window of a loaded window.
class Win32Window final : public NativeWindow {
 public:
  Win32Window(LoadedWindow& loaded, HWND belongsTo);
  ~Win32Window() override;
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  void Show() override;
  void Activate() override;
  bool Minimised() const override;
  void Restore() override;
  bool Enabled() const override;
  void SetEnabled(bool enabled) override;
  void Hide() override;

  LoadedWindow& Loaded() const { return loaded_; }
  const WindowDef& Definition() const { return loaded_.Definition(); }
  HWND Handle() const { return hwnd_; }
  UINT Dpi() const { return dpi_; }
  const std::vector<std::shared_ptr<Part>>& Parts() const { return parts_; }
  Part* PartNamed(std::string_view name) const;
  HFONT GuiFont() const { return guiFont_; }

  // Makes the native window and its controls, hidden; false when it could not.
  bool Create(HWND owner);
  // The menu item with that command, or null.
  const std::string* MenuItem(UINT command) const;
  // Draws what lies in `area` of the client area (client coordinates):
  // the background, then the labels and pictures shown there from the
  // bottom of the stacking order up.
  void PaintScene(HDC dc, const RECT& area);
  // Puts what lies in `area` (client coordinates) on screen now.
  void ShowNow(const RECT& area);
  // Everything again at `dpi`: the controls' places, fonts and pictures.
  void Relayout(UINT dpi);
  // The window procedure's work.
  LRESULT Procedure(HWND hwnd, UINT message, WPARAM w, LPARAM l);

 private:
  void AddMenu();
  void AddControls();
  void SetIcons();
  void FocusFirstControl();

  LoadedWindow& loaded_;
  HWND belongsTo_;
  HWND hwnd_ = nullptr;
  UINT dpi_ = 96;
  HMENU menu_ = nullptr;
  std::vector<std::string> menuItems_;  // command id - 1 -> item name
  std::vector<std::shared_ptr<Part>> parts_;
  HFONT guiFont_ = nullptr;
  HICON bigIcon_ = nullptr, smallIcon_ = nullptr;
  std::unique_ptr<Picture> background_;
  StretchedPicture scaledBackground_;
  HWND lastFocus_ = nullptr;
};

// The frame's window `hwnd` is, or null.
Win32Window* WindowOf(HWND hwnd);
// The control `hwnd` is the child window of, or null.
Part* PartOf(HWND hwnd);
// The frame's window of a live loaded window, or null.
Win32Window* WindowOf(const LoadedWindow& loaded);

// ---- Controls (controls.cpp) ----

// Makes the child window of a part, below `above` in the stacking order
// (null: at the top), with its stored settings.
bool CreatePartWindow(Part& part, HWND parent, HWND above);
// The control of the frame over a part, for the handlers.
std::unique_ptr<ControlBase> MakeControl(const std::string& windowName, const std::shared_ptr<Part>& part);
// What a label's or link's caption is to assistive technology, and the
// events that announce a change.
void CaptionChanged(Part& part, const GbText& before);

// ---- Accessibility (accessible.cpp) ----

// The answer to WM_GETOBJECT for a control's window.
LRESULT AccessibleObject(Part& part, WPARAM w, LPARAM l);
// The name, role and state a control shows to assistive technology.
std::wstring AccessibleName(const Part& part);
long AccessibleRoleOf(const Part& part);
long AccessibleStateOf(const Part& part, long standard);

}  // namespace frame::win32
