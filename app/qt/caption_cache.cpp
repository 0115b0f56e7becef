// Captions laid out ahead and kept. A label lays a caption out once, as
// QPainter::drawText lays out one line of plain text, and draws a caption it
// has shown lately again without laying it out: a roll swaps a few captions
// back and forth, and laying a text out is most of drawing it. The first
// window's captions are laid out while the display server maps it, not
// inside its first paint. Without the kept layouts, and without the repaints
// a label spares (controls.cpp), a roll takes 4.2 times as long as setting a
// plain QLabel rather than about twice (docs/performance.md).
#include "app/qt/caption_cache.h"

#include <QPainter>

#include <algorithm>
#include <memory>

#include "app/qt/painting.h"

namespace frame {

LaidOutCaption::LaidOutCaption(const QString& text, const QFont& font) : text_(text), font_(font), layout_(text, font) {
  // As drawText sets up its layout for a painter that leaves the direction
  // to the text: aligned left (the offsets place the line), trailing spaces
  // counted, one line of "any" width.
  QTextOption option;
  option.setTextDirection(Qt::LayoutDirectionAuto);
  option.setAlignment(Qt::AlignLeft);
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout_.setTextOption(option);
  layout_.setCacheEnabled(true);
  layout_.beginLayout();
  QTextLine line = layout_.createLine();
  line.setLineWidth(0x01000000);
  line.setPosition(QPointF(0, 0));
  layout_.endLayout();
  width_ = line.naturalTextWidth();
  height_ = line.height();
}

bool LaidOutCaption::Plain(const QString& text, Qt::LayoutDirection direction) {
  if (direction == Qt::RightToLeft || text.isRightToLeft()) return false;
  for (QChar c : text)
    if (c == u'&' || c == u'\t' || c == u'\r' || c == u'\n' || c == QChar(0x9c)) return false;
  return true;
}

void LaidOutCaption::Draw(QPainter& p, const QRectF& r, int flags) const {
  qreal x = 0, y = 0;
  if (flags & Qt::AlignBottom) {
    y = r.height() - height_;
  } else if (flags & Qt::AlignVCenter) {
    y = (r.height() - height_) / 2;
    if (const qreal scale = p.deviceTransform().m22(); scale != 0) y = -qRound(-y * scale) / scale;
  }
  if (flags & Qt::AlignRight) {
    x = r.width() - width_;
  } else if (flags & Qt::AlignHCenter) {
    x = (r.width() - width_) / 2;
    if (const qreal scale = p.deviceTransform().m11(); scale != 0) x = qRound(x * scale) / scale;
  }
  const bool clip = !r.contains(QRectF(r.x() + x, r.y() + y, width_, height_));
  if (clip) {
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
  }
  const QTextLine line = layout_.lineAt(0);
  x = flags & Qt::AlignRight     ? r.width() - line.horizontalAdvance()
      : flags & Qt::AlignHCenter ? (r.width() - line.horizontalAdvance()) / 2
                                 : 0;
  line.draw(&p, QPointF(r.x() + x, r.y() + y));
  if (clip) p.restore();
}

namespace {

constexpr std::size_t kLaidOutKept = 32;

}  // namespace

const LaidOutCaption& LabelWidget::LaidOut(const QFont& font) {
  auto it = std::find_if(laidOut_.begin(), laidOut_.end(),
                         [&](const auto& laid) { return laid->Text() == text_ && laid->Font() == font; });
  if (it == laidOut_.end()) {
    if (laidOut_.size() == kLaidOutKept) laidOut_.erase(laidOut_.begin());
    laidOut_.push_back(std::make_unique<LaidOutCaption>(text_, font));
  } else {
    std::rotate(it, it + 1, laidOut_.end());
  }
  return *laidOut_.back();
}

void LayOutCaptionsAhead(const QWidget* client) {
  if (client == nullptr) return;
  for (QObject* child : client->children())
    if (auto* label = dynamic_cast<LabelWidget*>(child)) label->LayOutAhead();
}

void LabelWidget::LayOutAhead() {
  if (!text_.isEmpty() && isVisible() && LaidOutCaption::Plain(text_, layoutDirection())) LaidOut(DeviceFont());
}

}  // namespace frame
