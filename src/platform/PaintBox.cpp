#include "platform/PaintBox.h"

#include <QMouseEvent>
#include <QPainter>

void TPaintBox::paintEvent(QPaintEvent*) {
  if (!OnPaint)
    return;
  QPainter painter(this);
  OnPaint(painter);
}

void TPaintBox::mouseMoveEvent(QMouseEvent* event) {
  if (OnMouseMove)
    OnMouseMove(event->position().toPoint().x(), event->position().toPoint().y());
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* event) {
  if (OnClick && event->button() == Qt::LeftButton)
    OnClick(event->position().toPoint().x(), event->position().toPoint().y());
}
