// The native windows: a top-level widget built hidden from a definition,
// and what the shared frame does with it (window.cpp).
#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <vector>

#include "app/loaded_window.h"

class QMenuBar;

namespace frame {

class ClientArea;

// A top-level window of the program.
class TopLevel : public QWidget {
 public:
  TopLevel(LoadedWindow& loaded, QWidget* owner) : QWidget(owner), loaded_(loaded) {}
  LoadedWindow& Loaded() const { return loaded_; }
  ClientArea* Client() const { return client_; }
  QMenuBar* MenuBar() const { return menuBar_; }
  void SetClient(ClientArea* client) { client_ = client; }
  void SetMenuBar(QMenuBar* bar) { menuBar_ = bar; }
  // Whether it has been moved to fit the window manager's real frame (or
  // has been moved by someone else first, and so stays where it is).
  bool PlacedInFrame() const { return placedInFrame_; }
  void SetPlacedInFrame() { placedInFrame_ = true; }
  // Where loading put its client area.
  QPoint InitialPlace() const { return initialPlace_; }
  void SetInitialPlace(QPoint place) { initialPlace_ = place; }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  LoadedWindow& loaded_;
  ClientArea* client_ = nullptr;
  QMenuBar* menuBar_ = nullptr;
  bool placedInFrame_ = false;
  QPoint initialPlace_;
};

// The top-level widget of a live window, or null (gone).
TopLevel* TopLevelOf(const LoadedWindow& w);
// The loaded window a widget of the frame belongs to, or null.
LoadedWindow* LoadedOf(const QWidget* widget);

// Gives every window the program's icon, the first time a window or box is
// about to be shown (the first call only; any number of calls).
void GiveWindowIcon();

// The window icon in the sizes a window shows (title bar, taskbar,
// switcher): every size is handed to the window manager, so the larger ones
// stay with the desktop entry's icon theme. Images, not pixmaps, so that
// another thread may decode them (icon_ahead.cpp).
std::vector<QImage> DecodeWindowIcon();

}  // namespace frame
