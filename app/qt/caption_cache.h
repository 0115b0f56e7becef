// Captions laid out once and drawn again as they are (caption_cache.cpp).
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <QTextLayout>
#include <QWidget>

class QPainter;

namespace frame {

// A caption laid out exactly as QPainter::drawText lays out one line of
// plain text, ready to draw again: drawing it then costs only the drawing.
class LaidOutCaption {
 public:
  LaidOutCaption(const QString& text, const QFont& font);
  // Whether drawText would do no more with `text`, in a painter with that
  // layout direction, than lay out one line left to right (no mnemonic, tab
  // or line break to rewrite, no right-to-left text or painter).
  static bool Plain(const QString& text, Qt::LayoutDirection direction);
  // Draws it in `r` as drawText(r, flags, text) would: the same offsets,
  // rounded the same way, clipped to `r` when it does not fit.
  void Draw(QPainter& p, const QRectF& r, int flags) const;
  const QString& Text() const { return text_; }
  const QFont& Font() const { return font_; }

 private:
  QString text_;
  QFont font_;
  QTextLayout layout_;
  qreal width_ = 0, height_ = 0;
};

// Lays the captions of the labels in `client` (a window's client area; null:
// none) out as their next paint will, while the display server maps the
// window, so that its first paint finds them done.
void LayOutCaptionsAhead(const QWidget* client);

}  // namespace frame
