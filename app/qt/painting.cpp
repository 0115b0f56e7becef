// Drawing: a label's caption with its text passes, a picture box, a
// hyperlink box in its state's colour, and the client area's background.
#include "app/qt/painting.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

#include "app/controls.h"
#include "app/look.h"
#include "app/qt/caption_cache.h"
#include "app/qt/fonts.h"
#include "app/qt/pictures_ahead.h"
#include "app/qt/text.h"

namespace frame {

// Paints the frame's drawing widgets. A label draws its caption once for each text pass of its
// effect, each pass with its own colour and offset. A picture box and the client area draw a
// StretchedPicture, cached for their size and device pixel ratio, over the button colour. A
// hyperlink box draws its caption in the colour its LinkState gives, and that state repaints the
// box through its callback and learns of hovering from enter and leave events. Labels paint in
// device pixels, and a caption that LaidOutCaption::Plain accepts is drawn from a laid-out caption
// rather than by drawText.
QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

namespace {

// The text flags of a caption laid out so.
int Flags(const CaptionLayout& layout) {
  // A caption is always a single line; with mnemonics on, an ampersand underlines the character
  // after it instead of being shown.
  int flags = Qt::TextSingleLine | (layout.mnemonics ? Qt::TextShowMnemonic : 0);
  const HAlign h = layout.h;
  const VAlign v = layout.v;
  flags |= h == HAlign::Left ? Qt::AlignLeft : h == HAlign::Centre ? Qt::AlignHCenter : Qt::AlignRight;
  flags |= v == VAlign::Top ? Qt::AlignTop : v == VAlign::Centre ? Qt::AlignVCenter : Qt::AlignBottom;
  return flags;
}

// Arrow and any value not listed fall through to the arrow cursor.
Qt::CursorShape CursorOver(const ControlDef& def) {
  switch (PointerOver(def)) {
    case PointerShape::PointingHand:
      return Qt::PointingHandCursor;
    case PointerShape::Text:
      return Qt::IBeamCursor;
    case PointerShape::Arrow:
      break;
  }
  return Qt::ArrowCursor;
}

}  // namespace

// ---- LabelWidget ----

LabelWidget::LabelWidget(QWidget* parent, const ControlDef& def)
    : PressableWidget(parent), def_(def), font_(ToQFont(def.font)) {
  points_ = InitialFontSize(def);
  setCursor(CursorOver(def));
  SetCaption(def.text);
}

LabelWidget::~LabelWidget() = default;

void LabelWidget::SetCaption(const GbText& caption) {
  caption_ = caption;
  text_ = ToQString(caption);
}

bool LabelWidget::SetPointSize(int points) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen, 96 dots per inch is assumed.
  const int pixels = PixelsOfPoints(points, screen != nullptr ? screen->logicalDotsPerInchY() : 96.0);
  // False only when both the points and the resulting pixel size are unchanged, so a new screen
  // density alone still counts as a change.
  if (points == points_ && pixels == font_.pixelSize()) return false;
  points_ = points;
  font_.setPixelSize(pixels);
  return true;
}

// Drawn in device pixels with the font at its device size: the toolkit's
// own scaling of a small font renders the outline at the larger size but
// emboldens and fits it to the grid as if it were small, so a bold caption on
// a 2x screen came out thin.
QFont LabelWidget::DeviceFont() const {
  QFont font = font_;
  // A font given in points is converted at the widget's logical density: 9 pt at 96 dpi is 12
  // pixels, which at a ratio of 2 becomes 24 device pixels, and never fewer than 1.
  const double pixels = font_.pixelSize() > 0 ? font_.pixelSize() : font_.pointSizeF() * logicalDpiY() / 72.0;
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels * devicePixelRatioF()))));
  return font;
}

void LabelWidget::paintEvent(QPaintEvent*) {
  if (text_.isEmpty()) return;
  QPainter p(this);
  const qreal ratio = devicePixelRatioF();
  const QFont font = DeviceFont();
  // After this, one painter unit is one device pixel, so the rectangle and each pass offset below
  // are multiplied by the ratio.
  p.scale(1 / ratio, 1 / ratio);
  p.setFont(font);
  const int flags = Flags(LabelLayout(def_));
  // For example, a 100x20 label at ratio 1.5 gives a 150x30 rectangle.
  const QRect r(QPoint(0, 0),
                QSize(static_cast<int>(std::lround(width() * ratio)), static_cast<int>(std::lround(height() * ratio))));
  const LaidOutCaption* laid = LaidOutCaption::Plain(text_, p.layoutDirection()) ? &LaidOut(font) : nullptr;
  auto draw = [&](QColor colour, int dx, int dy) {
    p.setPen(colour);
    // An offset of 1 logical pixel at ratio 1.5 moves the text 2 device pixels, since 1.5 rounds
    // to 2.
    const QRect at = r.translated(static_cast<int>(std::lround(dx * ratio)), static_cast<int>(std::lround(dy * ratio)));
    if (laid != nullptr) laid->Draw(p, at, flags);
    else p.drawText(at, flags, text_);
  };
  // Passes are drawn in the order TextPasses returns them, so each later pass paints over the
  // earlier ones.
  for (const TextPass& pass : TextPasses(def_.effect, def_.colour)) draw(ToQColor(pass.colour), pass.dx, pass.dy);
}

// ---- PictureWidget ----

PictureWidget::PictureWidget(QWidget* parent, const ControlDef& def) : PressableWidget(parent), picture_(def.picture) {
  setCursor(CursorOver(def));
  // The paint fills its whole rectangle with the button colour first, so Qt need not clear beneath
  // it.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Button));
  // For gives an empty pixmap when there is no picture or it cannot be read; only the button
  // colour then shows.
  const QPixmap& picture = scaled_.For(picture_, size(), devicePixelRatioF());
  if (!picture.isNull()) p.drawPixmap(0, 0, picture);
}

// ---- HyperlinkWidget ----

HyperlinkWidget::HyperlinkWidget(QWidget* parent, const ControlDef& def)
    : PressableWidget(parent), state_(def, [this] { repaint(); }), caption_(def.text) {
  setCursor(CursorOver(def));
  setFont(ToQFont(def.font));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_Hover);
}

QColor HyperlinkWidget::CurrentColour() const { return ToQColor(state_.Colour()); }

void HyperlinkWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const CaptionLayout layout = LinkLayout();
  // The face colour fills the box only when the link layout asks for it.
  if (layout.overFaceColour) p.fillRect(rect(), palette().color(QPalette::Button));
  p.setPen(CurrentColour());
  p.drawText(rect(), Flags(layout), ToQString(state_.Shown(caption_)));
}

void HyperlinkWidget::enterEvent(QEnterEvent*) { state_.SetHovered(true); }

void HyperlinkWidget::leaveEvent(QEvent*) { state_.SetHovered(false); }

// ---- ClientArea ----

ClientArea::ClientArea(QWidget* parent, const WindowDef& def, QSize size) : QWidget(parent), picture_(def.background) {
  PictureSizeKnown(picture_, size);
  resize(size);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

const QPixmap& ClientArea::Background() const { return background_.For(picture_, size(), devicePixelRatioF()); }

void ClientArea::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  const QPixmap& background = Background();
  if (background.isNull()) {
    p.fillRect(rect(), palette().color(QPalette::Button));
    return;
  }
  // Only the rectangle being repainted is copied: its logical coordinates are multiplied by the
  // pixmap's device pixel ratio to find the source pixels, so a 10x10 region at ratio 2 reads a
  // 20x20 source area.
  p.drawPixmap(e->rect(), background,
               QRectF(QPointF(e->rect().topLeft()) * background.devicePixelRatio(),
                      QSizeF(e->rect().size()) * background.devicePixelRatio()));
}

}  // namespace frame
