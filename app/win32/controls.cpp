// The controls of a live window: their child windows (transparent labels and
// picture boxes drawn from the window's scene, standard multi-line EDIT
// boxes, the hyperlink box), and the properties handlers read and write by
// name. A property a kind lacks is ControlBase's fatal error.
#include "app/win32/controls.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "app/look.h"
#include "app/win32/accessible.h"
#include "app/win32/dpi.h"
#include "app/win32/fonts.h"
#include "app/win32/hidden_edit_boxes.h"
#include "app/win32/painting.h"
#include "app/win32/pictures.h"
#include "app/win32/text.h"
#include "app/win32/window.h"

namespace frame::win32 {
namespace {

constexpr wchar_t kPartProp[] = L"Dorvessa.Part";

// The controls' window classes, registered when the first control is made.
constexpr wchar_t kLabelClass[] = L"DorvessaLabel";
constexpr wchar_t kPictureClass[] = L"DorvessaPicture";
constexpr wchar_t kLinkClass[] = L"DorvessaLink";

RECT Union(const RECT& a, const RECT& b) {
  RECT u;
  UnionRect(&u, &a, &b);
  return u;
}

// The cursor over a control, as the frame says (an edit box's is its own).
void SetCursorOver(const ControlDef& def) {
  SetCursor(LoadCursorW(nullptr, PointerOver(def) == PointerShape::PointingHand ? IDC_HAND : IDC_ARROW));
}

// ---- Window procedures ----

// A transparent label or a picture box: drawn from the window's scene.
LRESULT CALLBACK PartProc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
  Part* part = PartOf(hwnd);
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      if (part != nullptr) {
        PaintPart(*part, hwnd);
        return 0;
      }
      break;
    case WM_SETCURSOR:
      if (part != nullptr && LOWORD(l) == HTCLIENT) {
        SetCursorOver(part->def);
        return TRUE;
      }
      break;
    case WM_GETOBJECT:
      if (part != nullptr)
        if (const LRESULT r = AccessibleObject(*part, w, l); r != 0) return r;
      break;
    case WM_NCDESTROY:
      RemovePropW(hwnd, kPartProp);
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, w, l);
}

// Repaints a control's window now.
void Redraw(HWND hwnd) {
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
}

// The pointer is over the hyperlink box: its over-colour until the system
// says the pointer has left. Any of the pointer's messages says so, not only
// a move: under Wine a pointer that comes from another window straight to a
// press brings the press alone, without a move before it.
void PointerOverLink(HWND hwnd, Part& part) {
  if (part.link->Hovered()) return;
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd, 0};
  TrackMouseEvent(&track);
  part.link->SetHovered(true);
}

// The hyperlink box: its cursor, and the over-colour while the pointer is
// over it. (Its press reaches the frame before the box gets it: input.cpp.)
LRESULT CALLBACK LinkProc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
  Part* part = PartOf(hwnd);
  if (part == nullptr) return DefWindowProcW(hwnd, message, w, l);
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      PaintLink(*part, hwnd);
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(l) != HTCLIENT) break;
      SetCursorOver(part->def);
      return TRUE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
      PointerOverLink(hwnd, *part);
      return 0;
    case WM_MOUSELEAVE:
      part->link->SetHovered(false);
      return 0;
    case WM_GETOBJECT:
      if (const LRESULT r = AccessibleObject(*part, w, l); r != 0) return r;
      break;
    case WM_NCDESTROY:
      RemovePropW(hwnd, kPartProp);
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, w, l);
}

void RegisterPartClasses() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  // A quick second press arrives as a double click, which raises nothing.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = &PartProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kLabelClass;
  RegisterClassExW(&wc);
  wc.lpszClassName = kPictureClass;
  RegisterClassExW(&wc);
  wc.lpfnWndProc = &LinkProc;
  wc.lpszClassName = kLinkClass;
  RegisterClassExW(&wc);
}

// ---- The controls ----

// A label's or link's new caption, on screen at once and told to assistive
// technology (the window's own text is the caption, for the standard object).
void SetCaption(Part* p, const GbText& text) {
  if (p == nullptr) return;
  const GbText before = std::exchange(p->caption, text);
  p->text = Wide(text);
  SetWindowTextW(p->hwnd, p->text.c_str());
  p->window->ShowNow(p->Rect());
  CaptionChanged(*p, before);
}

// Every kind: visible, width and height. Once the window has gone the
// control reads as hidden and of no size, and takes no change.
class Win32Control : public ControlBase {
 public:
  Win32Control(const std::string& windowName, const std::shared_ptr<Part>& part)
      : ControlBase(windowName, part->def), part_(part) {}

  bool Visible() const override {
    const Part* p = Live();
    return p != nullptr && p->Shown();
  }
  void SetVisible(bool visible) override {
    Part* p = Live();
    if (p == nullptr) return;
    ShowWindow(p->hwnd, visible ? SW_SHOWNA : SW_HIDE);
    p->window->ShowNow(p->Rect());
  }
  int Width() const override { return Live() != nullptr ? Live()->width : 0; }
  int Height() const override { return Live() != nullptr ? Live()->height : 0; }
  void SetWidth(int width) override { Resize(width, std::nullopt); }
  void SetHeight(int height) override { Resize(std::nullopt, height); }

 protected:
  Part* Live() const {
    const std::shared_ptr<Part> p = part_.lock();
    return p != nullptr && p->window != nullptr ? p.get() : nullptr;
  }

 private:
  void Resize(std::optional<int> width, std::optional<int> height) {
    Part* p = Live();
    if (p == nullptr) return;
    const RECT before = p->Rect();
    if (width) p->width = std::max(0, *width);
    if (height) p->height = std::max(0, *height);
    const RECT after = p->Rect();
    SetWindowPos(p->hwnd, nullptr, 0, 0, after.right - after.left, after.bottom - after.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    p->window->ShowNow(Union(before, after));
  }

  std::weak_ptr<Part> part_;
};

// A transparent label: its caption and the size of its font.
class LabelControl final : public Win32Control {
 public:
  using Win32Control::Win32Control;

  GbText Text() const override { return Live() != nullptr ? Live()->caption : GbText(); }
  void SetText(const GbText& text) override { SetCaption(Live(), text); }
  int FontSize() const override {
    const Part* p = Live();
    if (p == nullptr) return 0;
    return p->points ? *p->points : InitialFontSize(p->def);
  }
  void SetFontSize(int points) override {
    Part* p = Live();
    if (p == nullptr) return;
    p->points = points;
    p->MakeFont();
    p->window->ShowNow(p->Rect());
  }
};

// A multi-line edit box: its content, with CR LF line breaks. One defined
// hidden has no child window until it is shown (hidden_edit_boxes.h): its
// content is then the part's.
class EditControl final : public Win32Control {
 public:
  using Win32Control::Win32Control;

  void SetVisible(bool visible) override {
    Part* p = Live();
    if (p == nullptr || (visible && !MakeNow(*p))) return;
    Win32Control::SetVisible(visible);
  }
  GbText Text() const override {
    const Part* p = Live();
    if (p == nullptr) return {};
    if (p->hwnd == nullptr) return FromWide(p->text);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(p->hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(p->hwnd, text.data(), static_cast<int>(text.size()))));
    return FromWide(text);
  }
  void SetText(const GbText& text) override {
    Part* p = Live();
    if (p == nullptr) return;
    if (p->hwnd == nullptr) {
      p->text = Wide(text);
      return;
    }
    SetWindowTextW(p->hwnd, Wide(text).c_str());
    // The caret at the beginning, the view at the first line.
    SendMessageW(p->hwnd, EM_SETSEL, 0, 0);
    SendMessageW(p->hwnd, EM_SCROLLCARET, 0, 0);
  }
};

// A picture box: no text and no font.
class PictureControl final : public Win32Control {
 public:
  using Win32Control::Win32Control;
};

// A hyperlink box: its caption.
class LinkControl final : public Win32Control {
 public:
  using Win32Control::Win32Control;

  GbText Text() const override { return Live() != nullptr ? Live()->caption : GbText(); }
  void SetText(const GbText& text) override { SetCaption(Live(), text); }
  LinkState* Link() const override { return Live() != nullptr ? Live()->link.get() : nullptr; }
};

}  // namespace

// ---- Part ----

Part* PartOf(HWND hwnd) { return hwnd != nullptr ? static_cast<Part*>(GetPropW(hwnd, kPartProp)) : nullptr; }

Part::~Part() {
  if (font != nullptr) DeleteObject(font);
}

RECT Part::Rect() const {
  const UINT dpi = window != nullptr ? window->Dpi() : 96;
  const int left = Scaled(def.left, dpi), top = Scaled(def.top, dpi);
  return RECT{left, top, left + Scaled(width, dpi), top + Scaled(height, dpi)};
}

bool Part::Shown() const { return hwnd != nullptr && (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0; }

void Part::MakeFont() {
  if (font != nullptr) DeleteObject(font);
  font = nullptr;
  if (window == nullptr) return;
  const UINT dpi = window->Dpi();
  const std::optional<int> pixels = points ? std::optional<int>(PixelsOfPoints(*points, dpi)) : std::nullopt;
  if (def.font) {
    font = MakeStoredFont(*def.font, dpi, pixels);
  } else if (pixels) {
    LOGFONTW gui = GuiLogFont(dpi);
    gui.lfHeight = -*pixels;
    font = CreateFontIndirectW(&gui);
  }
  // Else the window's default GUI font.
}

bool CreatePartWindow(Part& part, HWND parent, HWND above) {
  part.width = std::max(0, part.def.width);
  part.height = std::max(0, part.def.height);
  if (MadeWhenNeeded(part)) {
    part.text = Wide(part.def.text);
    return true;
  }
  return MakeChildWindow(part, parent, above);
}

bool MakeChildWindow(Part& part, HWND parent, HWND above) {
  RegisterPartClasses();
  const ControlDef& c = part.def;
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (c.visible ? WS_VISIBLE : 0) | (c.enabled ? 0 : WS_DISABLED);
  DWORD exStyle = 0;
  const wchar_t* windowClass = kLabelClass;
  switch (c.kind) {
    case ControlKind::TransparentLabel:
      part.caption = c.text;
      part.text = Wide(c.text);
      part.MakeFont();
      break;
    case ControlKind::PictureBox:
      windowClass = kPictureClass;
      part.picture.Load(c.picture);
      break;
    case ControlKind::HyperlinkBox:
      windowClass = kLinkClass;
      part.caption = c.text;
      part.text = Wide(c.text);
      part.link = std::make_unique<LinkState>(c, [p = &part] { Redraw(p->hwnd); });
      break;
    case ControlKind::EditBox:
      // Multi-line, wrapping at the right edge (no horizontal scrolling),
      // Enter inserts a line break; the selection hidden without the focus.
      windowClass = L"EDIT";
      exStyle = WS_EX_CLIENTEDGE;
      style |= ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_TABSTOP |
               (c.scrollBars == ScrollBars::Vertical ? WS_VSCROLL : 0);
      // The content it was given while it had no window, else its stored one.
      if (!MadeWhenNeeded(part)) part.text = Wide(c.text);
      break;
  }
  const RECT r = part.Rect();
  part.hwnd = CreateWindowExW(exStyle, windowClass, part.text.c_str(), style, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (part.hwnd == nullptr) return false;
  SetPropW(part.hwnd, kPartProp, &part);
  SetWindowPos(part.hwnd, above != nullptr ? above : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (c.kind == ControlKind::EditBox) {
    SendMessageW(part.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(part.window->GuiFont()), FALSE);
    SendMessageW(part.hwnd, EM_SETLIMITTEXT, 0, 0);  // no limit
    SendMessageW(part.hwnd, EM_SETSEL, 0, 0);
  }
  return true;
}

std::unique_ptr<ControlBase> MakeControl(const std::string& windowName, const std::shared_ptr<Part>& part) {
  switch (part->def.kind) {
    case ControlKind::TransparentLabel:
      return std::make_unique<LabelControl>(windowName, part);
    case ControlKind::EditBox:
      return std::make_unique<EditControl>(windowName, part);
    case ControlKind::PictureBox:
      return std::make_unique<PictureControl>(windowName, part);
    case ControlKind::HyperlinkBox:
      return std::make_unique<LinkControl>(windowName, part);
  }
  UnknownControlKind(windowName, part->def);
}

}  // namespace frame::win32
