/*
 * Reads DXF text held as alternating lines of group code and value, checks its form, and loads the
 * template lines for a named release. DxfRecords cuts the pairs into records and DxfRecordsOf
 * filters them by type, after which a record's values are looked up by code. DxfProblems walks the
 * raw lines itself instead, since its messages need line numbers; it relies on KindOf and Matches
 * to judge values. The template lookup is separate and reads the settings file at
 * ShippedSettingsPath. No results are kept between calls.
 */
#include "support_dxf.h"

#include "export/lmoxdxfv1.h"
#include "platform/TextFile.h"

#include <QRegularExpression>
#include <set>

// nth counts from zero and drops only when the code matches, because && skips the decrement
// otherwise. With groups 10, 20, 10, Value(10, 1) passes the first 10 and returns the second one's
// value. A missing occurrence gives a null string.
QString DxfRecord::Value(int code, int nth) const {
  for (const auto& [c, value] : Groups)
    if (c == code && nth-- == 0)
      return value;
  return QString();
}

int DxfRecord::Count(int code) const {
  int n = 0;
  for (const auto& group : Groups)
    n += group.first == code ? 1 : 0;
  return n;
}

// Code 0 opens a record with its value as the type, and later pairs attach to the newest record.
// Pairs before the first 0 are dropped, as is an unpaired last line.
std::vector<DxfRecord> DxfRecords(const QStringList& lines) {
  std::vector<DxfRecord> records;
  for (int i = 0; i + 1 < lines.size(); i += 2) {
    const int code = lines[i].toInt();
    if (code == 0)
      records.push_back({lines[i + 1], {}});
    else if (!records.empty())
      records.back().Groups.emplace_back(code, lines[i + 1]);
  }
  return records;
}

std::vector<DxfRecord> DxfRecordsOf(const QStringList& lines, const QString& type) {
  std::vector<DxfRecord> out;
  for (DxfRecord& r : DxfRecords(lines))
    if (r.Type == type)
      out.push_back(std::move(r));
  return out;
}

namespace {
bool In(int code, int low, int high) {
  return code >= low && code <= high;
}

enum class ValueKind { Text, Real, Integer, Boolean, Handle };

// The ranges do not overlap, so the order of the tests is free. For example, 40 is Real, 62
// Integer, 290 Boolean and 330 Handle; codes in no range, such as 8, fall through to Text, which
// accepts anything.
ValueKind KindOf(int code) {
  if (In(code, 10, 59) || In(code, 110, 149) || In(code, 210, 239) || In(code, 460, 469) ||
      In(code, 1010, 1059))
    return ValueKind::Real;
  if (In(code, 60, 99) || In(code, 160, 179) || In(code, 270, 289) || In(code, 370, 389) ||
      In(code, 400, 409) || In(code, 420, 429) || In(code, 440, 459) || In(code, 1060, 1071))
    return ValueKind::Integer;
  if (In(code, 290, 299))
    return ValueKind::Boolean;
  if (code == 5 || code == 105 || In(code, 320, 369) || In(code, 390, 399))
    return ValueKind::Handle;
  return ValueKind::Text;
}

bool Matches(const QString& value, ValueKind kind) {
  // Accepts "12", "12.", ".5" and "-1.5E+3", but not a leading plus, a decimal comma or padding
  // spaces.
  static const QRegularExpression real(QStringLiteral("^-?(\\d+(\\.\\d*)?|\\.\\d+)([eE][-+]?\\d+)?$"));
  static const QRegularExpression integer(QStringLiteral("^-?\\d+$"));
  static const QRegularExpression handle(QStringLiteral("^[0-9A-Fa-f]+$"));
  switch (kind) {
    case ValueKind::Real:
      return real.match(value).hasMatch();
    case ValueKind::Integer:
      return integer.match(value).hasMatch();
    case ValueKind::Boolean:
      return value == "0" || value == "1";
    case ValueKind::Handle:
      return handle.match(value).hasMatch();
    case ValueKind::Text:
      return true;
  }
  return true;
}
}  // namespace

// Collects problems in one pass instead of stopping at the first, so an empty list means nothing
// was found. Empty input yields just "no EOF".
QStringList DxfProblems(const QStringList& lines, bool uniqueHandles) {
  QStringList problems;
  static const QRegularExpression code(QStringLiteral("^-?\\d+$"));
  if (lines.size() % 2 != 0)
    problems << QStringLiteral("odd number of lines: %1").arg(lines.size());
  QString section;       // open section, empty outside
  QString openTable;     // open table inside TABLES
  bool inBlock = false;  // between BLOCK and ENDBLK
  bool ended = false;    // EOF seen
  std::set<QString> handles;
  for (int i = 0; i + 1 < lines.size(); i += 2) {
    const QString& c = lines[i];
    const QString& value = lines[i + 1];
    const QString where = QStringLiteral("line %1").arg(i + 1);
    // Stopping here reports trailing data once rather than for each remaining pair.
    if (ended) {
      problems << where + ": data after EOF";
      break;
    }
    if (!code.match(c).hasMatch()) {
      problems << where + QStringLiteral(": group code '%1' is not a bare number").arg(c);
      continue;
    }
    const int n = c.toInt();
    if (!Matches(value, KindOf(n)))
      problems << where + QStringLiteral(": value '%1' does not suit group %2").arg(value).arg(n);
    // The insert runs only for handle groups 5 and 105 with the check enabled. Upper-casing makes
    // "1f" and "1F" count as the same handle.
    if (uniqueHandles && (n == 5 || n == 105) && !handles.insert(value.toUpper()).second)
      problems << where + QStringLiteral(": handle %1 used twice").arg(value);
    // Only code 0 pairs change or test the nesting state below; other groups are finished once
    // their value is checked.
    if (n != 0)
      continue;
    if (value == "SECTION") {
      if (!section.isEmpty())
        problems << where + ": SECTION inside " + section;
      // The name must be in the very next pair, code at i + 2 and value at i + 3. The "?"
      // placeholder keeps the section non-empty, so it still counts as open and its contents are
      // not reported as outside a section.
      if (i + 3 >= lines.size() || lines[i + 2] != "2") {
        problems << where + ": SECTION without a name";
        section = "?";
      } else {
        section = lines[i + 3];
      }
    } else if (value == "ENDSEC") {
      if (section.isEmpty())
        problems << where + ": ENDSEC outside a section";
      if (!openTable.isEmpty() || inBlock)
        problems << where + ": ENDSEC with an open table or block";
      section.clear();
    } else if (value == "TABLE") {
      if (section != "TABLES" || !openTable.isEmpty())
        problems << where + ": TABLE out of place";
      openTable = i + 3 < lines.size() ? lines[i + 3] : "?";
    } else if (value == "ENDTAB") {
      if (openTable.isEmpty())
        problems << where + ": ENDTAB without TABLE";
      openTable.clear();
    } else if (value == "BLOCK") {
      if (section != "BLOCKS" || inBlock)
        problems << where + ": BLOCK out of place";
      inBlock = true;
    } else if (value == "ENDBLK") {
      if (!inBlock)
        problems << where + ": ENDBLK without BLOCK";
      inBlock = false;
    } else if (value == "EOF") {
      if (!section.isEmpty())
        problems << where + ": EOF inside " + section;
      ended = true;
    } else if (section.isEmpty()) {
      // Ordinary records reach these last branches, after the structural keywords are handled.
      // Inside TABLES a record's type must equal the open table's name, so LAYER is accepted in
      // table LAYER but reported in table STYLE.
      problems << where + ": " + value + " outside a section";
    } else if (section == "TABLES" && openTable.isEmpty()) {
      problems << where + ": " + value + " outside a table";
    } else if (section == "TABLES" && value != openTable) {
      problems << where + ": " + value + " inside table " + openTable;
    }
  }
  if (!ended)
    problems << "no EOF";
  return problems;
}

QStringList DxfReleaseNames() {
  return {"AutoCAD 2.5", "AutoCAD 2.6", "AutoCAD R9",   "AutoCAD R10",  "AutoCAD R11",
          "AutoCAD R13", "AutoCAD R14", "AutoCAD 2000", "AutoCAD 2002", "AutoCAD 2004"};
}

QString ShippedSettingsPath() {
  return QStringLiteral(LUMORA_RESOURCES) + "/Config/lmoxdxf.xml";
}

// Takes the first version whose name equals release exactly and splits its three texts into lines;
// an unknown name gives empty templates, not an error.
DxfTemplates ShippedTemplates(const QString& release) {
  TXMLDocument document;
  document.FileName = ShippedSettingsPath();
  document.SetActive(true);
  const std::shared_ptr<IXMLversions> versions = Getlmox_dxf(document)->Get_versions();
  for (int i = 0; i < versions->Count(); ++i) {
    const std::shared_ptr<IXMLversion> v = versions->Get_version(i);
    if (v->Get_name() == release)
      return {TextFile::SplitLines(v->Get_h1()), TextFile::SplitLines(v->Get_h2()),
              TextFile::SplitLines(v->Get_h3())};
  }
  return {};
}
