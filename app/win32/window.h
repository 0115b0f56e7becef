// The native top-level windows (window.cpp).
#pragma once

#include <windows.h>
// The frame has a FindWindow of its own.
#undef FindWindow

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/loaded_window.h"
#include "app/platform.h"
#include "app/win32/pictures.h"

namespace frame::win32 {

struct Part;

// Registers the top-level windows' class (StartUp does).
void RegisterClasses();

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
  // bottom of the stacking order up (painting.cpp).
  void PaintScene(HDC dc, const RECT& area);
  // Puts what lies in `area` (client coordinates) on screen now.
  void ShowNow(const RECT& area);
  // Everything again at `dpi`: the controls' places, fonts and pictures
  // (dpi.cpp).
  void Relayout(UINT dpi);
  // The window procedure's work.
  LRESULT Procedure(HWND hwnd, UINT message, WPARAM w, LPARAM l);

 private:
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
  StretchedPicture scaledBackground_;
  HWND lastFocus_ = nullptr;
};

// The frame's window `hwnd` is, or null.
Win32Window* WindowOf(HWND hwnd);
// The frame's window of a live loaded window, or null.
Win32Window* WindowOf(const LoadedWindow& loaded);

}  // namespace frame::win32
