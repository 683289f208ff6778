// The canvas state shared by every canvas, and the recording canvas of the
// tests.
#include "platform/Canvas.h"

TCanvas::~TCanvas() = default;

// An empty name leaves the current font name as it is.
void TCanvas::SetFontName(const QString& name) {
  if (!name.isEmpty())
    Font.Name = name;
}

void TCanvas::MoveTo(int x, int y) {
  penX = x;
  penY = y;
}

// Goes through MoveTo and LineTo, so the pen position ends at the last line's end; an empty list
// leaves it alone.
void TCanvas::DrawLines(const std::vector<TLine>& lines) {
  for (const TLine& line : lines) {
    MoveTo(line.X0, line.Y0);
    LineTo(line.X1, line.Y1);
  }
}

// DrawLine needs the old pen position as its start, so the pen moves only afterwards.
void TCanvas::LineTo(int x, int y) {
  DrawLine(penX, penY, x, y);
  penX = x;
  penY = y;
}

// Binary search for the longest prefix that fits together with `after`; it relies on a longer
// prefix never measuring narrower. With ten characters of 10 pixels, width 45 and an empty
// `after`, it tries 5 (too wide), then 2, 3 and 4, and returns 4. The result is 0 when not even
// one character fits; the empty prefix itself is not measured.
int FittingChars(TCanvas& canvas, const QString& text, int width, const QString& after) {
  int fits = 0;
  for (int hi = int(text.size()); fits < hi;) {
    // Rounded up so that each pass makes progress: at fits 3 and hi 4, rounding down would try 3
    // again forever.
    const int mid = (fits + hi + 1) / 2;
    if (canvas.TextWidth(text.left(mid) + after) <= width)
      fits = mid;
    else
      hi = mid - 1;
  }
  return fits;
}

QString ShortenedText(TCanvas& canvas, const QString& text, int width) {
  if (canvas.TextWidth(text) <= width)
    return text;
  const QString dots = QStringLiteral("...");
  // The dots stay even when no character fits beside them, so the result can be wider than
  // `width`.
  return text.left(FittingChars(canvas, text, width, dots)) + dots;
}

namespace {
QString ColorText(TColor c) {
  // Padded to six hex digits: 255 becomes "#0000ff".
  return QStringLiteral("#%1").arg(c, 6, 16, QChar('0'));
}

QString PenText(const TCanvasPen& pen) {
  switch (pen.Style) {
    case TPenStyle::Dot:
      return " pen=" + ColorText(pen.Color) + " dot";
    case TPenStyle::Clear:
      return QStringLiteral(" pen=clear");
    case TPenStyle::Solid:
      break;
  }
  return " pen=" + ColorText(pen.Color);
}

QString BrushText(const TCanvasBrush& brush) {
  if (brush.Style == TBrushStyle::Clear)
    return QStringLiteral(" brush=clear");
  return " brush=" + ColorText(brush.Color);
}

QString RectText(const TRect& r) {
  return QStringLiteral("%1,%2,%3,%4").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
}
}  // namespace

QString TCanvasOp::ToString() const {
  switch (kind) {
    case Line:
      return QStringLiteral("Line %1,%2 %3,%4")
                 .arg(rect.Left)
                 .arg(rect.Top)
                 .arg(rect.Right)
                 .arg(rect.Bottom) +
             PenText(pen);
    case Rectangle:
      return "Rectangle " + RectText(rect) + PenText(pen) + BrushText(brush);
    case FillRect:
      return "FillRect " + RectText(rect) + BrushText(brush);
    case FrameRect:
      return "FrameRect " + RectText(rect) + BrushText(brush);
    case Text:
      return QStringLiteral("Text %1,%2 \"%3\" %4 %5pt")
                 .arg(rect.Left)
                 .arg(rect.Top)
                 .arg(text, font.Name)
                 .arg(font.Size) +
             BrushText(brush);
  }
  return {};
}

// Pen, brush and font are taken as they stand at the call, so a test sees the state each operation
// was drawn with.
void TRecordingCanvas::Record(TCanvasOp::Kind kind, const TRect& rect, const QString& text) {
  TCanvasOp op;
  op.kind = kind;
  op.rect = rect;
  op.text = text;
  op.pen = Pen;
  op.brush = Brush;
  op.font = Font;
  Ops.push_back(op);
}

void TRecordingCanvas::Rectangle(int left, int top, int right, int bottom) {
  Record(TCanvasOp::Rectangle, {left, top, right, bottom});
}

void TRecordingCanvas::FillRect(int left, int top, int right, int bottom) {
  Record(TCanvasOp::FillRect, {left, top, right, bottom});
}

void TRecordingCanvas::FrameRect(int left, int top, int right, int bottom) {
  Record(TCanvasOp::FrameRect, {left, top, right, bottom});
}

void TRecordingCanvas::TextOut(int x, int y, const QString& text) {
  Record(TCanvasOp::Text, {x, y, x + TextWidth(text), y + TextHeight(text)}, text);
}

// Counts UTF-16 units and ignores the font, so layouts under test do not depend on installed
// fonts.
int TRecordingCanvas::TextWidth(const QString& text) {
  return int(text.size()) * CharWidth;
}

int TRecordingCanvas::TextHeight(const QString&) {
  return LineHeight;
}

// The rect holds start and end point unsorted: Left may exceed Right.
void TRecordingCanvas::DrawLine(int x0, int y0, int x1, int y1) {
  Record(TCanvasOp::Line, {x0, y0, x1, y1});
}

std::vector<TCanvasOp> TRecordingCanvas::OfKind(TCanvasOp::Kind kind) const {
  std::vector<TCanvasOp> ops;
  for (const TCanvasOp& op : Ops)
    if (op.kind == kind)
      ops.push_back(op);
  return ops;
}

QStringList TRecordingCanvas::Log() const {
  QStringList lines;
  for (const TCanvasOp& op : Ops)
    lines << op.ToString();
  return lines;
}
