/*
 * Opens the label file for the length of a session and turns the text of its elements into checked
 * values. A TLabelFileSession holds the caller's document active until it is destroyed, so
 * elements are to be read, and Save called, while it lives. Lengths of a style pass through number
 * reading, unit conversion and a float check into a LabelSheetGeometry in millimetres; the content
 * of a label kind is gathered field by field into a LabelKindContent. Values that cannot be used
 * mostly end as an ELabelFileError that names the style or kind.
 */
#include "labels/LabelFile.h"
#include "app/LanguageFile.h"

#include "platform/FormatSettings.h"

#include <algorithm>
#include <cmath>
#include <utility>

QString LabelFilePath(const QString& configDir) {
  return configDir + QStringLiteral("/lmoxlabels.xml");
}

TLabelFileSession::TLabelFileSession(TXMLDocument& document, const QString& configDir) : document(document) {
  document.SetActive(false);
  document.FileName = LabelFilePath(configDir);
  // A constructor that throws gets no destructor call, so both failure paths close the document
  // themselves.
  try {
    root = GetLabelTemplate(document);
  } catch (...) {
    document.SetActive(false);
    throw;
  }
  if (!root) {
    document.SetActive(false);
    throw ELabelFileError(QStringLiteral("%1 is not a label file.").arg(document.FileName));
  }
}

TLabelFileSession::~TLabelFileSession() {
  document.SetActive(false);
}

void TLabelFileSession::Save() {
  document.SaveToFile();
}

// The stored count must equal the number of elements present: a file that says 3 and holds 2 is
// refused, so an index below the returned count has an element behind it.
int LabelStyleCount(IXMLlmox_label_Labels& labels) {
  const QString text = labels.Get_count();
  int32_t count = 0;
  if (!TryStrToInt(text, count))
    throw ELabelFileError(
        QStringLiteral("The number of label styles is not a whole number (\"%1\").").arg(text));
  const int items = labels.Count();
  if (count != items)
    throw ELabelFileError(
        QStringLiteral("The label file names %1 label styles but holds %2.").arg(count).arg(items));
  return count;
}

int LabelActiveIndex(IXMLlmox_label_Labels& labels, int count) {
  const QString text = labels.Get_active();
  int32_t active = 0;
  if (!TryStrToInt(text, active))
    throw ELabelFileError(QStringLiteral("The chosen label style is not a whole number (\"%1\").").arg(text));
  // A number outside the list means no choice rather than an error: 5 with a count of 3 gives -1.
  // Callers must test for that before indexing.
  return active >= 0 && active < count ? active : -1;
}

int LabelStyleInteger(const QString& text, const char* element, const QString& styleName) {
  int32_t value = 0;
  if (!TryStrToInt(text, value))
    throw ELabelFileError(QStringLiteral("%1 of the label style \"%2\" is not a whole number (\"%3\").")
                              .arg(QLatin1String(element), styleName, text));
  return value;
}

// Text that TryStrToFloat already reads comes back untouched, and so does text that neither parser
// reads, leaving the error to the caller. Only text that TryFileStrToFloat alone accepts is
// rewritten through FloatToStr.
QString LabelStyleNumberText(const QString& text) {
  double value = 0;
  if (TryStrToFloat(text, value) || !TryFileStrToFloat(text, value))
    return text;
  return FloatToStr(value);
}

namespace {
// A length of the style in millimetres.
float ReadLength(const QString& fileText, int unit, const char* element, const QString& styleName) {
  const QString text = LabelStyleNumberText(fileText);
  double value = 0;
  if (!TryStrToFloat(text, value))
    throw ELabelFileError(QStringLiteral("%1 of the label style \"%2\" is not a number (\"%3\").")
                              .arg(QLatin1String(element), styleName, text));
  double converted = 0;
  // The conversion returns text, which has to be parsed again. The finite test follows the
  // narrowing because a value such as 1e39 fits a double but not a float.
  const bool inRange = TryStrToFloat(ConvertPrintLabelUnit(text, unit, LabelUnit::Millimetre), converted);
  const float mm = float(converted);
  if (!inRange || !std::isfinite(mm))
    throw ELabelFileError(QStringLiteral("%1 of the label style \"%2\" is out of range (\"%3\").")
                              .arg(QLatin1String(element), styleName, text));
  return mm;
}

int ReadUnit(const QString& text, const char* element, const QString& styleName) {
  const int unit = LabelStyleInteger(text, element, styleName);
  // The range test relies on the unit constants being consecutive, from 0 for millimetres to 2 for
  // inches; a stored 3 is refused.
  if (unit < LabelUnit::Millimetre || unit > LabelUnit::Inch)
    throw ELabelFileError(
        QStringLiteral("%1 of the label style \"%2\" is not a unit (0 mm, 1 cm, 2 inch): %3.")
            .arg(QLatin1String(element), styleName)
            .arg(unit));
  return unit;
}
}  // namespace

// Each group of lengths has its own unit, which must be read before them: a width of 5 with
// SizeUnit 1 (cm) becomes 50 mm. Limits are tested once everything is read, so an unreadable value
// is reported ahead of one out of bounds.
LabelSheetGeometry ReadPrintStyle(IXMLLabelType& style) {
  const QString name = style.Get_Name();
  LabelSheetGeometry g;
  g.Rows = LabelStyleInteger(style.Get_LayoutRows(), "LayoutRows", name);
  g.Columns = LabelStyleInteger(style.Get_LayoutColumns(), "LayoutColumns", name);
  const int sizeUnit = ReadUnit(style.Get_SizeUnit(), "SizeUnit", name);
  g.SizeWidth = ReadLength(style.Get_SizeWidth(), sizeUnit, "SizeWidth", name);
  g.SizeLength = ReadLength(style.Get_SizeLength(), sizeUnit, "SizeLength", name);
  const int marginUnit = ReadUnit(style.Get_MarginUnit(), "MarginUnit", name);
  g.MarginLeft = ReadLength(style.Get_MarginLeft(), marginUnit, "MarginLeft", name);
  g.MarginTop = ReadLength(style.Get_MarginTop(), marginUnit, "MarginTop", name);
  // Only the paper depends on these two: one that does not read counts as
  // none rather than stopping the print.
  for (auto [text, margin] : {std::pair{style.Get_MarginRight(), &g.MarginRight},
                              std::pair{style.Get_MarginBottom(), &g.MarginBottom}}) {
    // A negative right or bottom margin also becomes 0, whereas a negative left or top one is
    // refused below. The unit was checked earlier, so a bad MarginUnit still stops the reading.
    try {
      *margin = std::max(0.0f, ReadLength(text, marginUnit, "Margin", name));
    } catch (const ELabelFileError&) {
      *margin = 0;
    }
  }
  const int gutterUnit = ReadUnit(style.Get_GutterUnit(), "GutterUnit", name);
  g.GutterHorizontal = ReadLength(style.Get_GutterHorizontal(), gutterUnit, "GutterHorizontal", name);
  g.GutterVertical = ReadLength(style.Get_GutterVertical(), gutterUnit, "GutterVertical", name);

  if (g.Rows < 1 || g.Rows > MaxLabelGridCells || g.Columns < 1 || g.Columns > MaxLabelGridCells)
    throw ELabelFileError(
        QStringLiteral("The label style \"%1\" has %2 rows and %3 columns; each must lie between 1 and %4.")
            .arg(name)
            .arg(g.Rows)
            .arg(g.Columns)
            .arg(MaxLabelGridCells));
  // The test sees the narrowed floats, so a width such as 1e-50, which turns into 0, is refused
  // too.
  if (!(g.SizeWidth > 0) || !(g.SizeLength > 0))
    throw ELabelFileError(QStringLiteral("The labels of the style \"%1\" have no size.").arg(name));
  if (g.MarginLeft < 0 || g.MarginTop < 0 || g.GutterHorizontal < 0 || g.GutterVertical < 0)
    throw ELabelFileError(
        QStringLiteral("The label style \"%1\" has a negative margin or gutter.").arg(name));
  return g;
}

QString LabelKindName(int kind) {
  switch (kind) {
    case LabelKind::Part:
      return QStringLiteral("parts");
    case LabelKind::UsedTable:
      return QStringLiteral("used sheets");
    case LabelKind::Offcut:
      return QStringLiteral("offcuts");
    default:
      return QString::number(kind);
  }
}

// Font size limits apply only when forPrint is set; otherwise a size outside them is returned as
// stored. An unknown kind throws before anything is read.
LabelKindContent ReadKindContent(IXMLlmox_label_Content& content, int kind, bool forPrint) {
  // The names are used in error messages and must stay in the index order of ItemField.
  static const char* const fieldNames[LabelFieldCount] = {"Size",   "Name",    "Company", "Project", "Author",
                                                          "Client", "Address", "Phone",   "Note",    "Date"};
  const std::shared_ptr<IXMLLabelContentKind> element = ContentKind(content, kind);
  if (!element)
    throw ELabelFileError(LanguageText(278, QStringLiteral("There is no label kind %1.")).arg(kind));
  LabelKindContent out;
  // Tells the handler how far reading got: -1 is the stage before the fields, 1 is "Name". It is
  // declared outside the try block so that the handler can see it.
  int field = -1;
  try {
    out.Border = element->Get_border();
    const std::shared_ptr<IXMLItemType> item = element->Get_Item();
    for (field = 0; field < LabelFieldCount; ++field) {
      const std::shared_ptr<IXMLItemField> f = ItemField(*item, field);
      LabelFieldContent& c = out.Fields[field];
      c.Output = f->Get_output();
      c.FontSize = f->Get_fontsize();
      c.Bold = f->Get_bold();
      c.Text = f->Get_text();
      // Thrown as EConvertError so that the handler below adds the kind and field to it, just as
      // for a value that fails to convert.
      if (forPrint && (c.FontSize < MinLabelFontSize || c.FontSize > MaxLabelFontSize))
        throw EConvertError(QStringLiteral("font size %1 is not between %2 and %3")
                                .arg(c.FontSize)
                                .arg(MinLabelFontSize)
                                .arg(MaxLabelFontSize));
    }
  } catch (const EConvertError& e) {
    const QString where = field < 0 ? QStringLiteral("border")
                                    : QStringLiteral("the field %1").arg(QLatin1String(fieldNames[field]));
    throw ELabelFileError(QStringLiteral("The label content for %1 cannot be read (%2): %3")
                              .arg(LabelKindName(kind), where, e.Message));
  }
  return out;
}
