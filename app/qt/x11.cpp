#include "app/qt/x11.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>

#include <xcb/xcb.h>
// xkb.h names a member "explicit", which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace frame::x11 {
namespace {

xcb_connection_t* Connection() {
  if (!Running()) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 != nullptr ? x11->connection() : nullptr;
}

// The atoms the frame uses, interned once for the connection.
struct Atoms {
  xcb_atom_t state = XCB_ATOM_NONE, skipTaskbar = XCB_ATOM_NONE, modal = XCB_ATOM_NONE, frameExtents = XCB_ATOM_NONE;
};

// Each atom's name and its place in Atoms.
constexpr std::array<std::pair<const char*, xcb_atom_t Atoms::*>, 4> kAtoms = {{
    {"_NET_WM_STATE", &Atoms::state},
    {"_NET_WM_STATE_SKIP_TASKBAR", &Atoms::skipTaskbar},
    {"_NET_WM_STATE_MODAL", &Atoms::modal},
    {"_NET_FRAME_EXTENTS", &Atoms::frameExtents},
}};

struct Interning {
  xcb_connection_t* connection = nullptr;
  bool answered = false;
  std::array<xcb_intern_atom_cookie_t, kAtoms.size()> cookies{};
  Atoms atoms;
};
Interning& Interned() {
  static Interning interning;
  return interning;
}

// Asks the server for the atoms without waiting for its answer, which
// AtomsOf reads when they are first needed.
void AskForAtoms(xcb_connection_t* c) {
  Interning& in = Interned();
  if (in.connection == c) return;
  in = Interning{};
  in.connection = c;
  for (std::size_t i = 0; i < kAtoms.size(); ++i)
    in.cookies[i] = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(kAtoms[i].first)), kAtoms[i].first);
  xcb_flush(c);
}

const Atoms& AtomsOf(xcb_connection_t* c) {
  AskForAtoms(c);
  Interning& in = Interned();
  if (in.answered) return in.atoms;
  in.answered = true;
  for (std::size_t i = 0; i < kAtoms.size(); ++i) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, in.cookies[i], nullptr);
    in.atoms.*kAtoms[i].second = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
  }
  return in.atoms;
}

// Sees the X server's events before Qt does: a change of a window's
// _NET_FRAME_EXTENTS is posted to that window as FrameChanged, so that it
// is handled once Qt has taken the change in as well.
class FrameWatch : public QAbstractNativeEventFilter {
 public:
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY) return false;
    const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
    xcb_connection_t* c = Connection();
    if (c == nullptr || change->atom != AtomsOf(c).frameExtents) return false;
    for (QWindow* window : QGuiApplication::allWindows())
      if (window->handle() != nullptr && window->winId() == change->window)
        QCoreApplication::postEvent(window, new QEvent(FrameChanged()));
    return false;
  }
};

}  // namespace

bool Running() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

void KeepOffTaskbar(QWindow* window, bool modal) {
  xcb_connection_t* c = Connection();
  if (c == nullptr) return;
  const Atoms& atoms = AtomsOf(c);
  if (atoms.state == XCB_ATOM_NONE) return;
  // Added before the window is first mapped; the toolkit keeps the states it
  // finds there when it adds its own.
  const std::array<xcb_atom_t, 2> states = {atoms.skipTaskbar, atoms.modal};
  xcb_change_property(c, XCB_PROP_MODE_APPEND, static_cast<xcb_window_t>(window->winId()), atoms.state, XCB_ATOM_ATOM,
                      32, modal ? 2 : 1, states.data());
  xcb_flush(c);
}

namespace {
constexpr auto kDetectableAutoRepeat = static_cast<uint32_t>(XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT);
}  // namespace

RepeatWithoutRelease::RepeatWithoutRelease() {
  xcb_connection_t* c = Connection();
  // (What the toolkit has already learnt of the server: no wait.)
  if (c == nullptr || !xcb_get_extension_data(c, &xcb_xkb_id)->present) return;
  // Both go out at once; the server answers them in order.
  useExtension_ = xcb_xkb_use_extension(c, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION).sequence;
  flags_ = xcb_xkb_per_client_flags(c, XCB_XKB_ID_USE_CORE_KBD, kDetectableAutoRepeat, kDetectableAutoRepeat, 0, 0, 0)
               .sequence;
  xcb_flush(c);
  connection_ = c;
}

RepeatWithoutRelease::~RepeatWithoutRelease() {
  auto* c = static_cast<xcb_connection_t*>(connection_);
  if (c == nullptr || c != Connection()) return;
  xcb_discard_reply(c, useExtension_);
  xcb_discard_reply(c, flags_);
}

bool RepeatWithoutRelease::Granted() {
  auto* c = static_cast<xcb_connection_t*>(connection_);
  if (c == nullptr) return granted_;
  connection_ = nullptr;
  const std::unique_ptr<xcb_xkb_use_extension_reply_t, decltype(&std::free)> xkb(
      xcb_xkb_use_extension_reply(c, {useExtension_}, nullptr), &std::free);
  const std::unique_ptr<xcb_xkb_per_client_flags_reply_t, decltype(&std::free)> reply(
      xcb_xkb_per_client_flags_reply(c, {flags_}, nullptr), &std::free);
  granted_ = xkb != nullptr && xkb->supported && reply != nullptr && (reply->value & kDetectableAutoRepeat) != 0;
  return granted_;
}

bool KeyDown(quint32 code) {
  xcb_connection_t* c = Connection();
  if (c == nullptr || code == 0 || code > 255) return false;
  const std::unique_ptr<xcb_query_keymap_reply_t, decltype(&std::free)> keys(
      xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr), &std::free);
  return keys != nullptr && (keys->keys[code / 8] & (1u << (code % 8))) != 0;
}

QMargins PublishedFrame(QWindow* window) {
  xcb_connection_t* c = Connection();
  if (c == nullptr || window == nullptr) return {};
  const xcb_atom_t extents = AtomsOf(c).frameExtents;
  if (extents == XCB_ATOM_NONE) return {};
  const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(
          c, xcb_get_property(c, 0, static_cast<xcb_window_t>(window->winId()), extents, XCB_ATOM_CARDINAL, 0, 4),
          nullptr),
      &std::free);
  if (reply == nullptr || reply->format != 32 || reply->type != XCB_ATOM_CARDINAL ||
      xcb_get_property_value_length(reply.get()) != 16)
    return {};
  // left, right, top, bottom
  const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
  return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]), static_cast<int>(v[3]));
}

QEvent::Type FrameChanged() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

std::unique_ptr<QAbstractNativeEventFilter> WatchFrames() {
  xcb_connection_t* c = Connection();
  if (c == nullptr) return nullptr;
  AskForAtoms(c);
  auto watch = std::make_unique<FrameWatch>();
  QCoreApplication::instance()->installNativeEventFilter(watch.get());
  return watch;
}

}  // namespace frame::x11
