// Canvases that draw through QPainter: on a printer, an image or the backing
// image of a widget.
#include "platform/Canvas.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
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
  if (p.testRenderHint(QPainter::Antialiasing))
    p.setRenderHint(QPainter::Antialiasing, false);
}
}  // namespace

struct TQtCanvas::Cache {
  // The font last made from the canvas font, and for which resolution.
  TCanvasFont fontOf;
  int fontPpi = -1;
  bool fontValid = false;
  QFont font;
  // Metrics of that font on the device last measured with.
  QPaintDevice* metricsDevice = nullptr;
  std::unique_ptr<QFontMetrics> metrics;
};

TQtCanvas::TQtCanvas() : cache(std::make_unique<Cache>()) {}
TQtCanvas::~TQtCanvas() = default;

QPaintDevice* TQtCanvas::MetricsDevice() {
  QPainter* p = ActivePainter();
  return p ? p->device() : nullptr;
}

int TQtCanvas::PixelsPerInch() {
  QPaintDevice* device = MetricsDevice();
  return device ? device->logicalDpiY() : 96;
}

const QFont& TQtCanvas::CurrentFont(QPaintDevice* device) {
  const int ppi = device ? device->logicalDpiY() : 96;
  Cache& c = *cache;
  if (!c.fontValid || c.fontPpi != ppi || c.fontOf.Name != Font.Name || c.fontOf.Size != Font.Size ||
      c.fontOf.Style != Font.Style) {
    c.fontOf = Font;
    c.fontPpi = ppi;
    c.font = ToQFont(Font, ppi);
    c.fontValid = true;
    c.metrics.reset();
  }
  return c.font;
}

const QFontMetrics& TQtCanvas::CurrentMetrics(QPaintDevice* device) {
  const QFont& font = CurrentFont(device);
  Cache& c = *cache;
  if (!c.metrics || c.metricsDevice != device) {
    c.metrics = std::make_unique<QFontMetrics>(font, device);
    c.metricsDevice = device;
  }
  return *c.metrics;
}

void TQtCanvas::UsePen(QPainter& p) {
  QPen pen(ToQColor(Pen.Color));
  pen.setCosmetic(true);
  pen.setWidth(std::max(1, Pen.Width));
  pen.setStyle(Pen.Style == TPenStyle::Dot ? Qt::DotLine : Qt::SolidLine);
  pen.setCapStyle(Qt::SquareCap);  // both ends drawn, whatever the direction
  pen.setJoinStyle(Qt::MiterJoin);
  if (p.pen() != pen)
    p.setPen(pen);
}

void TQtCanvas::UseNoPen(QPainter& p) {
  if (p.pen().style() != Qt::NoPen)
    p.setPen(Qt::NoPen);
}

void TQtCanvas::UseBrush(QPainter& p, TColor color) {
  const QColor c = ToQColor(color);
  if (p.brush().style() != Qt::SolidPattern || p.brush().color() != c)
    p.setBrush(c);
}

void TQtCanvas::UseNoBrush(QPainter& p) {
  if (p.brush().style() != Qt::NoBrush)
    p.setBrush(Qt::NoBrush);
}

namespace {
// The end point of a line is not drawn: the line stops one step short of it.
QLine WithoutEndPoint(int x0, int y0, int x1, int y1) {
  const int64_t dx = int64_t(x1) - x0, dy = int64_t(y1) - y0;
  const int64_t n = std::max(std::abs(dx), std::abs(dy));
  const auto stepBack = [n](int64_t d) {
    const int64_t t = d * (n - 1);
    return (t >= 0 ? t + n / 2 : t - n / 2) / n;  // rounded to the nearest pixel
  };
  return QLine(x0, y0, int(x0 + stepBack(dx)), int(y0 + stepBack(dy)));
}
}  // namespace

void TQtCanvas::DrawLine(int x0, int y0, int x1, int y1) {
  QPainter* p = ActivePainter();
  if (!p || Pen.Style == TPenStyle::Clear || (x0 == x1 && y0 == y1))
    return;
  PrepareShapes(*p);
  UsePen(*p);
  const QLine line = WithoutEndPoint(x0, y0, x1, y1);
  if (line.p1() == line.p2())
    p->drawPoint(line.p1());
  else
    p->drawLine(line);
}

void TQtCanvas::DrawLines(const std::vector<TLine>& lines) {
  if (lines.empty())
    return;
  const TLine& last = lines.back();
  QPainter* p = ActivePainter();
  if (p && Pen.Style != TPenStyle::Clear) {
    // One stroke for all of them: a PDF writes one path instead of one
    // stroke with its own state per line.
    QPainterPath path;
    for (const TLine& l : lines) {
      if (l.X0 == l.X1 && l.Y0 == l.Y1)
        continue;
      const QLine line = WithoutEndPoint(l.X0, l.Y0, l.X1, l.Y1);
      path.moveTo(line.p1());
      // A one-pixel line is a dot: a line of no length draws nothing.
      path.lineTo(line.p1() == line.p2() ? QPointF(line.p1()) + QPointF(0.01, 0) : QPointF(line.p2()));
    }
    PrepareShapes(*p);
    UsePen(*p);
    UseNoBrush(*p);
    p->drawPath(path);
  }
  MoveTo(last.X1, last.Y1);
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
    UsePen(*p);
    UseNoBrush(*p);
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
  // The four sides as one filled shape.
  const QRect sides[4] = {QRect(left, top, w, 1), QRect(left, bottom - 1, w, 1), QRect(left, top, 1, h),
                          QRect(right - 1, top, 1, h)};
  PrepareShapes(*p);
  UseNoPen(*p);
  UseBrush(*p, Brush.Color);
  p->drawRects(sides, 4);
}

void TQtCanvas::TextOut(int x, int y, const QString& text) {
  QPainter* p = ActivePainter();
  if (!p)
    return;
  QPaintDevice* device = p->device();
  const QFontMetrics& fm = CurrentMetrics(device);
  if (Brush.Style == TBrushStyle::Solid)
    p->fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.height()), ToQColor(Brush.Color));
  const QFont& font = CurrentFont(device);
  if (p->font() != font)
    p->setFont(font);
  const QColor colour = ToQColor(Font.Color);
  if (p->pen().style() != Qt::SolidLine || p->pen().color() != colour)
    p->setPen(colour);
  p->drawText(QPoint(x, y + fm.ascent()), text);
}

int TQtCanvas::TextWidth(const QString& text) {
  return CurrentMetrics(MetricsDevice()).horizontalAdvance(text);
}

int TQtCanvas::TextHeight(const QString&) {
  return CurrentMetrics(MetricsDevice()).height();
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
