#include "diagram/PrintedDiagram.h"

#include "app/Dimension_tools.h"
#include "diagram/DiagramGeometry.h"
#include "platform/FormatSettings.h"
#include "settings/SettingsCore.h"

#include <algorithm>
#include <cmath>

namespace {
// A pixel position worked out in floating point, truncated toward zero;
// values of damaged results are held to the integer range.
int Px(double v) {
  if (!(v > -2e9))
    return -2000000000;
  if (!(v < 2e9))
    return 2000000000;
  return int(v);
}

QString TextOf(const PrintJobData& data, int n) {
  return data.Text ? data.Text(n) : QString();
}

QString PartCell(const PrintJobData& data, int col, int row) {
  return data.PartCell ? data.PartCell(col, row) : QString();
}

QString LengthText(int64_t v, int32_t dimStyle) {
  return lmoxunittostr(int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)), dimStyle, 2);
}

void OpaqueWhiteText(TCanvas& canvas) {
  canvas.Brush.Color = Colors::White;
  canvas.Brush.Style = TBrushStyle::Solid;
}

void BlackFrame(TCanvas& canvas, int left, int top, int right, int bottom) {
  canvas.Brush.Color = Colors::Black;
  canvas.Brush.Style = TBrushStyle::Solid;
  canvas.Pen.Color = Colors::Black;
  canvas.FrameRect(left, top, right, bottom);
  canvas.Brush.Color = Colors::White;
}

QString DateTimeText(const PrintJobData& data) {
  return FormatDateTime(data.DateFormat + " ' - ' hh:mm ", data.Now);
}

// `text` in lines at most `width` wide, broken at blanks; a word wider than
// a line is broken where it must be. At most `maxLines` lines: the last
// one shortened when more text would follow.
QStringList WrappedLines(TCanvas& canvas, const QString& text, int width, int maxLines) {
  QStringList lines;
  QString rest = text;
  while (!rest.isEmpty() && int(lines.size()) < maxLines) {
    if (canvas.TextWidth(rest) <= width || int(lines.size()) == maxLines - 1) {
      lines << ShortenedText(canvas, rest, width);
      break;
    }
    // The longest start that fits (one character at least), then back to
    // its last blank.
    const int fits = std::max(1, FittingChars(canvas, rest, width));
    const int blank = int(rest.lastIndexOf(QLatin1Char(' '), fits));
    const int cut = blank > 0 ? blank : fits;
    lines << rest.left(cut);
    rest = rest.mid(cut);
    while (rest.startsWith(QLatin1Char(' ')))
      rest.remove(0, 1);
  }
  return lines.isEmpty() ? QStringList{QString()} : lines;
}

const UsedSheetRecord* GroupSheet(const PrintJobData& data, int32_t j) {
  const UsedSheetRecord* sheet =
      data.LayoutGroups && data.UsedSheets
          ? LayoutSheet(data.LayoutGroups, data.LayoutGroupCount, data.UsedSheets, data.UsedSheetCount, j)
          : nullptr;
  // A sheet without size cannot be drawn to scale.
  return sheet && sheet->Length > 0 && sheet->Width > 0 ? sheet : nullptr;
}

// Whether layout group j can be drawn: its sheet exists and carries a part.
bool LayoutHasParts(const PrintJobData& data, int32_t j) {
  if (!GroupSheet(data, j) || !data.PlacedParts)
    return false;
  const int32_t sheetNo = data.LayoutGroups[j].SheetNo;
  const int32_t count = std::clamp(data.PlacedPartCount, 0, MaxPlacedParts);
  return std::any_of(data.PlacedParts, data.PlacedParts + count,
                     [sheetNo](const PlacedPartRecord& p) { return p.SheetNo == sheetNo; });
}
}  // namespace

int LayoutsPerPage(int mode) {
  return mode == 1 ? 2 : mode == 2 ? 4 : 1;
}

DiagramPageGeometry MakeDiagramPageGeometry(int pageWidth, int pageHeight, int pixelsPerInch) {
  DiagramPageGeometry g;
  g.PW = pageWidth;
  g.PH = pageHeight;
  g.UW = int(pageWidth * 0.9);
  g.UH = int(pageHeight * 0.9);
  g.MY = int(pageHeight * 0.1);
  g.MX = int(pageWidth * 0.05);
  g.P = pixelsPerInch / 72;
  return g;
}

SlotOrigin DiagramSlotOrigin(int mode, int slot, const DiagramPageGeometry& page) {
  const double right = page.MX + page.UW / 2;
  const double lower = page.MY + page.UH / 2 + 8.0 * page.P;
  if (mode == 1)
    return slot == 1 ? SlotOrigin{double(page.MX), lower} : SlotOrigin{double(page.MX), double(page.MY)};
  if (mode == 2) {
    switch (slot) {
      case 1:
        return {right, double(page.MY)};
      case 2:
        return {double(page.MX), lower};
      case 3:
        return {right, lower};
      default:
        break;
    }
  }
  return {double(page.MX), double(page.MY)};
}

QString PrintJobId(int32_t prnCounter) {
  const int64_t n = prnCounter;
  const QString digits = QString::number(n < 0 ? -n : n).rightJustified(6, QChar('0'));
  return QStringLiteral("ID-01") + (n < 0 ? "-" : "") + digits;
}

QString ProjectFileName(const QString& path) {
  const qsizetype slash = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  return path.mid(slash + 1);
}

bool DrawPrintedLayout(TCanvas& canvas, const PrintJobData& data, int32_t j, int mode, int x0, int y0,
                       const DiagramPageGeometry& page, int pageNumber) {
  // A layout without parts (never one of a sound result) leaves the page
  // untouched, offcuts included.
  if (!LayoutHasParts(data, j))
    return false;
  const UsedSheetRecord* sheet = GroupSheet(data, j);
  const LayoutGroupRecord& group = data.LayoutGroups[j];
  const int32_t L = sheet->Length, W = sheet->Width;
  const int ppi = canvas.PixelsPerInch();

  // 1. The scale: the drawing fills its slot in one direction.
  const float height = float(page.UH - page.MY - 16 * page.P);
  float sx = float(page.UW) / float(L);
  float sy = height / float(W);
  if (mode == 1) {
    sy = height / (2.0f * float(W));
  } else if (mode == 2) {
    sx = float(page.UW) / (2.0f * float(L));
    sy = height / (2.0f * float(W));
  }
  const float s = std::max(0.0f, sy < sx ? sy : sx);
  const auto X = [&](double v) { return Px(float(x0) + s * float(v)); };
  const auto Y = [&](double v) { return Px(float(y0) + s * float(v)); };

  // 2. Parts, with their finished sizes and initials.
  uint64_t partArea = 0;
  const int32_t partCount = data.PlacedParts ? std::clamp(data.PlacedPartCount, 0, MaxPlacedParts) : 0;
  for (int32_t i = 0; i < partCount; ++i) {
    const PlacedPartRecord& part = data.PlacedParts[i];
    if (part.SheetNo != group.SheetNo)
      continue;
    canvas.Font.Size = 8;
    const int left = X(part.X), top = Y(part.Y), right = X(part.X1), bottom = Y(part.Y1);
    partArea += uint64_t(std::max<int64_t>(0, int64_t(part.X1) - part.X)) *
                uint64_t(std::max<int64_t>(0, int64_t(part.Y1) - part.Y));
    const PartLabelTexts texts = MakePartLabelTexts(
        [&](int col) { return PartCell(data, col, part.PartId); }, part.Rotated != 0, data.DimStyle, true);
    OpaqueWhiteText(canvas);
    canvas.TextOut(left + ((right - left) - canvas.TextWidth(texts.Top)) / 2, top + 1, texts.Top);
    canvas.TextOut(left + 1, top + (bottom - top) / 2, texts.Side);
    canvas.TextOut(Px(right - 16.0 * ppi / 72.0), Px(bottom - 8.0 * ppi / 72.0), texts.Initials);
    BlackFrame(canvas, left, top, right, bottom);
  }

  // 3. Offcuts, hatched, with their sizes when they are of usable size.
  const int32_t offcutCount = data.Offcuts ? std::clamp(data.OffcutCount, 0, MaxOffcuts) : 0;
  for (int32_t i = 0; i < offcutCount; ++i) {
    const OffcutRecord& offcut = data.Offcuts[i];
    if (offcut.SheetNo != group.SheetNo)
      continue;
    canvas.Font.Size = 6;
    const int left = X(offcut.X), top = Y(offcut.Y), right = X(offcut.X1), bottom = Y(offcut.Y1);
    canvas.Pen.Color = Colors::Black;
    canvas.Pen.Width = 1;
    // A spacing below 1 would never end the hatch.
    HatchRect(canvas, left, top, right, bottom, EffectiveHatchSpacing(data.LayoutSrafura));
    BlackFrame(canvas, left, top, right, bottom);
    if (int64_t(offcut.X1) - offcut.X > data.UsableOffcutMinLength &&
        int64_t(offcut.Y1) - offcut.Y > data.UsableOffcutMinLength) {
      OpaqueWhiteText(canvas);
      const double midX = (double(offcut.X) + offcut.X1) / 2, midY = (double(offcut.Y) + offcut.Y1) / 2;
      canvas.TextOut(X(midX) - 5, Y(offcut.Y) + 4,
                     LengthText(OffcutShownLength(offcut, L, data.BladeWith), data.DimStyle));
      canvas.TextOut(X(offcut.X) + 5, Y(midY),
                     LengthText(OffcutShownWidth(offcut, W, data.BladeWith), data.DimStyle));
    }
  }

  // 4. The page furniture and the layout's title.
  const int P = page.P;
  OpaqueWhiteText(canvas);
  canvas.Font.Size = 12;
  // Long names are shortened to the frame; the page number and the file
  // stay whole.
  const QString pageAndFile = QString::number(pageNumber) + " -" + ProjectFileName(data.ProjectPath);
  const QString names = PrintJobId(data.PrnCounter) + " " + data.Details.ClientName + " " +
                        data.Details.ClientSurname + " " + data.CompanyName + " " + data.CompanyDetails;
  canvas.TextOut(0, 8 * P, ShortenedText(canvas, names, page.UW - canvas.TextWidth(pageAndFile)) + pageAndFile);
  canvas.Font.Size = 8;
  canvas.TextOut(P, 20 * P, " " + TextOf(data, 189) + " " + DateTimeText(data));
  canvas.TextOut(page.PW - 160 * P, page.PH - 20 * P, QStringLiteral(" Lumora "));
  BlackFrame(canvas, 0, 8 * P, page.UW, page.MY / 2);

  canvas.Font.Size = 7;
  const uint64_t sheetArea = uint64_t(L) * uint64_t(W);
  const uint64_t hundredth = sheetArea / 100;
  const double yield = hundredth > 0 ? double(partArea) / double(hundredth) : 0.0;
  const QString description = data.SheetCell ? data.SheetCell(4, sheet->SheetRow) : QString();
  canvas.TextOut(x0, y0 - 14 * ppi / 72,
                 description + " " + LengthText(L, data.DimStyle) + "x" + LengthText(W, data.DimStyle) + "=" +
                     AreaToText(sheetArea, data.AreaStyle, true) +
                     " PI%=" + FloatToStrF(yield, TFloatFormat::General, 4, 2) + " (x" +
                     QString::number(uint32_t(group.RepeatCount)) + ")");
  return true;
}

void PrintDiagramPages(TPrintSurface& surface, const PrintJobData& data, int32_t first, int32_t last,
                       int mode, int copies) {
  const int32_t groups = std::clamp(data.LayoutGroupCount, 0, MaxLayoutGroups);
  first = std::max(first, 0);
  last = std::min(last, groups - 1);
  if (mode < 0 || mode > 2)
    mode = 0;
  copies = std::max(copies, 1);
  TCanvas& canvas = surface.Canvas();
  const DiagramPageGeometry page =
      MakeDiagramPageGeometry(surface.PageWidth(), surface.PageHeight(), canvas.PixelsPerInch());
  const int perPage = LayoutsPerPage(mode);
  // A page is begun only when a layout is to be drawn on it, so the
  // document never ends with an empty page, whatever the layouts hold.
  bool pageUsed = false;
  for (int copy = 1; copy <= copies; ++copy) {
    if (pageUsed) {
      surface.NewPage();  // every copy starts on a fresh page
      pageUsed = false;
    }
    int slot = 0;
    for (int32_t j = first; j <= last; ++j) {
      if (!LayoutHasParts(data, j))
        continue;
      if (slot == perPage) {
        surface.NewPage();
        slot = 0;
      }
      const SlotOrigin origin = DiagramSlotOrigin(mode, slot, page);
      DrawPrintedLayout(canvas, data, j, mode, Px(origin.X), Px(origin.Y), page, surface.PageNumber());
      ++slot;
      pageUsed = true;
    }
  }
}

void PrintCoverPage(TPrintSurface& surface, const PrintJobData& data) {
  TCanvas& canvas = surface.Canvas();
  const int W = surface.PageWidth(), H = surface.PageHeight();
  const int labelX = W / 7, valueX = labelX + W / 7;
  const int ppi = canvas.PixelsPerInch();
  OpaqueWhiteText(canvas);

  // Texts stay within a right margin as wide as the left one: a long one
  // goes on in further lines (at most three; the title's block keeps clear
  // of the author's at three quarters of the page).
  const int right = W - labelX;
  double y = H / 4;
  canvas.Font.Size = 18;
  canvas.Font.Style = FontStyle::Bold;
  int h = 18 * ppi / 72;
  for (const QString& text : WrappedLines(canvas, data.Details.CoverTitle, right - labelX, 3)) {
    canvas.TextOut(labelX, int(y), text);
    y += h;
  }
  y -= h;

  canvas.Font.Size = 12;
  canvas.Font.Style = 0;
  y = int(y + 3 * h);
  h = 12 * ppi / 72;
  const double lastY = double(H) * 3 / 4 - 2 * h;
  const auto line = [&](const QString& label, const QString& value) {
    if (!label.isEmpty())
      canvas.TextOut(labelX, int(y), label);
    const int room = std::clamp(int((lastY - y) / (1.2 * h)) + 1, 1, 3);
    const QStringList lines = WrappedLines(canvas, value, right - valueX, y < lastY ? room : 1);
    for (int i = 0; i < lines.size(); ++i) {
      if (i > 0)
        y = int(y + 1.2 * h);
      canvas.TextOut(valueX, int(y), lines[i]);
    }
  };
  const auto step = [&](double lines) { y = int(y + lines * h); };
  line(TextOf(data, 264) + ":", data.Details.ClientName + " " + data.Details.ClientSurname);
  step(2);
  line(TextOf(data, 259) + ":", data.Details.ClientAddress1);
  step(1.3);
  line({}, data.Details.ClientAddress2);
  step(1.3);
  line({}, data.Details.ClientAddress3);
  step(2);
  line(TextOf(data, 260) + ":", data.Details.ClientPhone);
  step(2);
  line(TextOf(data, 261) + ":", data.Details.ClientNote);
  y = int64_t(H) * 3 / 4;
  line(TextOf(data, 255) + ":", data.Details.Author);
  step(2);
  line(TextOf(data, 266) + ":", data.CompanyName);
  step(2);
  line(TextOf(data, 24), DateTimeText(data));
}
