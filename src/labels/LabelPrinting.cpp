#include "labels/LabelPrinting.h"
#include "app/LanguageFile.h"

#include "app/Dimension_tools.h"
#include "platform/FormatSettings.h"

#include <algorithm>
#include <climits>

OffcutLabelSize OffcutSizeForLabel(const OffcutRecord& o, const UsedSheetRecord* sheet, int32_t bladeWith) {
  // In 64 bits: the records come from a result, but nothing bounds them.
  int64_t length = int64_t(o.X1) - o.X - bladeWith;
  int64_t width = int64_t(o.Y1) - o.Y - bladeWith;
  if (sheet && o.X1 == sheet->Length)
    length += bladeWith;
  if (sheet && o.Y1 == sheet->Width)
    width += bladeWith;
  auto clamp = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  return {clamp(length), clamp(width)};
}

bool IsUsableOffcut(const OffcutLabelSize& size, int32_t minLength, int32_t minWidth) {
  return size.Length >= minLength && size.Width >= minWidth;
}

namespace {
const UsedSheetRecord* SheetOf(const LabelPrintJob& job, int32_t sheetNo) {
  if (sheetNo < 1 || size_t(sheetNo) > job.UsedSheets.size())
    return nullptr;
  return &job.UsedSheets[size_t(sheetNo) - 1];
}

// The first sheet of a layout group.
const UsedSheetRecord* GroupSheet(const LabelPrintJob& job, int32_t group) {
  if (group < 0 || size_t(group) >= job.Groups.size())
    return nullptr;
  return SheetOf(job, job.Groups[size_t(group)].SheetNo);
}

const LabelSheetRow* StockRowOf(const LabelPrintJob& job, int32_t group) {
  const UsedSheetRecord* sheet = GroupSheet(job, group);
  if (!sheet || sheet->SheetRow < 1 || size_t(sheet->SheetRow) > job.SheetRows.size())
    return nullptr;
  return &job.SheetRows[size_t(sheet->SheetRow) - 1];
}

OffcutLabelSize OffcutSize(const LabelPrintJob& job, int32_t index) {
  const OffcutRecord& o = job.Offcuts[size_t(index)];
  return OffcutSizeForLabel(o, SheetOf(job, o.SheetNo), job.BladeWith);
}

[[noreturn]] void TooMany(int64_t count) {
  throw ELabelFileError(
      LanguageText(196, QStringLiteral("These are %1 labels; at most %2 can be printed at once."))
          .arg(count)
          .arg(MaxPrintLabels));
}
}  // namespace

std::vector<PlannedLabel> PlanLabels(const LabelPrintJob& job, bool parts, bool usedSheets, bool offcuts) {
  // Counted first, so a huge quantity is refused before anything is made.
  std::vector<int32_t> quantities;
  int64_t total = 0;
  if (parts) {
    quantities.reserve(job.PartRows.size());
    for (size_t r = 0; r < job.PartRows.size(); ++r) {
      int32_t quantity = 0;
      if (!TryStrToInt(job.PartRows[r].Quantity.trimmed(), quantity))
        throw ELabelFileError(
            LanguageText(213, QStringLiteral("The quantity of part row %1 is not a whole number ('%2')."))
                .arg(r + 1)
                .arg(job.PartRows[r].Quantity));
      quantities.push_back(quantity);
      total += std::max(quantity, 0);
    }
  }
  if (usedSheets)
    for (const LayoutGroupRecord& g : job.Groups)
      total += std::max(g.RepeatCount, 0);
  if (total > MaxPrintLabels)
    TooMany(total);

  std::vector<PlannedLabel> labels;
  labels.reserve(size_t(total));
  for (size_t r = 0; r < quantities.size(); ++r)
    for (int32_t n = 0; n < quantities[r]; ++n)
      labels.push_back({LabelKind::Part, int32_t(r + 1)});
  if (usedSheets)
    for (size_t g = 0; g < job.Groups.size(); ++g)
      for (int32_t n = 0; n < job.Groups[g].RepeatCount; ++n)
        labels.push_back({LabelKind::UsedTable, int32_t(g)});
  if (offcuts) {
    for (size_t i = 0; i < job.Offcuts.size(); ++i) {
      if (!IsUsableOffcut(OffcutSize(job, int32_t(i)), job.UsableOffcutMinLength, job.UsableOffcutMinWidth))
        continue;
      if (int64_t(labels.size()) >= MaxPrintLabels)
        TooMany(int64_t(labels.size()) + 1);
      labels.push_back({LabelKind::Offcut, int32_t(i)});
    }
  }
  return labels;
}

std::vector<LabelLine> LabelLines(const PlannedLabel& label, const LabelPrintJob& job,
                                  const LabelKindContent& content) {
  const LabelPartRow* part = nullptr;
  const LabelSheetRow* stock = nullptr;
  QString size;
  QString name;
  switch (label.Kind) {
    case LabelKind::Part:
      if (label.Entry >= 1 && size_t(label.Entry) <= job.PartRows.size())
        part = &job.PartRows[size_t(label.Entry) - 1];
      if (part) {
        size = part->Length + QStringLiteral(" x ") + part->Width;
        name = part->Initials;
      }
      break;
    case LabelKind::UsedTable:
      stock = StockRowOf(job, label.Entry);
      if (stock) {
        size = stock->Length + QStringLiteral(" x ") + stock->Width;
        name = stock->Description;
      } else if (const UsedSheetRecord* sheet = GroupSheet(job, label.Entry)) {
        // The row has left the list since the calculation: the sheet's
        // own size, as the diagrams show it.
        size = lmoxunittostr(sheet->Length, job.DimStyle, 2) + QStringLiteral(" x ") +
               lmoxunittostr(sheet->Width, job.DimStyle, 2);
      }
      break;
    case LabelKind::Offcut:
      if (label.Entry >= 0 && size_t(label.Entry) < job.Offcuts.size()) {
        const OffcutLabelSize s = OffcutSize(job, label.Entry);
        size = lmoxunittostr(s.Length, job.DimStyle, 2) + QStringLiteral(" x ") +
               lmoxunittostr(s.Width, job.DimStyle, 2);
      }
      break;
  }

  std::vector<LabelLine> lines;
  auto add = [&](const LabelFieldContent& f, const QString& text, bool draw = true) {
    lines.push_back({text, f.FontSize, f.Bold, draw, true});
  };
  for (int i = 0; i < LabelFieldCount; ++i) {
    const LabelFieldContent& f = content.Fields[i];
    if (f.Output) {
      switch (LabelField(i)) {
        case LabelField::Size:
          add(f, f.Text + size);
          break;
        case LabelField::Name:
          // An offcut has no name: its line stays empty.
          add(f, f.Text + name, label.Kind != LabelKind::Offcut);
          break;
        case LabelField::Company:
          add(f, f.Text + job.CompanyName);
          break;
        case LabelField::Project:
          add(f, f.Text + job.Details.CoverTitle);
          break;
        case LabelField::Author:
          add(f, f.Text + job.Details.Author);
          break;
        case LabelField::Client:
          add(f, f.Text + job.Details.ClientName + QStringLiteral(" ") + job.Details.ClientSurname);
          break;
        case LabelField::Address:
          add(f, f.Text + job.Details.ClientAddress1);
          add(f, QStringLiteral(" ") + job.Details.ClientAddress2);
          add(f, QStringLiteral(" ") + job.Details.ClientAddress3);
          break;
        case LabelField::Phone:
          add(f, f.Text + job.Details.ClientPhone);
          break;
        case LabelField::Note:
          add(f, f.Text + job.Details.ClientNote);
          break;
        case LabelField::Date:
          add(f, f.Text + FormatDateTime(job.DateFormat + QStringLiteral(" ' - ' hh:mm "), job.Now));
          break;
      }
    }
    if (LabelField(i) == LabelField::Size && label.Kind == LabelKind::Part) {
      // The part's initials and edge bands, small, whatever the fields say.
      QString band;
      if (part && !part->Initials.isEmpty())
        band += QStringLiteral("ini-") + part->Initials + QStringLiteral(" ");
      // An empty band cell is an edge without band, as "-" is.
      for (int e = 0; part && e < 4; ++e)
        if (!part->Bands[e].trimmed().isEmpty() && part->Bands[e] != QLatin1String("-"))
          band += job.BandNames[e] + QStringLiteral("-") + part->Bands[e] + QStringLiteral(" ");
      lines.push_back({band, 9, false, true, !band.isEmpty()});
    }
  }
  return lines;
}

namespace {
// The height of a font of that many points at the printer's resolution,
// rounded half up as the font itself is sized, so that lines stand exactly
// one font height apart.
// A label line too wide is set no smaller than this (the smallest size the
// content dialog offers), in points.
constexpr int SmallestShrunkFontSize = 5;

int FontHeight(int points, int pixelsPerInch) {
  return int((int64_t(points) * pixelsPerInch + 36) / 72);
}

}  // namespace

void DrawLabelPages(TCanvas& canvas, const std::function<void()>& newPage,
                    const std::vector<PlannedLabel>& labels, const LabelPrintJob& job,
                    const LabelSheetGeometry& style, const LabelKindContent content[3],
                    const LabelPrinterMetrics& metrics, const QString& fontName) {
  canvas.SetFontName(fontName);
  // The style measures from the paper's edge; the printer draws from its
  // printable area.
  const double pxX = double(metrics.LogPixelsX) / 25.4;
  const double pxY = double(metrics.LogPixelsY) / 25.4;
  const auto DeviceX = [&](double mm) { return LabelDevicePixel(mm, pxX, metrics.PhysicalOffsetX); };
  const auto DeviceY = [&](double mm) { return LabelDevicePixel(mm, pxY, metrics.PhysicalOffsetY); };
  const LabelSheetGeometry& sheet = style;
  const std::vector<double> columns = LabelColumnPositions(sheet);
  const std::vector<double> rows = LabelRowPositions(sheet);
  if (columns.empty() || rows.empty())
    return;

  int32_t page = 0;
  for (size_t n = 0; n < labels.size(); ++n) {
    const PlannedLabel& label = labels[n];
    const LabelCell cell = LabelCellOf(int64_t(n), sheet.Rows, sheet.Columns);
    if (cell.Page != page) {
      newPage();
      page = cell.Page;
    }
    const double x = columns[size_t(cell.Column)];
    const double y = rows[size_t(cell.Row)];
    const LabelKindContent& kind = content[std::clamp(label.Kind, 1, 3) - 1];
    if (kind.Border) {
      canvas.Pen.Style = TPenStyle::Solid;
      canvas.Pen.Color = Colors::Black;
      canvas.Brush.Style = TBrushStyle::Solid;
      canvas.Brush.Color = Colors::Black;
      canvas.FrameRect(DeviceX(x), DeviceY(y), DeviceX(x + sheet.SizeLength), DeviceY(y + sheet.SizeWidth));
    }
    // Black text on the label as it is: a white box behind each line
    // would cut off the letters of the line above that reach below it.
    // The text stays on its label, 1 mm in from each side: a line too long
    // is set smaller (so that a size on it stays whole), and shortened only
    // when even the smallest size is too wide; lines below the label's
    // bottom are left out rather than printed on the next label.
    canvas.Pen.Color = Colors::Black;
    canvas.Brush.Style = TBrushStyle::Clear;
    const int textX = DeviceX(x + 1);
    const int textRight = DeviceX(x + sheet.SizeLength - 1);
    const int bottom = DeviceY(y + sheet.SizeWidth);
    int textY = DeviceY(y + 1);
    for (const LabelLine& line : LabelLines(label, job, kind)) {
      const int height = FontHeight(line.FontSize, metrics.LogPixelsY);
      if (line.Draw && textY + height > bottom)
        break;
      canvas.Font.Size = line.FontSize;
      canvas.Font.Style = line.Bold ? FontStyle::Bold : 0;
      if (line.Draw) {
        const int width = textRight - textX;
        int64_t textWidth = canvas.TextWidth(line.Text);
        while (textWidth > width && canvas.Font.Size > SmallestShrunkFontSize) {
          const int64_t scaled = int64_t(canvas.Font.Size) * std::max(width, 0) / textWidth;
          canvas.Font.Size = int(std::clamp<int64_t>(scaled, SmallestShrunkFontSize, canvas.Font.Size - 1));
          textWidth = canvas.TextWidth(line.Text);
        }
        canvas.TextOut(textX, textY, ShortenedText(canvas, line.Text, width));
      }
      canvas.Font.Style = 0;
      if (line.MovesDown)
        textY += height;
    }
  }
}
