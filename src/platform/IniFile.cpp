#include "platform/IniFile.h"

#include "platform/Exception.h"
#include "platform/FormatSettings.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

// The file as lines, with what is needed to write it back the way it came.
struct IniDocument {
  QStringList Lines;
  bool CrLf = false;
  bool Bom = false;
};

enum class ReadOutcome { Read, Missing, Failed };

ReadOutcome LoadDocument(const QString& fileName, IniDocument& doc) {
  QFile file(fileName);
  // A symbolic link to a file not there yet counts as missing: the write
  // makes that file.
  if (!file.exists() || QFileInfo(fileName).canonicalFilePath().isEmpty())
    return ReadOutcome::Missing;
  if (!file.open(QIODevice::ReadOnly))
    return ReadOutcome::Failed;
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    return ReadOutcome::Failed;
  if (bytes.startsWith("\xEF\xBB\xBF")) {
    doc.Bom = true;
    bytes.remove(0, 3);
  }
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (utf8.hasError())
    text = QString::fromLatin1(bytes);

  const qsizetype firstEnd = text.indexOf(QLatin1Char('\n'));
  doc.CrLf = firstEnd > 0 && text.at(firstEnd - 1) == QLatin1Char('\r');
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  doc.Lines = text.split(QLatin1Char('\n'));
  if (!doc.Lines.isEmpty() && doc.Lines.last().isEmpty())
    doc.Lines.removeLast();
  return ReadOutcome::Read;
}

std::optional<QString> SectionOfLine(const QString& line) {
  const QString t = line.trimmed();
  if (!t.startsWith(QLatin1Char('[')))
    return std::nullopt;
  const qsizetype close = t.indexOf(QLatin1Char(']'));
  if (close < 0)
    return std::nullopt;
  return t.mid(1, close - 1).trimmed();
}

// Key and value of a Key=Value line; comments and other lines give nothing.
bool SplitKeyLine(const QString& line, QString& key, QString& value) {
  const QString t = line.trimmed();
  if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')) ||
      t.startsWith(QLatin1Char('[')))
    return false;
  const qsizetype eq = t.indexOf(QLatin1Char('='));
  if (eq <= 0)
    return false;
  key = t.left(eq).trimmed();
  value = t.mid(eq + 1).trimmed();
  return !key.isEmpty();
}

bool SameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Where a section and a key sit in the document. Only the first section of a
// name counts, as does the first key of a name within it.
struct Position {
  qsizetype SectionLine = -1;  // the [Section] line
  qsizetype LastFilled = -1;   // last non-blank line of that section
  qsizetype KeyLine = -1;      // the Key=Value line
  QString Value;
};

Position Locate(const IniDocument& doc, const QString& section, const QString& key) {
  Position pos;
  bool inside = false;
  for (qsizetype i = 0; i < doc.Lines.size(); ++i) {
    const QString& line = doc.Lines.at(i);
    if (const auto name = SectionOfLine(line)) {
      if (inside)
        break;
      if (SameName(*name, section)) {
        inside = true;
        pos.SectionLine = i;
        pos.LastFilled = i;
      }
      continue;
    }
    if (!inside)
      continue;
    if (!line.trimmed().isEmpty())
      pos.LastFilled = i;
    QString k, v;
    if (pos.KeyLine < 0 && !key.isEmpty() && SplitKeyLine(line, k, v) && SameName(k, key)) {
      pos.KeyLine = i;
      pos.Value = v;
    }
  }
  return pos;
}

std::optional<QString> LookUp(const QString& fileName, const QString& section, const QString& key) {
  IniDocument doc;
  if (LoadDocument(fileName, doc) != ReadOutcome::Read)
    return std::nullopt;
  const Position pos = Locate(doc, section, key);
  if (pos.KeyLine < 0)
    return std::nullopt;
  return pos.Value;
}

[[noreturn]] void ThrowWriteError(const QString& fileName, const QString& reason = QString()) {
  if (reason.isEmpty())
    throw EFileError(QStringLiteral("Unable to write to %1").arg(fileName));
  throw EFileError(QStringLiteral("Unable to write to %1: %2").arg(fileName, reason));
}

void SaveDocument(const QString& fileName, const IniDocument& doc) {
  const QFileInfo info(fileName);
  if (info.exists() && !info.isWritable())
    ThrowWriteError(fileName, QString::fromLocal8Bit(std::strerror(EACCES)));
  const QString eol = doc.CrLf ? QStringLiteral("\r\n") : QStringLiteral("\n");
  QByteArray bytes;
  if (doc.Bom)
    bytes.append("\xEF\xBB\xBF");
  for (const QString& line : doc.Lines) {
    bytes.append(line.toUtf8());
    bytes.append(eol.toLatin1());
  }
  // No sync to disk: the program writes every key on its own, and dozens of
  // syncs at start and close would be felt; the rename still never leaves a
  // half-written file.
  try {
    SafeFile::Write(fileName, bytes, false);
  } catch (const SafeFile::EWriteError& e) {
    ThrowWriteError(fileName, e.Reason);
  }
}

void Store(const QString& fileName, const QString& section, const QString& key, const QString& value) {
  IniDocument doc;
  // A file that exists but cannot be read must not be replaced by one that
  // holds only this key.
  if (LoadDocument(fileName, doc) == ReadOutcome::Failed)
    ThrowWriteError(fileName,
                    QFileInfo(fileName).isDir() ? QString::fromLocal8Bit(std::strerror(EISDIR)) : QString());
  QString clean = value;
  clean.replace(QLatin1String("\r\n"), QLatin1String(" "));
  clean.replace(QLatin1Char('\r'), QLatin1Char(' '));
  clean.replace(QLatin1Char('\n'), QLatin1Char(' '));

  const Position pos = Locate(doc, section, key);
  if (pos.KeyLine >= 0) {
    QString k, v;
    SplitKeyLine(doc.Lines.at(pos.KeyLine), k, v);
    doc.Lines[pos.KeyLine] = k + QLatin1Char('=') + clean;
  } else if (pos.SectionLine >= 0) {
    doc.Lines.insert(pos.LastFilled + 1, key + QLatin1Char('=') + clean);
  } else {
    if (!doc.Lines.isEmpty() && !doc.Lines.last().trimmed().isEmpty())
      doc.Lines.append(QString());
    doc.Lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
    doc.Lines.append(key + QLatin1Char('=') + clean);
  }
  SaveDocument(fileName, doc);
}

}  // namespace

bool IniTextToInteger(const QString& text, int32_t& value) {
  const QString t = text.trimmed();
  if (t.size() > 2 && t.at(0) == QLatin1Char('0') &&
      (t.at(1) == QLatin1Char('x') || t.at(1) == QLatin1Char('X'))) {
    uint64_t n = 0;
    for (qsizetype i = 2; i < t.size(); ++i) {
      const char16_t c = t.at(i).unicode();
      const int digit = c >= u'0' && c <= u'9'   ? c - u'0'
                        : c >= u'a' && c <= u'f' ? c - u'a' + 10
                        : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                                 : -1;
      if (digit < 0)
        return false;
      n = n * 16 + static_cast<uint64_t>(digit);
      if (n > 0xFFFFFFFFull)
        return false;
    }
    value = static_cast<int32_t>(static_cast<uint32_t>(n));
    return true;
  }
  qsizetype i = 0;
  bool negative = false;
  if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-'))) {
    negative = t.at(i) == QLatin1Char('-');
    ++i;
  }
  if (i >= t.size())
    return false;
  int64_t n = 0;
  for (; i < t.size(); ++i) {
    const char16_t c = t.at(i).unicode();
    if (c < u'0' || c > u'9')
      return false;
    n = n * 10 + (c - u'0');
    if (n > 2147483648LL)
      return false;
  }
  if (negative)
    n = -n;
  if (n > INT32_MAX || n < INT32_MIN)
    return false;
  value = static_cast<int32_t>(n);
  return true;
}

TIniFile::TIniFile(const QString& fileName) : fileName(fileName) {}

QChar TIniFile::DecimalSeparator() const {
  return decimalSeparator.value_or(FormatSettings::Current().DecimalSeparator);
}

TFormatSettings TIniFile::NumberFormat() const {
  TFormatSettings format = FormatSettings::Current();
  format.DecimalSeparator = DecimalSeparator();
  return format;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
  return LookUp(fileName, section, key).value_or(defaultValue);
}

int32_t TIniFile::ReadInteger(const QString& section, const QString& key, int32_t defaultValue) const {
  int32_t value = 0;
  const auto text = LookUp(fileName, section, key);
  return text && IniTextToInteger(*text, value) ? value : defaultValue;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const QString& section, const QString& key, double defaultValue) const {
  double value = 0;
  const auto text = LookUp(fileName, section, key);
  // A file written under either decimal separator reads the same.
  return text && TryFileStrToFloat(*text, value) ? value : defaultValue;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  Store(fileName, section, key, value);
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int32_t value) {
  Store(fileName, section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
  Store(fileName, section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::WriteFloat(const QString& section, const QString& key, double value) {
  Store(fileName, section, key, FloatToStr(value, NumberFormat()));
}

bool TIniFile::SectionExists(const QString& section) const {
  IniDocument doc;
  if (LoadDocument(fileName, doc) != ReadOutcome::Read)
    return false;
  return Locate(doc, section, QString()).SectionLine >= 0;
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
  return LookUp(fileName, section, key).has_value();
}
