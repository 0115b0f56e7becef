// What the controls show to assistive technology through Microsoft Active
// Accessibility: each label, picture box and hyperlink box answers
// WM_GETOBJECT with a small IAccessible that names it and gives its role,
// state and default action as the frame says (a label named by its caption,
// a kind marker a check box named by the caption beside it and checked
// while it shows "■", the links links, an opened hyperlink box visited, the
// roll button a push button; a control that takes presses activated as a
// press and a release), and leaves the rest (place, parent, navigation) to
// the system's standard object for the window. A window's client area lists
// its controls in the frame's reading order, less those the frame keeps
// from assistive technology. Changes of a caption are announced with
// NotifyWinEvent.
#include "app/win32/accessible.h"

#include <oleacc.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/accessibility.h"
#include "app/input.h"
#include "app/win32/com_on_demand.h"
#include "app/win32/controls.h"
#include "app/win32/dlls_on_demand.h"
#include "app/win32/text.h"
#include "app/win32/window.h"

namespace frame::win32 {
namespace {

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// A BSTR of `text`, from oleaut32, loaded when assistive technology first
// asks (oleacc, which it asks through, loads it too); null when it cannot.
BSTR MakeBstr(const std::wstring& text) {
  static auto* allocate = SystemFunction<decltype(SysAllocString)>(L"oleaut32.dll", "SysAllocString");
  return allocate != nullptr ? allocate(text.c_str()) : nullptr;
}

// An IAccessible that answers everything as the system's standard object
// `standard` does (which it owns a reference to); the objects below answer
// what the frame decides themselves and leave the rest to it.
class StandardAccessible : public IAccessible {
 public:
  explicit StandardAccessible(IAccessible* standard) : standard_(standard) {}

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
      *out = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // IDispatch
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override { return standard_->GetTypeInfoCount(n); }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT i, LCID lcid, ITypeInfo** info) override {
    return standard_->GetTypeInfo(i, lcid, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT n, LCID lcid, DISPID* ids) override {
    return standard_->GetIDsOfNames(iid, names, n, lcid, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO* info, UINT* arg) override {
    return standard_->Invoke(id, iid, lcid, flags, params, result, info, arg);
  }

  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* n) override { return standard_->get_accChildCount(n); }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    return standard_->get_accChild(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    return standard_->get_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return standard_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
    return standard_->get_accDescription(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    return standard_->get_accRole(child, role);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return standard_->get_accState(child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override {
    return standard_->get_accHelp(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    return standard_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override {
    return standard_->get_accKeyboardShortcut(child, text);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return standard_->get_accFocus(child); }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
    return standard_->get_accSelection(children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return standard_->get_accDefaultAction(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override { return standard_->accSelect(flags, child); }
  HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h, VARIANT child) override {
    return standard_->accLocation(x, y, w, h, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long dir, VARIANT start, VARIANT* end) override {
    return standard_->accNavigate(dir, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
    return standard_->accHitTest(x, y, child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override { return standard_->accDoDefaultAction(child); }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
    return standard_->put_accName(child, name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
    return standard_->put_accValue(child, value);
  }

 protected:
  virtual ~StandardAccessible() { standard_->Release(); }

  IAccessible* const standard_;

 private:
  ULONG references_ = 1;
};

// The IAccessible of one control: name, role and state from the control,
// everything else from the standard object of its window.
class ControlAccessible final : public StandardAccessible {
 public:
  ControlAccessible(std::weak_ptr<Part> part, IAccessible* standard)
      : StandardAccessible(standard), part_(std::move(part)) {}

  // IAccessible: what the control says of itself.
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    const std::shared_ptr<Part> part = part_.lock();
    if (!IsSelf(child) || part == nullptr) return standard_->get_accName(child, name);
    if (name == nullptr) return E_POINTER;
    const std::wstring text = AccessibleName(*part);
    *name = text.empty() ? nullptr : MakeBstr(text);
    return text.empty() ? S_FALSE : S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    const std::shared_ptr<Part> part = part_.lock();
    if (!IsSelf(child) || part == nullptr) return standard_->get_accRole(child, role);
    if (role == nullptr) return E_POINTER;
    *role = VARIANT{};
    role->vt = VT_I4;
    role->lVal = AccessibleRoleOf(*part);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    const HRESULT hr = standard_->get_accState(child, state);
    const std::shared_ptr<Part> part = part_.lock();
    if (FAILED(hr) || !IsSelf(child) || part == nullptr || state->vt != VT_I4) return hr;
    state->lVal = AccessibleStateOf(*part, state->lVal);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    const std::shared_ptr<Part> part = part_.lock();
    // A hyperlink box's value is its address, as a link's is.
    if (IsSelf(child) && part != nullptr && part->def.kind == ControlKind::HyperlinkBox && value != nullptr) {
      *value = MakeBstr(WideFromUtf8(part->def.address));
      return S_OK;
    }
    return standard_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    const std::shared_ptr<Part> part = part_.lock();
    if (!IsSelf(child) || part == nullptr) return standard_->get_accDefaultAction(child, action);
    if (action == nullptr) return E_POINTER;
    *action = Pressable(*part) ? MakeBstr(L"按下") : nullptr;
    return *action != nullptr ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    const std::shared_ptr<Part> part = part_.lock();
    if (!IsSelf(child) || part == nullptr) return standard_->accDoDefaultAction(child);
    if (!Pressable(*part)) return DISP_E_MEMBERNOTFOUND;
    Activate(part->window->Loaded(), part->def.name);
    return S_OK;
  }

 private:
  std::weak_ptr<Part> part_;
};

void Notify(DWORD event, HWND hwnd) { NotifyWinEvent(event, hwnd, OBJID_CLIENT, CHILDID_SELF); }

// The IAccessible of a window's client area: the standard object's, but its
// children are the controls' windows in the frame's reading order, less
// those kept from assistive technology (and an edit box not made yet). It
// offers no enumeration of its own, so that a reader asks for the children
// one by one, in that order.
class ClientAccessible final : public StandardAccessible {
 public:
  ClientAccessible(HWND window, IAccessible* standard) : StandardAccessible(standard), window_(window) {}

  // IAccessible: the children in reading order.
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* n) override {
    if (n == nullptr) return E_POINTER;
    *n = static_cast<long>(Children().size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (child.vt != VT_I4) return E_INVALIDARG;
    const std::vector<HWND> children = Children();
    if (child.lVal < 1 || child.lVal > static_cast<long>(children.size())) return E_INVALIDARG;
    static auto* fromWindow = SystemFunction<decltype(AccessibleObjectFromWindow)>(L"oleacc.dll",
                                                                                   "AccessibleObjectFromWindow");
    if (fromWindow == nullptr) return E_FAIL;
    return fromWindow(children[static_cast<std::size_t>(child.lVal - 1)], OBJID_WINDOW, __uuidof(IDispatch),
                      reinterpret_cast<void**>(out));
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long dir, VARIANT start, VARIANT* end) override {
    if ((dir != NAVDIR_FIRSTCHILD && dir != NAVDIR_LASTCHILD) || !IsSelf(start))
      return standard_->accNavigate(dir, start, end);
    if (end == nullptr) return E_POINTER;
    *end = VARIANT{};
    const std::vector<HWND> children = Children();
    if (children.empty()) return S_FALSE;
    VARIANT which{};
    which.vt = VT_I4;
    which.lVal = dir == NAVDIR_FIRSTCHILD ? 1 : static_cast<long>(children.size());
    IDispatch* found = nullptr;
    const HRESULT hr = get_accChild(which, &found);
    if (FAILED(hr)) return hr;
    end->vt = VT_DISPATCH;
    end->pdispVal = found;
    return S_OK;
  }

 private:
  // The controls' windows in reading order, as the window is now (none
  // once it has gone).
  std::vector<HWND> Children() const {
    std::vector<HWND> children;
    const Win32Window* window = WindowOf(window_);
    if (window == nullptr) return children;
    const auto& parts = window->Parts();
    for (const std::size_t i : ReadingOrder(window->Loaded().Definition())) {
      const Part& part = *parts[i];
      if (part.hwnd != nullptr && RoleOf(part.def) != AccessibleRole::None) children.push_back(part.hwnd);
    }
    return children;
  }

  HWND window_;
};

// The standard object the system makes for `hwnd`'s client area, through
// oleacc (loaded once assistive technology first asks), or null.
IAccessible* StandardClient(HWND hwnd) {
  static auto* standardObject = SystemFunction<decltype(CreateStdAccessibleObject)>(L"oleacc.dll",
                                                                                    "CreateStdAccessibleObject");
  if (standardObject == nullptr || !EnsureCom()) return nullptr;
  IAccessible* standard = nullptr;
  if (FAILED(standardObject(hwnd, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&standard))))
    return nullptr;
  return standard;
}

// The answer to WM_GETOBJECT for the client area, with `accessible`.
LRESULT Answer(IAccessible* accessible, WPARAM w) {
  static auto* fromObject = SystemFunction<decltype(LresultFromObject)>(L"oleacc.dll", "LresultFromObject");
  const LRESULT result = fromObject != nullptr ? fromObject(__uuidof(IAccessible), w, accessible) : 0;
  accessible->Release();
  return result;
}

}  // namespace

const ControlBase* ControlOf(const Part& part) {
  return part.window != nullptr ? part.window->Loaded().Find(part.def.name) : nullptr;
}

std::wstring AccessibleName(const Part& part) {
  const ControlBase* control = ControlOf(part);
  return control != nullptr ? Wide(frame::AccessibleName(part.window->Loaded(), *control)) : std::wstring();
}

long AccessibleRoleOf(const Part& part) {
  switch (RoleOf(part.def)) {
    case AccessibleRole::Label:
      return ROLE_SYSTEM_STATICTEXT;
    case AccessibleRole::CheckBox:
      return ROLE_SYSTEM_CHECKBUTTON;
    case AccessibleRole::Link:
      return ROLE_SYSTEM_LINK;
    case AccessibleRole::PushButton:
      return ROLE_SYSTEM_PUSHBUTTON;
    case AccessibleRole::None:
    case AccessibleRole::ByKind:
      break;
  }
  return part.def.kind == ControlKind::PictureBox ? ROLE_SYSTEM_GRAPHIC : ROLE_SYSTEM_CLIENT;
}

long AccessibleStateOf(const Part& part, long standard) {
  long state = standard & ~(STATE_SYSTEM_CHECKED | STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_TRAVERSED);
  if (CheckedWith(part.def, part.caption)) state |= STATE_SYSTEM_CHECKED;
  if (RoleOf(part.def) == AccessibleRole::Link) state |= STATE_SYSTEM_LINKED;
  if (const ControlBase* control = ControlOf(part); control != nullptr && Visited(*control))
    state |= STATE_SYSTEM_TRAVERSED;
  return state;
}

bool Pressable(const Part& part) {
  return part.window != nullptr && frame::Pressable(part.window->Loaded().Definition(), part.def);
}

LRESULT AccessibleObject(Part& part, WPARAM w, LPARAM l) {
  if (static_cast<LONG>(static_cast<DWORD>(l)) != OBJID_CLIENT) return 0;
  IAccessible* standard = StandardClient(part.hwnd);
  return standard != nullptr ? Answer(new ControlAccessible(part.weak_from_this(), standard), w) : 0;
}

LRESULT WindowAccessibleObject(HWND window, WPARAM w, LPARAM l) {
  if (static_cast<LONG>(static_cast<DWORD>(l)) != OBJID_CLIENT) return 0;
  IAccessible* standard = StandardClient(window);
  return standard != nullptr ? Answer(new ClientAccessible(window, standard), w) : 0;
}

void CaptionChanged(Part& part, const GbText& before) {
  if (part.window == nullptr) return;
  const LoadedWindow& loaded = part.window->Loaded();
  const ControlBase* control = loaded.Find(part.def.name);
  if (control == nullptr) return;
  const CaptionNews news = CaptionChange(loaded, *control, before, part.caption);
  if (news.name) Notify(EVENT_OBJECT_NAMECHANGE, part.hwnd);
  if (news.checked) Notify(EVENT_OBJECT_STATECHANGE, part.hwnd);
  for (const ControlBase* named : news.renamed)
    if (const Part* other = part.window->PartNamed(named->Definition().name))
      Notify(EVENT_OBJECT_NAMECHANGE, other->hwnd);
}

}  // namespace frame::win32
