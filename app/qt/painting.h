// The widgets that draw: a label's caption, a picture box, a hyperlink box,
// the client area's background (painting.cpp).
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/link.h"
#include "app/qt/pictures.h"

namespace frame {

class LaidOutCaption;

QColor ToQColor(Rgb c);

// A control that raises left button pressed on a press of that button; the
// second press of a double click raises nothing.
class PressableWidget : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent*) override {}
};

// A label that draws only its caption over whatever lies beneath.
class LabelWidget : public PressableWidget {
 public:
  LabelWidget(QWidget* parent, const ControlDef& def);
  ~LabelWidget() override;
  const GbText& Caption() const { return caption_; }
  void SetCaption(const GbText& caption);
  int PointSize() const { return points_; }
  // Whether the size changed (in points or in pixels).
  bool SetPointSize(int points);
  int PixelSize() const { return font_.pixelSize(); }
  // Lays the caption out as its next paint will, if it is shown: called
  // while the window waits for the display server to show it, so that the
  // first paint finds it done.
  void LayOutAhead();

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QFont DeviceFont() const;
  const LaidOutCaption& LaidOut(const QFont& font);

  const ControlDef& def_;
  GbText caption_;
  QString text_;
  QFont font_;
  int points_;
  // The captions and sizes shown lately, most recent last: a roll swaps a
  // few of them back and forth, and laying a text out is most of drawing it.
  std::vector<std::unique_ptr<LaidOutCaption>> laidOut_;
};

// An opaque box that draws a stored picture stretched to its size.
class PictureWidget : public PressableWidget {
 public:
  PictureWidget(QWidget* parent, const ControlDef& def);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::string picture_;
  StretchedPicture scaled_;
};

// A link that shows its state in colour; a press opens its address
// (MouseButton decides). The press does not wait for the browser: the
// colour follows the outcome of the latest press once it is known.
class HyperlinkWidget : public PressableWidget {
 public:
  HyperlinkWidget(QWidget* parent, const ControlDef& def);
  void SetCaption(const GbText& caption) { caption_ = caption; }
  LinkState* State() { return &state_; }
  bool Opened() const { return state_.Opened(); }
  bool Hovered() const { return state_.Hovered(); }
  QColor CurrentColour() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;

 private:
  LinkState state_;  // gone with the widget: the outcome of a press then goes nowhere
  GbText caption_;
};

// The client area below the menu bar: paints the stretched background.
class ClientArea : public QWidget {
 public:
  ClientArea(QWidget* parent, const WindowDef& def, QSize size);
  // The background as drawn, at the screen's device pixel ratio.
  const QPixmap& Background() const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  std::string picture_;
  mutable StretchedPicture background_;
};

}  // namespace frame
