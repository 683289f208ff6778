#pragma once
// A drawing surface with the rules our diagrams, previews and printouts are
// written for:
// - Rectangle, FillRect and FrameRect cover Left..Right-1 and Top..Bottom-1
//   (the right and bottom edges are exclusive); LineTo leaves out its end
//   point;
// - the pen, the brush and the font are state kept by the canvas between
//   calls (also across paints), not arguments of each call;
// - TextOut puts the text's top-left corner at (x, y) and, while the brush is
//   solid, paints the text's box in the brush colour first (opaque text);
// - font sizes are in points, turned into pixels with the canvas's
//   PixelsPerInch, so the same drawing code serves the screen, a printer and
//   an image.
// TCanvas is the interface the drawing code is written against. TPainterCanvas
// draws through a QPainter (printer or image); TControlCanvas is the canvas
// of a widget, with a backing image; TRecordingCanvas logs every operation
// with fixed text metrics, for tests.
//
// This header needs Qt Core only: pure code and its tests may use TCanvas and
// TRecordingCanvas.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;
class QWidget;
class QImage;

// A colour as 0xRRGGBB.
using TColor = uint32_t;
constexpr TColor MakeColor(int red, int green, int blue) {
  return (TColor(red & 0xFF) << 16) | (TColor(green & 0xFF) << 8) | TColor(blue & 0xFF);
}
namespace Colors {
constexpr TColor Black = MakeColor(0, 0, 0);
constexpr TColor White = MakeColor(255, 255, 255);
constexpr TColor Red = MakeColor(255, 0, 0);
constexpr TColor Blue = MakeColor(0, 0, 255);
}  // namespace Colors

enum class TPenStyle { Solid, Dot, Clear };
enum class TBrushStyle { Solid, Clear };
namespace FontStyle {
enum : int { Bold = 1, Italic = 2, Underline = 4 };
}

struct TCanvasPen {
  TColor Color = Colors::Black;
  TPenStyle Style = TPenStyle::Solid;
  int Width = 1;
};

struct TCanvasBrush {
  TColor Color = Colors::White;
  TBrushStyle Style = TBrushStyle::Solid;
};

struct TCanvasFont {
  QString Name = QStringLiteral("Arial");
  int Size = 8;  // points
  TColor Color = Colors::Black;
  int Style = 0;  // FontStyle flags
};

// A rectangle by its edges; Right and Bottom lie just outside it.
struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TRect&) const = default;
};

class TCanvas {
 public:
  virtual ~TCanvas();

  TCanvasPen Pen;
  TCanvasBrush Brush;
  TCanvasFont Font;
  // An empty name leaves the font as it is.
  void SetFontName(const QString& name);

  int PenX() const { return penX; }
  int PenY() const { return penY; }
  void MoveTo(int x, int y);
  // A line from the pen position to (x, y), the end point left out; the pen
  // position becomes (x, y).
  void LineTo(int x, int y);
  // Separate lines from (X0, Y0) to (X1, Y1), each drawn as MoveTo and
  // LineTo would draw it; the pen position ends at the last line's end.
  // Surfaces that can draw them as one stroke do so (hatching).
  struct TLine {
    int X0, Y0, X1, Y1;
  };
  virtual void DrawLines(const std::vector<TLine>& lines);

  // Outline with the pen, inside filled with the brush. Without a pen the
  // filled area is one pixel smaller in each direction.
  virtual void Rectangle(int left, int top, int right, int bottom) = 0;
  // Fills with the brush (nothing when the brush is clear).
  virtual void FillRect(int left, int top, int right, int bottom) = 0;
  // A one-pixel frame along the inside, in the brush colour.
  virtual void FrameRect(int left, int top, int right, int bottom) = 0;
  virtual void TextOut(int x, int y, const QString& text) = 0;
  virtual int TextWidth(const QString& text) = 0;
  virtual int TextHeight(const QString& text) = 0;
  // Resolution that turns the font's points into pixels.
  virtual int PixelsPerInch() = 0;

  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  void FillRect(const TRect& r) { FillRect(r.Left, r.Top, r.Right, r.Bottom); }
  void FrameRect(const TRect& r) { FrameRect(r.Left, r.Top, r.Right, r.Bottom); }

 protected:
  virtual void DrawLine(int x0, int y0, int x1, int y1) = 0;

 private:
  int penX = 0;
  int penY = 0;
};

// How many characters of `text`, followed by `after`, are at most `width`
// wide in the canvas's font.
int FittingChars(TCanvas& canvas, const QString& text, int width, const QString& after = {});
// The longest start of `text` that is at most `width` wide in the canvas's
// font, with "..." when something is left out.
QString ShortenedText(TCanvas& canvas, const QString& text, int width);

// One operation of a recording canvas with the state it was drawn in.
struct TCanvasOp {
  enum Kind { Line, Rectangle, FillRect, FrameRect, Text };
  Kind kind = Line;
  // Line: from (Left, Top) to (Right, Bottom), end point included in the
  // numbers but not drawn. Text: the text's box at (Left, Top).
  TRect rect;
  QString text;
  TCanvasPen pen;
  TCanvasBrush brush;
  TCanvasFont font;
  // "FrameRect 0,0,400,200 brush=#000000", "Text 3,1 \"598\" 8pt", ...
  QString ToString() const;
};

// Records what is drawn; texts are CharWidth pixels per character wide and
// LineHeight pixels high.
class TRecordingCanvas : public TCanvas {
 public:
  std::vector<TCanvasOp> Ops;
  int CharWidth = 6;
  int LineHeight = 13;
  int Ppi = 96;

  void Rectangle(int left, int top, int right, int bottom) override;
  void FillRect(int left, int top, int right, int bottom) override;
  void FrameRect(int left, int top, int right, int bottom) override;
  void TextOut(int x, int y, const QString& text) override;
  int TextWidth(const QString& text) override;
  int TextHeight(const QString& text) override;
  int PixelsPerInch() override { return Ppi; }
  using TCanvas::FillRect;
  using TCanvas::FrameRect;
  using TCanvas::Rectangle;

  // The operations of one kind, in order.
  std::vector<TCanvasOp> OfKind(TCanvasOp::Kind kind) const;
  QStringList Log() const;
  void Clear() { Ops.clear(); }

 protected:
  void DrawLine(int x0, int y0, int x1, int y1) override;

 private:
  void Record(TCanvasOp::Kind kind, const TRect& rect, const QString& text = {});
};

// Draws through a QPainter: the same code for a printer, an image and the
// backing image of a widget.
class TQtCanvas : public TCanvas {
 public:
  void Rectangle(int left, int top, int right, int bottom) override;
  void FillRect(int left, int top, int right, int bottom) override;
  void FrameRect(int left, int top, int right, int bottom) override;
  void TextOut(int x, int y, const QString& text) override;
  int TextWidth(const QString& text) override;
  int TextHeight(const QString& text) override;
  int PixelsPerInch() override;
  void DrawLines(const std::vector<TLine>& lines) override;
  using TCanvas::FillRect;
  using TCanvas::FrameRect;
  using TCanvas::Rectangle;

  TQtCanvas();
  ~TQtCanvas() override;

 protected:
  // The painter of the surface; null when it cannot be drawn on.
  virtual QPainter* ActivePainter() = 0;
  // The device whose font metrics texts are measured with.
  virtual QPaintDevice* MetricsDevice();
  void DrawLine(int x0, int y0, int x1, int y1) override;

 private:
  // The painter's pen, brush and font are set only when they change: a PDF
  // page writes every change of state into its content.
  struct Cache;
  std::unique_ptr<Cache> cache;
  void UsePen(QPainter& p);
  void UseBrush(QPainter& p, TColor color);
  void UseNoBrush(QPainter& p);
  void UseNoPen(QPainter& p);
  const class QFont& CurrentFont(QPaintDevice* device);
  const class QFontMetrics& CurrentMetrics(QPaintDevice* device);
};

// A canvas over a painter that its owner began and will end (a printer job,
// an image).
class TPainterCanvas : public TQtCanvas {
 public:
  explicit TPainterCanvas(QPainter& painter) : painter(painter) {}

 protected:
  QPainter* ActivePainter() override { return &painter; }

 private:
  QPainter& painter;
};

// The canvas of a widget (a paint box). Everything is drawn into a backing
// image that the widget's paint event shows, so what is drawn outside a
// paint (hover frames) stays on screen until the owner's next paint.
class TControlCanvas : public TQtCanvas {
 public:
  // The canvas lives as long as the widget and is deleted with it.
  static TControlCanvas* Attach(QWidget* control);
  ~TControlCanvas() override;

  // For the widget's paint event: runs `draw` on this canvas when the picture
  // must be made anew (first paint, new size, shown again, Invalidate, or a
  // repaint not caused by drawing outside a paint), then shows the image.
  void Paint(QPainter& target, const std::function<void()>& draw);
  // The owner's drawing runs at the next paint event.
  void Invalidate();
  // True while `draw` runs inside Paint.
  bool Painting() const;
  const QImage& Image() const;

 protected:
  QPainter* ActivePainter() override;
  QPaintDevice* MetricsDevice() override;

 private:
  explicit TControlCanvas(QWidget* control);
  struct State;
  std::unique_ptr<State> d;
};
