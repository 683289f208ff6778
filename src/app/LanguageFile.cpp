#include "app/LanguageFile.h"

#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>
#include <limits>

namespace {

const QString EndMarker = QStringLiteral("FINISH LINE");

// Text strictly between the first and the second `mark` of the line, or the
// empty text when the line has fewer than two.
QString Between(const QString& line, QChar mark) {
  const qsizetype first = line.indexOf(mark);
  if (first < 0)
    return {};
  const qsizetype second = line.indexOf(mark, first + 1);
  if (second < 0)
    return {};
  return line.mid(first + 1, second - first - 1);
}

int HexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9')
    return u - u'0';
  if (u >= u'a' && u <= u'f')
    return u - u'a' + 10;
  if (u >= u'A' && u <= u'F')
    return u - u'A' + 10;
  return -1;
}

}  // namespace

QString LanguageFilePath(const QString& programDir, const QString& language) {
  QString dir = programDir;
  if (!dir.isEmpty() && !dir.endsWith(u'/'))
    dir += u'/';
  const QString exact = dir + QStringLiteral("Lang/") + language + QStringLiteral(".lmt");
  if (QFileInfo::exists(exact))
    return exact;
  // The settings dialog lists "X.LMT" as the language X as well.
  const QDir folder(dir + QStringLiteral("Lang"));
  for (const QString& file : folder.entryList(QDir::Files, QDir::Name))
    if (file.size() == language.size() + 4 && file.startsWith(language) &&
        file.endsWith(QLatin1String(".lmt"), Qt::CaseInsensitive))
      return folder.filePath(file);
  return exact;
}

bool LanguageKeyToInt(const QString& key, int32_t& value) {
  qsizetype i = 0;
  const qsizetype n = key.size();
  while (i < n && key[i] == u' ')
    ++i;
  bool negative = false;
  if (i < n && (key[i] == u'+' || key[i] == u'-')) {
    negative = key[i] == u'-';
    ++i;
  }
  int base = 10;
  if (i < n && (key[i] == u'$' || key[i] == u'x' || key[i] == u'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < n && key[i] == u'0' && (key[i + 1] == u'x' || key[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  if (i >= n)
    return false;  // no digits
  // Magnitude in 64 bits; the limit allows exactly -2^31 for a negative key.
  const int64_t limit = negative ? int64_t{1} << 31 : std::numeric_limits<int32_t>::max();
  int64_t magnitude = 0;
  for (; i < n; ++i) {
    const int digit = HexDigit(key[i]);
    if (digit < 0 || digit >= base)
      return false;
    magnitude = magnitude * base + digit;
    if (magnitude > limit)
      return false;
  }
  value = static_cast<int32_t>(negative ? -magnitude : magnitude);
  return true;
}

LanguageFileResult ApplyLanguageLines(const QStringList& lines, QString (&texts)[LanguageTextCount]) {
  LanguageFileResult result;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    const QString key = Between(line, u'#');
    if (key == EndMarker)
      break;
    int32_t number = -1;
    // A number the table has no room for is as wrong as no number at all.
    if (!LanguageKeyToInt(key, number) || number < 0 || number >= LanguageTextCount) {
      result.Complete = false;
      result.BadLine = static_cast<int>(i + 1);
      result.Message = LanguageFileErrorText;
      break;
    }
    texts[number] = Between(line, u'"');
  }
  return result;
}

LanguageFileResult ReadLanguageFile(const QString& path, QString (&texts)[LanguageTextCount]) {
  // Read whole before anything is stored, so a failed read changes no text.
  const QStringList lines = TextFile::ReadLines(path);
  return ApplyLanguageLines(lines, texts);
}
