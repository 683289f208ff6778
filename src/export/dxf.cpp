#include "export/dxf.h"

#include "app/Dimension_tools.h"
#include "platform/FormatSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace {

// The releases fall into five record forms.
enum class Form { Plain, R10, R13, R14, R2000, Unknown };

Form FormOf(const QString& version) {
  static const struct {
    const char* name;
    Form form;
  } names[] = {{"AutoCAD 2.5", Form::Plain}, {"AutoCAD 2.6", Form::Plain},  {"AutoCAD R9", Form::Plain},
               {"AutoCAD R10", Form::R10},   {"AutoCAD R11", Form::R10},    {"AutoCAD R13", Form::R13},
               {"AutoCAD R14", Form::R14},   {"AutoCAD 2000", Form::R2000}, {"AutoCAD 2002", Form::R2000},
               {"AutoCAD 2004", Form::R2000}};
  for (const auto& n : names)
    if (version == QLatin1String(n.name))
      return n.form;
  return Form::Unknown;
}

const TFormatSettings& PointFormat() {
  static const TFormatSettings settings;  // "." as decimal separator
  return settings;
}

// A value takes exactly one line: a line break inside it would shift every
// group after it and break the file.
QString OneLine(const QString& text) {
  if (!text.contains('\r') && !text.contains('\n'))
    return text;
  QString line = text;
  line.replace(QLatin1String("\r\n"), QLatin1String(" "));
  line.replace('\r', ' ');
  line.replace('\n', ' ');
  return line;
}

void Group(QStringList& lines, int code, const QString& value) {
  lines << QString::number(code) << value;
}
void Group(QStringList& lines, int code, const char* value) {
  Group(lines, code, QString::fromLatin1(value));
}
void Real(QStringList& lines, int code, float value) {
  Group(lines, code, DxfReal(value));
}
void Handle(QStringList& lines, int code, int32_t& handle) {
  Group(lines, code, DxfHandle(++handle));
}

// One entity of the POLYLINE form's sequence: type, handle, layer.
void PolylineHead(QStringList& lines, const char* type, Form form, const QString& layer, int32_t& handle) {
  Group(lines, 0, type);
  if (form == Form::R13) {
    Handle(lines, 5, handle);
    Group(lines, 100, "AcDbEntity");
  }
  Group(lines, 8, layer);
}

void Vertex(QStringList& lines, Form form, const QString& layer, int32_t& handle, float x, float y) {
  PolylineHead(lines, "VERTEX", form, layer, handle);
  if (form == Form::R10)
    Handle(lines, 5, handle);
  if (form == Form::R13) {
    Group(lines, 100, "AcDbVertex");
    Group(lines, 100, "AcDb2dVertex");
  }
  Real(lines, 10, x);
  Real(lines, 20, y);
  if (form != Form::Plain)
    Group(lines, 30, "0");
}

}  // namespace

QString DxfReal(double value) {
  return FloatToStrF(value, TFloatFormat::General, 15, 0, PointFormat());
}

QString DxfHandle(int32_t handle) {
  return QStringLiteral("%1").arg(uint32_t(handle), 4, 16, QLatin1Char('0')).toUpper();
}

void WriteDxfLayer(const QString& version, const QString& layer, int32_t& handle, int32_t colour,
                   QStringList& lines) {
  const Form form = FormOf(version);
  const bool tableRecord = form == Form::R13 || form == Form::R14 || form == Form::R2000;
  Group(lines, 0, "LAYER");
  if (tableRecord) {
    Handle(lines, 5, handle);
    Group(lines, 100, "AcDbSymbolTableRecord");
    Group(lines, 100, "AcDbLayerTableRecord");
  }
  Group(lines, 2, OneLine(layer));
  Group(lines, 70, "0");
  Group(lines, 62, QString::number(colour));
  Group(lines, 6, "CONTINUOUS");
  if (form == Form::R2000) {
    Group(lines, 290, "1");
    Group(lines, 370, "-3");
    Handle(lines, 390, handle);
  }
}

void WriteDxfRectangle(const QString& version, const QString& layerName, int32_t& handle, float x1, float y1,
                       float x2, float y2, QStringList& lines) {
  const Form form = FormOf(version);
  const QString layer = OneLine(layerName);
  switch (form) {
    case Form::Unknown:
      return;
    case Form::R14:
    case Form::R2000:
      Group(lines, 0, "LWPOLYLINE");
      Handle(lines, 5, handle);
      Group(lines, 100, "AcDbEntity");
      Group(lines, 8, layer);
      Group(lines, 100, "AcDbPolyline");
      Group(lines, 90, "4");
      Group(lines, 70, "1");
      Group(lines, 43, "0.0");
      Real(lines, 10, x1);
      Real(lines, 20, y1);
      Real(lines, 10, x2);
      Real(lines, 20, y1);
      Real(lines, 10, x2);
      Real(lines, 20, y2);
      Real(lines, 10, x1);
      Real(lines, 20, y2);
      return;
    case Form::Plain:
    case Form::R10:
    case Form::R13:
      break;
  }
  PolylineHead(lines, "POLYLINE", form, layer, handle);
  if (form == Form::R13)
    Group(lines, 100, "AcDb2dPolyline");
  if (form == Form::R10)
    Handle(lines, 5, handle);
  Group(lines, 66, "1");
  if (form != Form::Plain) {
    Group(lines, 10, "0.0");
    Group(lines, 20, "0.0");
    Group(lines, 30, "0.0");
    Group(lines, 70, "1");
  }
  // The oldest releases have no closed flag: the fifth vertex closes it.
  Vertex(lines, form, layer, handle, x1, y1);
  Vertex(lines, form, layer, handle, x2, y1);
  Vertex(lines, form, layer, handle, x2, y2);
  Vertex(lines, form, layer, handle, x1, y2);
  Vertex(lines, form, layer, handle, x1, y1);
  PolylineHead(lines, "SEQEND", form, layer, handle);
  if (form == Form::R10)
    Handle(lines, 5, handle);
}

void WriteDxfText(const QString& version, const QString& layerName, const QString& text, int32_t& handle,
                  float x, float y, int32_t height, QStringList& lines) {
  const Form form = FormOf(version);
  const QString layer = OneLine(layerName);
  switch (form) {
    case Form::Unknown:
      return;
    case Form::Plain:
    case Form::R10:
      Group(lines, 0, "TEXT");
      Group(lines, 8, layer);
      if (form == Form::R10)
        Handle(lines, 5, handle);
      Real(lines, 10, x);
      Real(lines, 20, y);
      Group(lines, 40, QString::number(height));
      Group(lines, 1, OneLine(text));
      return;
    case Form::R13:
    case Form::R14:
    case Form::R2000:
      Group(lines, 0, "MTEXT");
      Handle(lines, 5, handle);
      Group(lines, 100, "AcDbEntity");
      Group(lines, 8, layer);
      Group(lines, 100, "AcDbMText");
      Real(lines, 10, x);
      Real(lines, 20, y);
      Group(lines, 30, "0");
      Group(lines, 40, QString::number(height));
      Group(lines, 41, "500");
      Group(lines, 71, "1");
      Group(lines, 72, "5");
      Group(lines, 1, OneLine(text));
      return;
  }
}

// --- The document ---

namespace {

int32_t Clamp32(int64_t value) {
  return int32_t(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Lengths of the drawing: millimetres for the metric display units, decimal
// inches for the others, each converted as the display helpers do.
class DrawingUnit {
 public:
  explicit DrawingUnit(int32_t dimStyle)
      : unit(dimStyle >= DimensionUnit::DecimalInch && dimStyle <= DimensionUnit::FeetAndInches
                 ? DimensionUnit::DecimalInch
                 : DimensionUnit::Millimetre) {}

  bool Inches() const { return unit == DimensionUnit::DecimalInch; }
  int32_t TextHeight() const { return Inches() ? 1 : 10; }

  // The length as a real value of the drawing unit, with the point.
  QString Text(int64_t length) const {
    if (!Fits(length))
      return DxfReal(Direct(length));
    QString text = lmoxunittostr(int32_t(length), unit, 2);
    const QChar separator = FormatSettings::Current().DecimalSeparator;
    if (separator != '.')
      text.replace(separator, '.');
    return text;
  }

  // The length as a number of the drawing unit, read back from its display
  // text, so millimetres land on tenths.
  float Value(int64_t length) const {
    double value = 0;
    if (!Fits(length) || !TryStrToFloat(Text(length), value, PointFormat()))
      value = Direct(length);
    return float(value);
  }

 private:
  static bool Fits(int64_t length) {
    return length >= std::numeric_limits<int32_t>::min() && length <= std::numeric_limits<int32_t>::max();
  }
  double Direct(int64_t length) const { return double(length) / (Inches() ? 254.0 : 10.0); }
  int32_t unit;
};

// Text positions are whole drawing units, cut toward zero.
float Whole(float value) {
  return std::trunc(value);
}

// Trim as the lists' texts are trimmed: blanks and control characters.
QString TrimControls(const QString& text) {
  int first = 0;
  int last = int(text.size());
  while (first < last && text[first].unicode() <= ' ')
    ++first;
  while (last > first && text[last - 1].unicode() <= ' ')
    --last;
  return text.mid(first, last - first);
}

// Thickness of a pair of edges, or 0 when either cell does not read.
int64_t PairThickness(int32_t dimStyle, const QString& a, const QString& b) {
  const int32_t first = DimensionTextToInternal(dimStyle, a);
  const int32_t second = DimensionTextToInternal(dimStyle, b);
  if (first == -1 || second == -1)
    return 0;
  return int64_t(first) + second;
}

struct Outline {
  float x1, y1, x2, y2;
};

class Builder {
 public:
  Builder(const DxfJob& job, const DxfSettings& settings)
      : job(job), settings(settings), version(settings.Version), drawing(job.DimStyle) {}

  QStringList Build() {
    templateLines.clear();
    Append(settings.H1);
    WriteDxfLayer(version, QStringLiteral("0"), handle, settings.Layers[0].Colour, doc);
    for (int n = 1; n < DxfLayerCount; ++n)
      WriteDxfLayer(version, settings.Layers[n].Name, handle, settings.Layers[n].Colour, doc);
    Append(settings.H2);
    IndexBySheet();
    for (const LayoutGroupRecord& group : job.LayoutGroups)
      Layout(group);
    Append(settings.H3);
    PatchHeader();
    return doc;
  }

 private:
  // Template lines are the only ones the header patches may touch: a part
  // named like a header variable must not be taken for one.
  void Append(const QStringList& lines) {
    const int start = int(doc.size());
    doc << lines;
    templateLines.push_back({start, int(doc.size())});
  }

  void IndexBySheet() {
    for (size_t i = 0; i < job.PlacedParts.size(); ++i)
      partsOf[job.PlacedParts[i].SheetNo].push_back(i);
    for (size_t i = 0; i < job.Offcuts.size(); ++i)
      offcutsOf[job.Offcuts[i].SheetNo].push_back(i);
  }

  const DxfItemSetting& Item(int kind) const { return settings.Items[kind]; }

  Outline OutlineOf(int32_t x, int32_t y, int32_t x1, int32_t y1) const {
    const int64_t k = job.BladeWith / 2;
    return {drawing.Value(10 + int64_t(x) + k), drawing.Value(top - y - k),
            drawing.Value(10 + int64_t(x1) - k), drawing.Value(top - y1 + k)};
  }

  void Rectangle(int kind, const Outline& o) {
    if (Item(kind).Output)
      WriteDxfRectangle(version, Item(kind).Layer, handle, o.x1, o.y1, o.x2, o.y2, doc);
  }

  void Text(int kind, const QString& text, float x, float y) {
    WriteDxfText(version, Item(kind).Layer, text, handle, Whole(x), Whole(y), drawing.TextHeight(), doc);
  }

  // The horizontal text along the top edge, the vertical one down the left.
  void Dimensions(int kind, const Outline& o, const QString& horizontal, const QString& vertical) {
    if (!Item(kind).Output)
      return;
    Text(kind, horizontal, o.x1 + (o.x2 - o.x1) / 2, o.y1 - 1);
    Text(kind, vertical, o.x1 + 1, o.y1 + (o.y2 - o.y1) / 2);
  }

  void Layout(const LayoutGroupRecord& group) {
    // A group whose sheet the result does not hold cannot be placed.
    if (group.SheetNo < 1 || size_t(group.SheetNo) > job.UsedSheets.size())
      return;
    const UsedSheetRecord& sheet = job.UsedSheets[size_t(group.SheetNo) - 1];
    top += int64_t(sheet.Width) + 600;
    int64_t partArea = 0;

    if (auto it = partsOf.find(group.SheetNo); it != partsOf.end())
      for (size_t index : it->second) {
        const PlacedPartRecord& part = job.PlacedParts[index];
        partArea += (int64_t(part.X1) - part.X) * (int64_t(part.Y1) - part.Y);
        Part(part);
      }
    if (auto it = offcutsOf.find(group.SheetNo); it != offcutsOf.end())
      for (size_t index : it->second)
        Offcut(job.Offcuts[index], sheet);
    Header(group, sheet, partArea);
  }

  void Part(const PlacedPartRecord& part) {
    const Outline o = OutlineOf(part.X, part.Y, part.X1, part.Y1);
    greatestX = std::max(greatestX, o.x2);
    Rectangle(DxfPartOutline, o);

    static const DxfPartRow noRow;
    const auto found = job.PartRows.find(part.PartId);
    const DxfPartRow& row = found == job.PartRows.end() ? noRow : found->second;
    // The length loses the bands of the width edges, the width those of the
    // length edges.
    const int64_t length = DimensionTextToInternal(job.DimStyle, row.Length) -
                           PairThickness(job.DimStyle, row.Thickness[2], row.Thickness[3]);
    const int64_t width = DimensionTextToInternal(job.DimStyle, row.Width) -
                          PairThickness(job.DimStyle, row.Thickness[0], row.Thickness[1]);
    // The sizes as the lists, the diagrams and the labels show them (the
    // offcuts' too): in a fractional unit the drawing is in decimal inches,
    // its texts in sixteenths.
    const QString lengthText = lmoxunittostr(Clamp32(length), job.DimStyle, 2) + row.Extra[0] + row.Extra[1];
    const QString widthText = lmoxunittostr(Clamp32(width), job.DimStyle, 2) + row.Extra[2] + row.Extra[3];
    if (part.Rotated != 0)
      Dimensions(DxfPartDimension, o, widthText, lengthText);
    else
      Dimensions(DxfPartDimension, o, lengthText, widthText);

    if (Item(DxfPartName).Output) {
      const float h = float(drawing.TextHeight());
      Text(DxfPartName, TrimControls(row.Initials), o.x2 - 2 * h, o.y2 + 2 * h);
    }
  }

  void Offcut(const OffcutRecord& offcut, const UsedSheetRecord& sheet) {
    // The kerf is given back where the offcut reaches the sheet's far edge.
    const int64_t blade = job.BladeWith;
    int64_t length = int64_t(offcut.X1) - offcut.X - blade;
    if (offcut.X1 == sheet.Length)
      length += blade;
    int64_t width = int64_t(offcut.Y1) - offcut.Y - blade;
    if (offcut.Y1 == sheet.Width)
      width += blade;
    const Outline o = OutlineOf(offcut.X, offcut.Y, offcut.X1, offcut.Y1);
    // A strip the blade takes away whole is no offcut: it would be drawn
    // inside out with a negative size.
    if (length <= 0 || width <= 0 || !(o.x2 > o.x1) || !(o.y1 > o.y2))
      return;
    greatestX = std::max(greatestX, o.x2);
    Rectangle(DxfOffcutOutline, o);
    Dimensions(DxfOffcutDimension, o, lmoxunittostr(Clamp32(length), job.DimStyle, 2),
               lmoxunittostr(Clamp32(width), job.DimStyle, 2));
  }

  void Header(const LayoutGroupRecord& group, const UsedSheetRecord& sheet, int64_t partArea) {
    const uint64_t sheetArea = uint64_t(uint32_t(sheet.Length)) * uint64_t(uint32_t(sheet.Width));
    // A sheet under a hundredth of a square unit has no yield to speak of.
    const uint64_t hundredth = sheetArea / 100;
    const double yield = hundredth == 0 ? 0.0 : double(partArea) / double(hundredth);
    const auto description = job.SheetDescriptions.find(sheet.SheetRow);
    const QString text = (description == job.SheetDescriptions.end() ? QString() : description->second) +
                         " " + lmoxunittostr(sheet.Length, job.DimStyle, 2) + "x" +
                         lmoxunittostr(sheet.Width, job.DimStyle, 2) + "=" +
                         AreaToText(sheetArea, job.AreaStyle, true) +
                         " PI%=" + FloatToStrF(yield, TFloatFormat::General, 4, 0) + " (x" +
                         QString::number(uint32_t(group.RepeatCount)) + ")";
    if (Item(DxfLayoutHeader).Output)
      Text(DxfLayoutHeader, text, drawing.Value(10), drawing.Value(top + 300));
  }

  // The first template line that reads `name`, letter case aside; -1 if none.
  int Find(const char* name) const {
    const QString wanted = QString::fromLatin1(name);
    for (const auto& [start, end] : templateLines)
      for (int i = start; i < end; ++i)
        if (doc[i].compare(wanted, Qt::CaseInsensitive) == 0)
          return i;
    return -1;
  }

  void Set(int line, const QString& value) {
    if (line >= 0 && line < doc.size())
      doc[line] = value;
  }

  // A point header variable: X two lines after its name, Y four lines after.
  void PatchPoint(const char* name, const QString& x, const QString& y) {
    const int at = Find(name);
    if (at < 0)
      return;
    Set(at + 2, x);
    Set(at + 4, y);
  }

  void PatchPlaceholder(const char* name, const QString& value) { Set(Find(name), value); }

  void PatchHeader() {
    const QString extentX = DxfReal(greatestX);
    const QString extentY = drawing.Text(top);
    PatchPoint("$EXTMIN", "0.0", "0.0");
    PatchPoint("$LIMMIN", "0.0", "0.0");
    PatchPoint("$EXTMAX", extentX, extentY);
    PatchPoint("$LIMMAX", extentX, extentY);
    PatchPlaceholder("*viewheight", extentY);
    PatchPlaceholder("*xview*", extentX);
    PatchPlaceholder("*yview*", extentY);
    PatchPlaceholder("*xcenterview*", DxfReal(greatestX / 2));
    PatchPlaceholder("*ycenterview*", DxfReal(drawing.Value(top) / 2));
    if (FormOf(version) == Form::R2000) {
      const int at = Find("$INSUNITS");
      if (at >= 0)
        Set(at + 2, drawing.Inches() ? "1" : "4");
    }
  }

  const DxfJob& job;
  const DxfSettings& settings;
  const QString version;
  const DrawingUnit drawing;
  QStringList doc;
  std::vector<std::pair<int, int>> templateLines;
  std::unordered_map<int32_t, std::vector<size_t>> partsOf;
  std::unordered_map<int32_t, std::vector<size_t>> offcutsOf;
  int32_t handle = 190;
  int64_t top = 0;  // top edge of the current layout, internal units
  float greatestX = 0;
};

}  // namespace

QString EscapeNonAscii(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      // The escape has four digits: a character beyond them cannot be kept.
      out += QLatin1Char('?');
      ++i;
    } else if (c.isSurrogate()) {
      out += QLatin1Char('?');
    } else if (c.unicode() < 0x80) {
      out += c;
    } else {
      out += QStringLiteral("\\U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    }
  }
  return out;
}

QStringList BuildDxfDocument(const DxfJob& job, const DxfSettings& settings) {
  QStringList lines = Builder(job, settings).Build();
  for (QString& line : lines)
    line = EscapeNonAscii(line);
  return lines;
}
