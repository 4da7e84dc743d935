#include "app/qt/caption_label.h"

#include <QPainter>
#include <QPalette>

namespace vantrel {

CaptionLabel::CaptionLabel(const QString& text, QWidget* parent) : QLabel(parent) {
  // The caption is shown as it is written: never read as rich text.
  setTextFormat(Qt::PlainText);
  setText(text);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CaptionLabel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::Button));
  painter.setPen(Qt::black);
  painter.setFont(font());
  painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                   text());
}

}  // namespace vantrel
