// The drawing rules of the canvas on real pixels, and the widget canvas's
// backing image.
#include "platform/Canvas.h"
#include "platform/PaintBox.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace {
constexpr QRgb White = 0xFFFFFFFF;
constexpr QRgb Black = 0xFF000000;
constexpr QRgb Red = 0xFFFF0000;

// A white image with a canvas on it.
struct Surface {
  QImage image;
  QPainter painter;
  std::unique_ptr<TPainterCanvas> canvas;
  explicit Surface(int w = 40, int h = 30, int dpi = 96) : image(w, h, QImage::Format_RGB32) {
    image.fill(Qt::white);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    painter.begin(&image);
    canvas = std::make_unique<TPainterCanvas>(painter);
  }
  QRgb At(int x, int y) {
    if (painter.isActive())
      painter.end();
    return image.pixel(x, y);
  }
};
}  // namespace

TEST(Canvas, RectanglesLeaveOutTheirRightAndBottomEdges) {
  Surface s;
  s.canvas->Brush.Color = Colors::Red;
  s.canvas->Rectangle(2, 3, 8, 7);
  EXPECT_EQ(s.At(2, 3), Black);  // outline at Left, Top
  EXPECT_EQ(s.At(7, 6), Black);  // ... and at Right - 1, Bottom - 1
  EXPECT_EQ(s.At(4, 5), Red);    // filled inside
  EXPECT_EQ(s.At(8, 6), White);
  EXPECT_EQ(s.At(7, 7), White);

  Surface fill;
  fill.canvas->Brush.Color = Colors::Red;
  fill.canvas->FillRect(2, 3, 8, 7);
  EXPECT_EQ(fill.At(2, 3), Red);
  EXPECT_EQ(fill.At(7, 6), Red);
  EXPECT_EQ(fill.At(8, 6), White);
  EXPECT_EQ(fill.At(7, 7), White);

  Surface frame;
  frame.canvas->Brush.Color = Colors::Red;
  frame.canvas->FrameRect(TRect{2, 3, 8, 7});
  EXPECT_EQ(frame.At(2, 3), Red);
  EXPECT_EQ(frame.At(7, 6), Red);
  EXPECT_EQ(frame.At(4, 5), White);  // only the frame
  EXPECT_EQ(frame.At(8, 6), White);

  // Without a pen the filled area is one pixel smaller.
  Surface noPen;
  noPen.canvas->Pen.Style = TPenStyle::Clear;
  noPen.canvas->Brush.Color = Colors::Red;
  noPen.canvas->Rectangle(2, 3, 8, 7);
  EXPECT_EQ(noPen.At(6, 5), Red);
  EXPECT_EQ(noPen.At(7, 6), White);

  // A clear brush neither fills nor frames.
  Surface clear;
  clear.canvas->Brush.Style = TBrushStyle::Clear;
  clear.canvas->FillRect(0, 0, 10, 10);
  clear.canvas->FrameRect(0, 0, 10, 10);
  clear.canvas->Rectangle(12, 0, 20, 10);
  EXPECT_EQ(clear.At(0, 0), White);
  EXPECT_EQ(clear.At(12, 0), Black);
  EXPECT_EQ(clear.At(15, 5), White);
}

TEST(Canvas, LinesLeaveOutTheirEndPointAndMoveThePen) {
  Surface s;
  s.canvas->MoveTo(0, 1);
  s.canvas->LineTo(10, 1);
  EXPECT_EQ(s.At(0, 1), Black);
  EXPECT_EQ(s.At(9, 1), Black);
  EXPECT_EQ(s.At(10, 1), White);
  EXPECT_EQ(s.canvas->PenX(), 10);
  s.painter.begin(&s.image);
  s.canvas->MoveTo(20, 20);
  s.canvas->LineTo(15, 25);
  EXPECT_EQ(s.At(20, 20), Black);
  EXPECT_EQ(s.At(16, 24), Black);
  EXPECT_EQ(s.At(15, 25), White);
  s.painter.begin(&s.image);
  s.canvas->MoveTo(30, 10);
  s.canvas->LineTo(30, 11);  // a single pixel
  s.canvas->LineTo(30, 11);  // nothing
  EXPECT_EQ(s.At(30, 10), Black);
  EXPECT_EQ(s.At(30, 11), White);

  // A dotted line leaves gaps; a clear pen draws nothing.
  Surface dots;
  dots.canvas->Pen.Style = TPenStyle::Dot;
  dots.canvas->MoveTo(0, 0);
  dots.canvas->LineTo(30, 0);
  dots.canvas->Pen.Style = TPenStyle::Clear;
  dots.canvas->MoveTo(0, 5);
  dots.canvas->LineTo(30, 5);
  int black = 0;
  for (int x = 0; x < 30; ++x)
    black += dots.At(x, 0) == Black;
  EXPECT_GT(black, 5);
  EXPECT_LT(black, 25);
  for (int x = 0; x < 30; ++x)
    EXPECT_EQ(dots.At(x, 5), White);
}

TEST(Canvas, TextIsOpaqueOnASolidBrushAndSizedInPoints) {
  Surface s(200, 60);
  s.canvas->Brush.Color = Colors::Red;
  s.canvas->FillRect(0, 0, 200, 60);
  s.canvas->Brush.Color = Colors::White;
  s.canvas->Font.Size = 8;
  const int w = s.canvas->TextWidth("Wg 598");
  const int h = s.canvas->TextHeight("Wg 598");
  s.canvas->TextOut(10, 5, "Wg 598");
  s.canvas->Brush.Style = TBrushStyle::Clear;
  s.canvas->TextOut(10, 35, "Wg 598");
  // The text's box is white on the opaque line, still red on the clear one.
  EXPECT_EQ(s.At(10, 5), White);
  EXPECT_EQ(s.At(10 + w - 1, 5 + h - 1), White);
  EXPECT_EQ(s.At(10 + w, 5), Red);
  EXPECT_EQ(s.At(10, 35), Red);
  int dark = 0;
  for (int y = 35; y < 35 + h; ++y)
    for (int x = 10; x < 10 + w; ++x)
      dark += qRed(s.At(x, y)) < 100;
  EXPECT_GT(dark, 10);  // the glyphs themselves are drawn

  // Metrics follow the font at the canvas's resolution: 8 points are 11
  // pixels at 96 dpi and twice that at 192.
  QFont font("Arial");
  font.setPixelSize(11);
  EXPECT_EQ(w, QFontMetrics(font, &s.image).horizontalAdvance("Wg 598"));
  Surface fine(10, 10, 192);
  EXPECT_EQ(fine.canvas->PixelsPerInch(), 192);
  fine.canvas->Font.Size = 8;
  font.setPixelSize(21);
  EXPECT_EQ(fine.canvas->TextHeight("x"), QFontMetrics(font, &fine.image).height());
}

TEST(Canvas, StateIsKeptAndAnEmptyFontNameIsIgnored) {
  TRecordingCanvas c;
  c.SetFontName("Verdana");
  c.SetFontName("");
  c.Pen.Style = TPenStyle::Dot;
  c.MoveTo(1, 2);
  c.LineTo(5, 6);
  c.Brush.Color = Colors::Black;
  c.FrameRect(0, 0, 4, 4);
  c.TextOut(3, 4, "ab");
  EXPECT_EQ(c.Log(), QStringList({"Line 1,2 5,6 pen=#000000 dot", "FrameRect 0,0,4,4 brush=#000000",
                                  "Text 3,4 \"ab\" Verdana 8pt brush=#000000"}));
  EXPECT_EQ(c.Ops[2].rect, (TRect{3, 4, 15, 17}));  // fixed metrics: 6 per character, 13 high
}

// The widget canvas draws into an image that its paint event shows: what is
// drawn outside a paint stays until the owner's next drawing.
TEST(ControlCanvas, DrawingOutsideAPaintStaysUntilTheNextRepaint) {
  TPaintBox box;
  box.resize(50, 40);
  TControlCanvas* canvas = TControlCanvas::Attach(&box);
  int draws = 0;
  box.OnPaint = [&](QPainter& p) {
    canvas->Paint(p, [&] {
      ++draws;
      canvas->Brush.Color = Colors::White;
      canvas->FillRect(0, 0, 50, 40);
    });
  };
  auto pixel = [&](int x, int y) { return box.grab().toImage().pixel(x, y); };

  EXPECT_EQ(pixel(5, 5), White);
  EXPECT_EQ(draws, 1);

  canvas->Brush.Color = Colors::Red;
  canvas->FrameRect(5, 5, 20, 20);  // outside a paint, as the hover does
  EXPECT_FALSE(canvas->Painting());
  EXPECT_EQ(pixel(5, 5), Red);
  EXPECT_EQ(draws, 1);  // shown without drawing anew
  EXPECT_EQ(canvas->Image().pixel(19, 19), Red);

  canvas->Invalidate();
  EXPECT_EQ(pixel(5, 5), White);
  EXPECT_EQ(draws, 2);

  box.resize(60, 40);
  EXPECT_EQ(pixel(55, 5), White);
  EXPECT_EQ(draws, 3);

  // The widget's font face becomes the canvas font's.
  QFont font = box.font();
  font.setFamily("Verdana");
  box.setFont(font);
  EXPECT_EQ(canvas->Font.Name, "Verdana");
}
