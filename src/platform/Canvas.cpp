// Canvases that draw through QPainter: on a printer, an image or the backing
// image of a widget.
#include "platform/Canvas.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QWidget>
#include <algorithm>
#include <utility>

namespace {
QColor ToQColor(TColor c) {
  return QColor(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF));
}

// Points to pixels, rounded to the nearest pixel.
int PointsToPixels(int points, int ppi) {
  const int64_t p = std::abs(int64_t(points)) * ppi;
  return int(std::max<int64_t>(1, (p + 36) / 72));
}

QFont ToQFont(const TCanvasFont& font, int ppi) {
  QFont f(font.Name);
  f.setPixelSize(PointsToPixels(font.Size, ppi));
  f.setBold(font.Style & FontStyle::Bold);
  f.setItalic(font.Style & FontStyle::Italic);
  f.setUnderline(font.Style & FontStyle::Underline);
  return f;
}

void Normalise(int& left, int& top, int& right, int& bottom) {
  if (right < left)
    std::swap(left, right);
  if (bottom < top)
    std::swap(top, bottom);
}

// Lines and frames land on whole pixels, so one-pixel frames stay sharp.
void PrepareShapes(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing, false);
}
}  // namespace

QPaintDevice* TQtCanvas::MetricsDevice() {
  QPainter* p = ActivePainter();
  return p ? p->device() : nullptr;
}

int TQtCanvas::PixelsPerInch() {
  QPaintDevice* device = MetricsDevice();
  return device ? device->logicalDpiY() : 96;
}

void TQtCanvas::DrawLine(int x0, int y0, int x1, int y1) {
  QPainter* p = ActivePainter();
  if (!p || Pen.Style == TPenStyle::Clear || (x0 == x1 && y0 == y1))
    return;
  PrepareShapes(*p);
  QPen pen(ToQColor(Pen.Color));
  pen.setCosmetic(true);
  pen.setWidth(std::max(1, Pen.Width));
  pen.setStyle(Pen.Style == TPenStyle::Dot ? Qt::DotLine : Qt::SolidLine);
  pen.setCapStyle(Qt::SquareCap);  // both ends drawn, whatever the direction
  p->setPen(pen);
  // The end point is not drawn: stop one step short of it along the line.
  const int64_t dx = int64_t(x1) - x0, dy = int64_t(y1) - y0;
  const int64_t n = std::max(std::abs(dx), std::abs(dy));
  const auto stepBack = [n](int64_t d) {
    const int64_t t = d * (n - 1);
    return (t >= 0 ? t + n / 2 : t - n / 2) / n;  // rounded to the nearest pixel
  };
  const QPoint from(x0, y0), to(int(x0 + stepBack(dx)), int(y0 + stepBack(dy)));
  if (from == to)
    p->drawPoint(from);
  else
    p->drawLine(from, to);
}

void TQtCanvas::Rectangle(int left, int top, int right, int bottom) {
  QPainter* p = ActivePainter();
  if (!p)
    return;
  Normalise(left, top, right, bottom);
  const int w = right - left, h = bottom - top;
  if (w <= 0 || h <= 0)
    return;
  PrepareShapes(*p);
  const bool outline = Pen.Style != TPenStyle::Clear;
  if (Brush.Style == TBrushStyle::Solid) {
    if (outline)
      p->fillRect(QRect(left, top, w, h), ToQColor(Brush.Color));
    else if (w > 1 && h > 1)
      p->fillRect(QRect(left, top, w - 1, h - 1), ToQColor(Brush.Color));
  }
  if (outline) {
    QPen pen(ToQColor(Pen.Color));
    pen.setCosmetic(true);
    pen.setWidth(std::max(1, Pen.Width));
    pen.setStyle(Pen.Style == TPenStyle::Dot ? Qt::DotLine : Qt::SolidLine);
    pen.setJoinStyle(Qt::MiterJoin);
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    // An aliased one-pixel outline of a w-1 by h-1 rectangle covers w by h pixels.
    p->drawRect(QRect(left, top, w - 1, h - 1));
  }
}

void TQtCanvas::FillRect(int left, int top, int right, int bottom) {
  QPainter* p = ActivePainter();
  if (!p || Brush.Style == TBrushStyle::Clear)
    return;
  Normalise(left, top, right, bottom);
  if (right > left && bottom > top)
    p->fillRect(QRect(left, top, right - left, bottom - top), ToQColor(Brush.Color));
}

void TQtCanvas::FrameRect(int left, int top, int right, int bottom) {
  QPainter* p = ActivePainter();
  if (!p || Brush.Style == TBrushStyle::Clear)
    return;
  Normalise(left, top, right, bottom);
  const int w = right - left, h = bottom - top;
  if (w <= 0 || h <= 0)
    return;
  const QColor c = ToQColor(Brush.Color);
  p->fillRect(QRect(left, top, w, 1), c);
  p->fillRect(QRect(left, bottom - 1, w, 1), c);
  p->fillRect(QRect(left, top, 1, h), c);
  p->fillRect(QRect(right - 1, top, 1, h), c);
}

void TQtCanvas::TextOut(int x, int y, const QString& text) {
  QPainter* p = ActivePainter();
  if (!p)
    return;
  const QFont font = ToQFont(Font, PixelsPerInch());
  const QFontMetrics fm(font, p->device());
  if (Brush.Style == TBrushStyle::Solid)
    p->fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.height()), ToQColor(Brush.Color));
  p->setFont(font);
  p->setPen(ToQColor(Font.Color));
  p->drawText(QPoint(x, y + fm.ascent()), text);
}

int TQtCanvas::TextWidth(const QString& text) {
  return QFontMetrics(ToQFont(Font, PixelsPerInch()), MetricsDevice()).horizontalAdvance(text);
}

int TQtCanvas::TextHeight(const QString&) {
  return QFontMetrics(ToQFont(Font, PixelsPerInch()), MetricsDevice()).height();
}

// --- The canvas of a widget ---

struct TControlCanvas::State {
  QWidget* control = nullptr;
  QImage image;
  QPainter painter;  // on the image: during Paint, or while drawing outside one
  bool painting = false;
  bool repaintRequested = true;
  bool blitPending = false;

  // A fresh white image, to be drawn anew, when the widget's size changed.
  void FitImage() {
    const qreal dpr = control->devicePixelRatioF();
    const QSize size = control->size() * dpr;
    if (!image.isNull() && image.size() == size && image.devicePixelRatio() == dpr)
      return;
    if (painter.isActive())
      painter.end();
    image = size.isEmpty() ? QImage() : QImage(size, QImage::Format_RGB32);
    if (!image.isNull()) {
      image.setDevicePixelRatio(dpr);
      // Fonts in points come out as on the widget itself.
      image.setDotsPerMeterX(qRound(control->logicalDpiX() / 0.0254));
      image.setDotsPerMeterY(qRound(control->logicalDpiY() / 0.0254));
      image.fill(Qt::white);
    }
    repaintRequested = true;
  }
};

namespace {
// Owns the canvas of a widget; sees the widget shown again (the picture is
// made anew) and given a font (its face becomes the canvas font's).
class CanvasKeeper : public QObject {
 public:
  CanvasKeeper(QWidget* control, TControlCanvas* canvas, std::function<void()> onShow)
      : QObject(control), control(control), canvas(canvas), onShow(std::move(onShow)) {
    control->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show)
      onShow();
    else if (event->type() == QEvent::FontChange)
      canvas->SetFontName(control->font().family());
    return false;
  }

 private:
  QWidget* control;
  std::unique_ptr<TControlCanvas> canvas;
  std::function<void()> onShow;
};
}  // namespace

TControlCanvas::TControlCanvas(QWidget* control) : d(std::make_unique<State>()) {
  d->control = control;
}

TControlCanvas::~TControlCanvas() {
  if (d->painter.isActive())
    d->painter.end();
}

TControlCanvas* TControlCanvas::Attach(QWidget* control) {
  auto* canvas = new TControlCanvas(control);
  State* state = canvas->d.get();
  new CanvasKeeper(control, canvas, [state] { state->repaintRequested = true; });
  return canvas;
}

void TControlCanvas::Paint(QPainter& target, const std::function<void()>& draw) {
  if (d->painter.isActive())
    d->painter.end();
  d->FitImage();
  const bool redraw = d->repaintRequested || !d->blitPending;
  // Cleared first, so a request made while drawing brings another paint.
  d->repaintRequested = false;
  d->blitPending = false;
  if (d->image.isNull())
    return;
  if (redraw && d->painter.begin(&d->image)) {
    d->painting = true;
    try {
      draw();
    } catch (...) {
      // What was drawn so far stays; a paint event must not throw.
    }
    d->painting = false;
    d->painter.end();
  }
  target.drawImage(QPoint(0, 0), d->image);
}

void TControlCanvas::Invalidate() {
  d->repaintRequested = true;
  d->control->update();
}

bool TControlCanvas::Painting() const {
  return d->painting;
}

QPaintDevice* TControlCanvas::MetricsDevice() {
  if (d->painting)
    return &d->image;
  d->FitImage();
  return d->image.isNull() ? nullptr : &d->image;
}

const QImage& TControlCanvas::Image() const {
  if (d->painter.isActive() && !d->painting)
    d->painter.end();
  return d->image;
}

QPainter* TControlCanvas::ActivePainter() {
  if (d->painting)
    return &d->painter;
  // Drawing outside a paint goes into the image and is shown by a repaint
  // that only copies the image.
  d->FitImage();
  if (d->image.isNull())
    return nullptr;
  if (!d->painter.isActive() && !d->painter.begin(&d->image))
    return nullptr;
  d->blitPending = true;
  d->control->update();
  return &d->painter;
}
