#include "app/MainImages.h"

#include <QPainter>
#include <QPainterPath>

namespace MainImages {
namespace {
constexpr int Size = 16;

QPixmap Blank() {
  QPixmap p(Size, Size);
  p.fill(Qt::transparent);
  return p;
}

void CircularArrow(QPainter& g, const QColor& color) {
  QPen pen(color, 1.6);
  pen.setCapStyle(Qt::FlatCap);
  g.setPen(pen);
  g.setBrush(Qt::NoBrush);
  // Clockwise from the upper left round to the left, the head pointing up:
  // open at the upper left, so it reads as a turn and not as a letter.
  g.drawArc(QRectF(3, 3, 10, 10), 135 * 16, -300 * 16);
  QPainterPath head;
  head.moveTo(3, 3.6);
  head.lineTo(0.4, 7.8);
  head.lineTo(5.6, 7.8);
  head.closeSubpath();
  g.setPen(Qt::NoPen);
  g.setBrush(color);
  g.drawPath(head);
}

void CrossedCircle(QPainter& g, const QColor& color) {
  QPen pen(color, 1.6);
  g.setPen(pen);
  g.setBrush(Qt::NoBrush);
  g.drawEllipse(QRectF(3, 3, 10, 10));
  g.drawLine(QPointF(4.6, 11.4), QPointF(11.4, 4.6));
}
}  // namespace

QPixmap ImageList2(int index, const QColor& ink) {
  QPixmap p = Blank();
  if (index != 10 && index != 11 && index != 14 && index != 15)
    return QPixmap();
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  switch (index) {
    case 10:
      CircularArrow(g, QColor(0, 110, 40));
      break;
    case 11:
      CrossedCircle(g, QColor(180, 30, 30));
      break;
    case 14:
      CrossedCircle(g, ink);
      break;
    case 15:
      CircularArrow(g, ink);
      break;
  }
  return p;
}

QPixmap ClearListGlyph() {
  // A waste bin.
  QPixmap p = Blank();
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  const QColor dark(70, 70, 80);
  g.setPen(QPen(dark, 1.2));
  g.setBrush(QColor(225, 228, 235));
  QPainterPath bin;
  bin.moveTo(4, 5);
  bin.lineTo(12, 5);
  bin.lineTo(11, 14.5);
  bin.lineTo(5, 14.5);
  bin.closeSubpath();
  g.drawPath(bin);
  g.drawLine(QPointF(6.8, 7), QPointF(7, 13));
  g.drawLine(QPointF(9.2, 7), QPointF(9, 13));
  g.drawLine(QPointF(2.5, 3.5), QPointF(13.5, 3.5));
  g.drawLine(QPointF(6.5, 3.5), QPointF(6.5, 1.8));
  g.drawLine(QPointF(6.5, 1.8), QPointF(9.5, 1.8));
  g.drawLine(QPointF(9.5, 1.8), QPointF(9.5, 3.5));
  return p;
}

QPixmap PrintListGlyph() {
  // A printer with a sheet coming out.
  QPixmap p = Blank();
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  const QColor dark(60, 60, 70);
  g.setPen(QPen(dark, 1));
  g.setBrush(Qt::white);
  g.drawRect(QRectF(4.5, 1.5, 7, 5));
  g.setBrush(QColor(150, 155, 165));
  g.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1.5, 1.5);
  g.setBrush(Qt::white);
  g.drawRect(QRectF(4.5, 10.5, 7, 4));
  g.drawLine(QPointF(6, 12.5), QPointF(10, 12.5));
  g.setPen(Qt::NoPen);
  g.setBrush(QColor(60, 170, 60));
  g.drawEllipse(QRectF(11.5, 8, 1.6, 1.6));
  return p;
}

QPixmap TimesSign(const QColor& ink) {
  QPixmap p = Blank();
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  g.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap));
  g.drawLine(QPointF(5, 5), QPointF(11, 11));
  g.drawLine(QPointF(11, 5), QPointF(5, 11));
  return p;
}
}  // namespace MainImages
