#include "project/LegacyProject.h"
#include "app/LanguageFile.h"
#include "project/ProjectReadGuard.h"

#include "app/Dimension_tools.h"
#include "platform/FormatSettings.h"
#include "platform/TextFile.h"
#include "platform/Xml.h"

#include <QFile>
#include <limits>

namespace {
using ReadFailure = ProjectReadFailure;

int32_t ReadInt(const QString& text, const QString& what) {
  int32_t value = 0;
  if (!TryStrToInt(text, value))
    throw ReadFailure{QStringLiteral("%1 is not a whole number: \"%2\"").arg(what, text)};
  return value;
}

int32_t ReadCount(const QString& text, const QString& what, int32_t limit) {
  const int32_t n = ReadInt(text, what);
  if (n < 0 || n > limit)
    throw ReadFailure{QStringLiteral("%1 %2 is outside 0 to %3").arg(what).arg(n).arg(limit)};
  return n;
}

// Whole millimetres in the file, tenths here.
int32_t Tenths(int32_t mm) {
  const int64_t v = int64_t(mm) * 10;
  if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min())
    throw ReadFailure{QStringLiteral("the length %1 is beyond the 32-bit range").arg(mm)};
  return int32_t(v);
}

// Sum of the whole-number quantities of rows read; others count nothing.
int64_t Quantities(const std::vector<PartRowCells>& rows) {
  int64_t sum = 0;
  for (const PartRowCells& row : rows) {
    int32_t q = 0;
    if (TryStrToInt(row[3], q))
      sum += q;
  }
  return sum;
}

void CheckTotals(const ProjectRead& out, const ProjectReadLimits& limits) {
  int64_t sheets = limits.SheetTotal;
  for (const SheetRowCells& row : out.Job.Sheets) {
    int32_t q = 0;
    if (TryStrToInt(row[3], q))
      sheets += q;
  }
  const int64_t parts = Quantities(out.Job.Parts);
  constexpr int64_t Max = std::numeric_limits<int32_t>::max();
  constexpr int64_t Min = std::numeric_limits<int32_t>::min();
  if (sheets > Max || sheets < Min || parts > Max || parts < Min || limits.PartTotal + parts > Max ||
      limits.PartTotal + parts < Min)
    throw ReadFailure{QStringLiteral("the list totals are beyond the 32-bit range")};
}

class LegacyReader {
 public:
  LegacyReader(const QStringList& lines, ProjectRead& out) : lines(lines), out(out) {}

  // The line index of the first line equal to key, -1 when none is.
  int Find(const QString& key) const { return lines.indexOf(key); }

  QString Line(qsizetype index) const {
    if (index < 0 || index >= lines.size())
      throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return lines[index];
  }

  QString Value(const QString& key) const {
    const int at = Find(key.trimmed());
    return at < 0 ? QStringLiteral("0") : Line(at + 1);
  }

  int32_t Int(const QString& key) const { return ReadInt(Value(key), key); }

  // Records of n lines from the line after the key line; false when the
  // file has no such section.
  template <class F>
  bool Section(const QString& key, int32_t records, int n, F&& record) const {
    const int at = Find(key);
    if (at < 0)
      return false;
    for (int32_t k = 0; k < records; ++k)
      record(qsizetype(at) + 1 + qsizetype(k) * n);
    return true;
  }

  QString Detail(const QString& key) const {
    const QString v = Value(key);
    return v == QLatin1String("0") ? QString() : v;
  }

  void ReadText(const QString& key, QStringList& into) const {
    const int at = Find(key);
    if (at < 0)
      return;
    const int32_t n = ReadCount(Line(at + 1), key, std::numeric_limits<int32_t>::max());
    if (qsizetype(at) + 1 + n >= lines.size())
      throw EListError(QStringLiteral("List index out of bounds (%1)").arg(qsizetype(at) + 1 + n));
    for (int32_t i = 0; i < n; ++i)
      into << lines[at + 2 + i];
  }

 private:
  const QStringList& lines;
  ProjectRead& out;
};

void ReadLegacy(const QStringList& lines, const ProjectReadLimits& limits, bool readLayout, bool readReport,
                ProjectRead& out) {
  const LegacyReader r(lines, out);
  ProjectJob& job = out.Job;
  job.Measure = r.Int(QStringLiteral("JEDMERE"));
  if (job.Measure < DimensionUnit::Millimetre || job.Measure > DimensionUnit::FeetAndInches)
    throw ReadFailure{QStringLiteral("JEDMERE %1 names no display unit").arg(job.Measure)};
  const QString header = lines.value(0);
  const int32_t placed = ReadCount(r.Value("DUZ_ELEM"), "DUZ_ELEM", MaxPlacedParts);
  const int32_t offcuts = ReadCount(r.Value("DUZ_VISKOVI"), "DUZ_VISKOVI", MaxOffcuts);
  const int32_t used = ReadCount(r.Value("DUZ_TABLE"), "DUZ_TABLE", MaxUsedSheets);
  const int32_t sheetRows = ReadCount(r.Value("TABLA1"), "TABLA1", limits.SheetRows);
  const int32_t partRows = ReadCount(r.Value("TABLA2"), "TABLA2", limits.PartRows);

  ProjectDetails& d = job.Details;
  d.CoverTitle = r.Detail("[cover_title]");
  d.Author = r.Detail("[author]");
  d.ClientName = r.Detail("[cl_name]");
  d.ClientSurname = r.Detail("[cl_surname]");
  d.ClientAddress1 = r.Detail("[cl_adress1]");
  d.ClientAddress2 = r.Detail("[cl_adress2]");
  d.ClientAddress3 = r.Detail("[cl_adress3]");
  d.ClientPhone = r.Detail("[cl_phone]");
  d.ClientNote = r.Detail("[cl_note]");
  for (int i = 0; i < ProjectStatCount; ++i)
    job.Stats[size_t(i)] = r.Value(QStringLiteral("STAT%1").arg(i + 1));

  job.SheetCellMask = 0x1F;  // columns 0 to 4
  job.Sheets.reserve(size_t(sheetRows));
  r.Section("tab_1", sheetRows, 6, [&](qsizetype first) {
    SheetRowCells row;
    for (int c = 0; c < 5; ++c)
      row[size_t(c)] = r.Line(first + c);
    job.Sheets.push_back(row);
  });

  job.Parts.reserve(size_t(partRows));
  if (header == QLatin1String("LUMORA 1.5")) {
    job.PartCellMask = 0x3FFF;  // columns 0 to 13: no third band values
    r.Section("tab_2", partRows, 8, [&](qsizetype first) {
      PartRowCells row;
      for (int c = 0; c < 6; ++c)
        row[size_t(c)] = r.Line(first + c);
      for (int e = 0; e < 4; ++e) {
        row[size_t(6 + e)] = QStringLiteral("-");
        row[size_t(10 + e)] = QStringLiteral("0");
      }
      job.Parts.push_back(row);
    });
  } else {
    job.PartCellMask = 0x3FFFF;  // columns 0 to 17
    r.Section("tab_2a", partRows, 18, [&](qsizetype first) {
      PartRowCells row;
      for (int c = 0; c < PartColumns; ++c)
        row[size_t(c)] = r.Line(first + c);
      job.Parts.push_back(row);
    });
  }
  // A missing section reads no rows, so the counts follow what was read.
  CheckTotals(out, limits);
  out.PartsToPlace = int32_t(Quantities(job.Parts));

  if (!limits.Result)
    return;
  // Replacing the job: a result not read leaves empty result tables rather
  // than counts of records that are not there.
  out.HasResult = true;
  if (readLayout) {
    r.Section("elem", placed, 9, [&](qsizetype first) {
      int32_t v[9];
      for (int i = 0; i < 9; ++i)
        v[i] = ReadInt(r.Line(first + i), QStringLiteral("elem"));
      job.PlacedParts.push_back(
          {v[0], Tenths(v[1]), Tenths(v[2]), Tenths(v[3]), Tenths(v[4]), v[5], v[6], v[7], v[8]});
    });
    r.Section("viskovi", offcuts, 5, [&](qsizetype first) {
      int32_t v[5];
      for (int i = 0; i < 5; ++i)
        v[i] = ReadInt(r.Line(first + i), QStringLiteral("viskovi"));
      job.Offcuts.push_back({v[0], Tenths(v[1]), Tenths(v[2]), Tenths(v[3]), Tenths(v[4])});
    });
    r.Section("table", used, 5, [&](qsizetype first) {
      int32_t v[5];
      for (int i = 0; i < 5; ++i)
        v[i] = ReadInt(r.Line(first + i), QStringLiteral("table"));
      out.UsedSheets.push_back({Tenths(v[0]), Tenths(v[1]), Tenths(v[2]), v[3], v[4]});
    });
  }
  if (readReport) {
    out.HasReport = true;
    r.ReadText("xxStat1", out.ReportLines);
    r.ReadText("xxStat2", out.BillLines);
  }
}

constexpr int MaxPieces = 10000;
constexpr int PieceLength = 20;

// Pieces end after a line feed or after 20 characters; blanks and control
// characters around them are dropped.
QStringList Pieces(const QByteArray& bytes) {
  QStringList pieces;
  qsizetype start = 0;
  while (start < bytes.size()) {
    qsizetype end = start;
    while (end < bytes.size() && end - start < PieceLength) {
      if (bytes[end++] == '\n')
        break;
    }
    if (pieces.size() >= MaxPieces)
      throw ReadFailure{QStringLiteral("the job file has more than %1 pieces").arg(MaxPieces)};
    QString piece = TextFile::DecodeWindows1252(bytes.mid(start, end - start));
    qsizetype a = 0;
    qsizetype b = piece.size();
    while (a < b && piece[a].unicode() <= 32)
      ++a;
    while (b > a && piece[b - 1].unicode() <= 32)
      --b;
    pieces << piece.mid(a, b - a);
    start = end;
  }
  return pieces;
}
}  // namespace

QString ReadLegacyValue(const QStringList& lines, const QString& key) {
  ProjectRead unused;
  return LegacyReader(lines, unused).Value(key);
}

ProjectRead ReadLegacyProject(const QStringList& lines, const ProjectReadLimits& limits, bool readLayout,
                              bool readReport) {
  return GuardedRead([&](ProjectRead& out) { ReadLegacy(lines, limits, readLayout, readReport, out); });
}

ProjectRead ReadLegacyProjectAt(const QString& path, const ProjectReadLimits& limits, bool readLayout,
                                bool readReport) {
  return GuardedRead(
      [&](ProjectRead& out) { ReadLegacy(TextFile::ReadLines(path), limits, readLayout, readReport, out); });
}

ProjectRead ReadJobFile(const QByteArray& bytes, const ProjectReadLimits& limits) {
  return GuardedRead([&](ProjectRead& out) {
    const QStringList pieces = Pieces(bytes);
    ProjectJob& job = out.Job;
    job.Measure = DimensionUnit::Centimetre;
    job.SheetCellMask = 0x1F;
    job.PartCellMask = 0x3FFF;
    out.HasDetails = false;
    out.HasPartsToPlace = false;
    auto piece = [&](qsizetype i) { return i < pieces.size() ? pieces[i] : QString(); };
    qsizetype i = 4;
    while (i < pieces.size() - 2) {
      if (pieces[i] == QLatin1String("tab_1")) {
        if (qsizetype(job.Sheets.size()) >= limits.SheetRows)
          throw ReadFailure{QStringLiteral("the sheet list cannot take more rows")};
        SheetRowCells row;
        for (int c = 0; c < 5; ++c)
          row[size_t(c)] = piece(i + 1 + c);
        job.Sheets.push_back(row);
        i += 7;
      } else {
        if (qsizetype(job.Parts.size()) >= limits.PartRows)
          throw ReadFailure{QStringLiteral("the part list cannot take more rows")};
        PartRowCells row;
        for (int c = 0; c < 6; ++c)
          row[size_t(c)] = piece(i + 1 + c);
        for (int e = 0; e < 4; ++e) {
          row[size_t(6 + e)] = QStringLiteral("-");
          row[size_t(10 + e)] = QStringLiteral("0");
        }
        job.Parts.push_back(row);
        i += 9;
      }
    }
    CheckTotals(out, limits);
  });
}

ProjectRead ReadJobFileAt(const QString& path, const ProjectReadLimits& limits) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ProjectRead failed;
    failed.Error = LanguageText(396, QStringLiteral("Cannot open %1")).arg(path);
    return failed;
  }
  return ReadJobFile(file.readAll(), limits);
}
