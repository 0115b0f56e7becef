// The native windows: a top-level window made hidden from a definition
// (frame, caption buttons, icon, menu bar, controls in stacking order) at
// the dots per inch of its monitor, its window procedure, and what the
// shared frame does with it (show, activate, restore, enable, hide). Its
// painting is painting.cpp's; its layout at another monitor's dots per inch
// dpi.cpp's.
#include "app/win32/window.h"

#include <algorithm>
#include <memory>

#include "app/geometry.h"
#include "app/input.h"
#include "app/look.h"
#include "app/win32/accessible.h"
#include "app/win32/controls.h"
#include "app/win32/dpi.h"
#include "app/win32/fonts.h"
#include "app/win32/input.h"
#include "app/win32/painting.h"
#include "app/win32/pictures.h"
#include "app/win32/platform.h"
#include "app/win32/resource_ids.h"
#include "app/win32/text.h"

namespace frame::win32 {
namespace {

constexpr wchar_t kWindowProp[] = L"Dorvessa.Window";

// The top-level windows' class, registered by StartUp.
constexpr wchar_t kWindowClass[] = L"DorvessaWindow";

LRESULT CALLBACK TopLevelProc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* window = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
    SetPropW(hwnd, kWindowProp, window);
  }
  Win32Window* window = WindowOf(hwnd);
  if (message == WM_NCDESTROY) RemovePropW(hwnd, kWindowProp);
  return window != nullptr ? window->Procedure(hwnd, message, w, l) : DefWindowProcW(hwnd, message, w, l);
}

DWORD StyleOf(const WindowDef& def, bool owned) {
  // A fixed single frame with a caption: no sizing border. An owned window
  // (one without a taskbar entry) has a dialog's styles; under Wine an X
  // window manager then takes it for a dialog (_NET_WM_WINDOW_TYPE_DIALOG),
  // which it gives the focus when it is shown, where it leaves a normal
  // window that keeps out of the taskbar without it.
  DWORD style = (owned ? WS_POPUP : WS_OVERLAPPED) | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  if (def.minimiseButton) style |= WS_MINIMIZEBOX;
  if (def.maximiseButton) style |= WS_MAXIMIZEBOX;
  return style;
}

// Adds `item` to `menu`; each leaf item gets the next command number.
void AddMenuItem(HMENU menu, const MenuItemDef& item, std::vector<std::string>& commands) {
  if (IsSeparator(item)) {
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    return;
  }
  const std::wstring caption = Wide(item.caption);
  if (!item.items.empty()) {
    HMENU sub = CreatePopupMenu();
    for (const MenuItemDef& child : item.items) AddMenuItem(sub, child, commands);
    AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), caption.c_str());
    return;
  }
  commands.push_back(item.name);
  AppendMenuW(menu, MF_STRING, commands.size(), caption.c_str());
}

}  // namespace

void RegisterClasses() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = &TopLevelProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kWindowClass;
  RegisterClassExW(&wc);
}

// ---- Win32Window ----

Win32Window* WindowOf(HWND hwnd) {
  return hwnd != nullptr ? static_cast<Win32Window*>(GetPropW(hwnd, kWindowProp)) : nullptr;
}

Win32Window* WindowOf(const LoadedWindow& loaded) { return dynamic_cast<Win32Window*>(loaded.Native()); }

Win32Window::Win32Window(LoadedWindow& loaded, HWND belongsTo) : loaded_(loaded), belongsTo_(belongsTo) {}

Win32Window::~Win32Window() {
  for (const auto& part : parts_) part->window = nullptr;
  if (hwnd_ != nullptr) {
    // The system destroys the windows a window owns with it: those still
    // loaded pass to the hidden owner, and go when the frame destroys them.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND other, LPARAM self) {
          auto* platform = dynamic_cast<Win32Platform*>(CurrentPlatform());
          if (GetWindow(other, GW_OWNER) == reinterpret_cast<HWND>(self) && platform != nullptr)
            SetWindowLongPtrW(other, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(platform->HiddenOwner()));
          return TRUE;
        },
        reinterpret_cast<LPARAM>(hwnd_));
    DestroyWindow(hwnd_);  // its controls and its menu go with it
  }
  parts_.clear();
  if (bigIcon_ != nullptr) DestroyIcon(bigIcon_);
  if (smallIcon_ != nullptr) DestroyIcon(smallIcon_);
  if (guiFont_ != nullptr) DeleteObject(guiFont_);
}

bool Win32Window::Create(HWND owner) {
  const WindowDef& def = Definition();
  // The dots per inch of the monitor it opens on: the system's (the
  // primary monitor's) until the window knows its own.
  dpi_ = GetDpiForSystem();
  for (const MenuItemDef& item : def.menu) {
    if (menu_ == nullptr) menu_ = CreateMenu();
    AddMenuItem(menu_, item, menuItems_);
  }
  const int width = Scaled(def.width, dpi_), height = Scaled(def.height, dpi_);
  const Point at = StartPosition(def, width, height, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  // Win32 takes the outer rectangle, frame, caption and menu bar included.
  hwnd_ = CreateWindowExW(0, kWindowClass, Wide(def.title).c_str(), StyleOf(def, owner != nullptr), at.x, at.y, width,
                          height, owner, menu_, GetModuleHandleW(nullptr), this);
  if (hwnd_ == nullptr) {
    if (menu_ != nullptr) DestroyMenu(menu_);
    menu_ = nullptr;
    return false;
  }
  if (const UINT own = GetDpiForWindow(hwnd_); own != 0 && own != dpi_) {
    dpi_ = own;
    const int w = Scaled(def.width, dpi_), h = Scaled(def.height, dpi_);
    const Point p = StartPosition(def, w, h, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    SetWindowPos(hwnd_, nullptr, p.x, p.y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  guiFont_ = MakeGuiFont(dpi_);
  if (!def.background.empty()) scaledBackground_.Load(def.background);
  SetIcons();
  AddControls();
  return parts_.size() == def.controls.size();
}

void Win32Window::SetIcons() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  HICON big = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_DORVESSA), IMAGE_ICON,
                                            GetSystemMetricsForDpi(SM_CXICON, dpi_),
                                            GetSystemMetricsForDpi(SM_CYICON, dpi_), LR_DEFAULTCOLOR));
  HICON small = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_DORVESSA), IMAGE_ICON,
                                              GetSystemMetricsForDpi(SM_CXSMICON, dpi_),
                                              GetSystemMetricsForDpi(SM_CYSMICON, dpi_), LR_DEFAULTCOLOR));
  SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
  if (bigIcon_ != nullptr) DestroyIcon(bigIcon_);
  if (smallIcon_ != nullptr) DestroyIcon(smallIcon_);
  bigIcon_ = big;
  smallIcon_ = small;
}

void Win32Window::AddControls() {
  // Each control goes directly below the one made before it: definition
  // order is stacking order, the first on top.
  HWND above = nullptr;
  for (const ControlDef& c : Definition().controls) {
    auto part = std::make_shared<Part>(*this, c);
    if (!CreatePartWindow(*part, hwnd_, above)) return;
    if (part->hwnd != nullptr) above = part->hwnd;
    parts_.push_back(std::move(part));
  }
}

Part* Win32Window::PartNamed(std::string_view name) const {
  for (const auto& p : parts_)
    if (p->def.name == name) return p.get();
  return nullptr;
}

const std::string* Win32Window::MenuItem(UINT command) const {
  return command >= 1 && command <= menuItems_.size() ? &menuItems_[command - 1] : nullptr;
}

void Win32Window::Show() {
  ShowWindow(hwnd_, SW_SHOW);
  SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(hwnd_);
  UpdateWindow(hwnd_);
}

void Win32Window::Activate() {
  SetForegroundWindow(hwnd_);
  SetActiveWindow(hwnd_);
}

bool Win32Window::Minimised() const { return IsIconic(hwnd_) != FALSE; }

void Win32Window::Restore() {
  ShowWindow(hwnd_, SW_RESTORE);
  Activate();
}

bool Win32Window::Enabled() const { return IsWindowEnabled(hwnd_) != FALSE; }

void Win32Window::SetEnabled(bool enabled) { EnableWindow(hwnd_, enabled ? TRUE : FALSE); }

void Win32Window::Hide() {
  // The window it belongs to becomes the active one, rather than whatever
  // the system picks next.
  if (GetActiveWindow() == hwnd_ && belongsTo_ != nullptr && IsWindow(belongsTo_) && IsWindowVisible(belongsTo_) &&
      IsWindowEnabled(belongsTo_))
    SetActiveWindow(belongsTo_);
  ShowWindow(hwnd_, SW_HIDE);
}

void Win32Window::FocusFirstControl() {
  auto takes = [this](HWND h) {
    return h != nullptr && IsChild(hwnd_, h) && IsWindowVisible(h) && IsWindowEnabled(h) &&
           (GetWindowLongPtrW(h, GWL_STYLE) & WS_TABSTOP);
  };
  if (takes(lastFocus_)) {
    SetFocus(lastFocus_);
    return;
  }
  for (HWND child = GetWindow(hwnd_, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
    if (takes(child)) {
      SetFocus(child);
      return;
    }
}

void Win32Window::ShowNow(const RECT& area) {
  if (hwnd_ == nullptr || !IsWindowVisible(hwnd_)) return;
  // The window and every control in the area, labels beneath included,
  // repaint before the caller goes on.
  RedrawWindow(hwnd_, &area, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

LRESULT Win32Window::Procedure(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
  if (hwnd_ == nullptr) hwnd_ = hwnd;
  if (LRESULT result = 0; ExamineBlocked(loaded_, hwnd, message, w, l, result)) return result;
  switch (message) {
    case WM_CLOSE:
      // The close button, Close on the system menu, Alt+F4: the frame
      // destroys the window itself, through a posted message.
      Close(loaded_);
      return 0;
    case WM_COMMAND:
      if (l == 0 && HIWORD(w) == 0) {
        if (const std::string* item = MenuItem(LOWORD(w))) SelectMenuItem(loaded_, *item);
        return 0;
      }
      break;
    case WM_ERASEBKGND:
      return 1;  // the paint covers everything
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      PaintBuffered(*this, dc, ps.rcPaint, POINT{0, 0});
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_DPICHANGED: {
      // Moved to a monitor of other dots per inch: everything at the new
      // scale, in the rectangle the system suggests.
      Relayout(LOWORD(w));
      const RECT* r = reinterpret_cast<const RECT*>(l);
      SetWindowPos(hwnd, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_DISPLAYCHANGE:
      scaledBackground_.Reset();  // the stretch mode may be another now
      for (const auto& part : parts_) part->picture.Reset();
      InvalidateRect(hwnd, nullptr, FALSE);
      break;
    case WM_ACTIVATE:
      if (LOWORD(w) == WA_INACTIVE) {
        if (HWND focus = GetFocus(); focus != nullptr && IsChild(hwnd, focus)) lastFocus_ = focus;
      }
      break;
    case WM_SETFOCUS:
      FocusFirstControl();
      return 0;
    case WM_GETOBJECT:
      if (const LRESULT r = WindowAccessibleObject(hwnd, w, l); r != 0) return r;
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, w, l);
}

// ---- The platform's part ----

NativeParts Win32Platform::MakeWindow(LoadedWindow& window, const WindowRole& role) {
  HWND belongsTo = nullptr;
  if (role.belongsTo != nullptr)
    if (Win32Window* w = WindowOf(*role.belongsTo)) belongsTo = w->Handle();
  auto native = std::make_unique<Win32Window>(window, belongsTo);
  NativeParts parts;
  // Without a taskbar entry of its own: owned, by the window it belongs to
  // when it names one, else by the hidden owner. An owned window has no
  // taskbar entry, lies over its owner and stays enabled when its owner is
  // disabled; under Wine an X window manager learns the owner too
  // (WM_TRANSIENT_FOR) and keeps the window over it, minimises and restores
  // the two together and, asked to activate the owner, raises both.
  HWND owner = nullptr;
  if (!role.taskbarEntry) owner = belongsTo != nullptr ? belongsTo : HiddenOwner();
  if (!native->Create(owner)) return parts;
  const std::string& name = window.Definition().name;
  for (const auto& part : native->Parts()) parts.controls.push_back(MakeControl(name, part));
  parts.window = std::move(native);
  return parts;
}

}  // namespace frame::win32
