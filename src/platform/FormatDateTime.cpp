// FormatDateTime and the date texts made with it.
#include "platform/FormatSettings.h"

#include <algorithm>

namespace {

bool MatchesAt(const QString& pattern, int i, const char* word) {
  return pattern.mid(i, int(qstrlen(word))).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// A pattern with an am/pm specifier shows the hour on the 12-hour clock.
bool UsesTwelveHourClock(const QString& pattern) {
  QChar quote;
  for (int i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    if (!quote.isNull()) {
      if (c == quote) {
        quote = QChar();
      }
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if (MatchesAt(pattern, i, "am/pm") || MatchesAt(pattern, i, "a/p") ||
               MatchesAt(pattern, i, "ampm")) {
      return true;
    }
  }
  return false;
}

QString Padded(int value, int width) {
  return QString::number(value).rightJustified(width, '0');
}

QString NameAt(const QStringList& names, int index) {
  return index >= 0 && index < names.size() ? names[index] : QString();
}

// The specifier's own letter case decides the case of "am/pm" and "a/p".
QString CasedLike(const QString& specifierPart, const QString& text) {
  return specifierPart[0].isUpper() ? text.toUpper() : text.toLower();
}

void AppendDateTime(QString& out, const QString& pattern, const QDateTime& dateTime, const TFormatSettings& s,
                    int depth) {
  // The short and long formats are themselves patterns; a pattern that
  // names itself would otherwise never end.
  if (depth > 3) {
    return;
  }
  const QDate date = dateTime.date();
  const QTime time = dateTime.time();
  const bool twelveHour = UsesTwelveHourClock(pattern);
  QChar lastToken;
  int i = 0;
  while (i < pattern.size()) {
    const QChar c = pattern[i];
    if (c == '\'' || c == '"') {
      int end = pattern.indexOf(c, i + 1);
      if (end < 0) {
        end = pattern.size();
      }
      out += pattern.mid(i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    if (c == '/') {
      out += s.DateSeparator;
      ++i;
      continue;
    }
    if (c == ':') {
      out += s.TimeSeparator;
      ++i;
      continue;
    }
    const QChar token = c.toLower();
    if (token == 'a') {
      const bool pm = time.hour() >= 12;
      if (MatchesAt(pattern, i, "am/pm")) {
        out += CasedLike(pattern.mid(i + (pm ? 3 : 0), 1), pm ? "pm" : "am");
        i += 5;
      } else if (MatchesAt(pattern, i, "a/p")) {
        out += CasedLike(pattern.mid(i + (pm ? 2 : 0), 1), pm ? "p" : "a");
        i += 3;
      } else if (MatchesAt(pattern, i, "ampm")) {
        out += pm ? s.TimePMString : s.TimeAMString;
        i += 4;
      } else {
        out += c;
        ++i;
      }
      continue;
    }
    if (QString("ymdhnsztc").indexOf(token) < 0) {
      out += c;
      ++i;
      continue;
    }
    int n = 1;
    while (i + n < pattern.size() && pattern[i + n].toLower() == token) {
      ++n;
    }
    i += n;
    switch (token.unicode()) {
      case 'y':
        out += n <= 2 ? Padded(date.year() % 100, 2) : Padded(date.year(), 4);
        break;
      case 'm':
        if (lastToken == 'h' && n <= 2) {
          out += Padded(time.minute(), n);
        } else if (n <= 2) {
          out += Padded(date.month(), n);
        } else {
          out += NameAt(n == 3 ? s.ShortMonthNames : s.LongMonthNames, date.month() - 1);
        }
        break;
      case 'd':
        if (n <= 2) {
          out += Padded(date.day(), n);
        } else if (n <= 4) {
          out += NameAt(n == 3 ? s.ShortDayNames : s.LongDayNames, date.dayOfWeek() % 7);
        } else {
          AppendDateTime(out, n == 5 ? s.ShortDateFormat : s.LongDateFormat, dateTime, s, depth + 1);
        }
        break;
      case 'h': {
        int hour = time.hour();
        if (twelveHour) {
          hour = hour % 12 == 0 ? 12 : hour % 12;
        }
        out += Padded(hour, std::min(n, 2));
        break;
      }
      case 'n':
        out += Padded(time.minute(), std::min(n, 2));
        break;
      case 's':
        out += Padded(time.second(), std::min(n, 2));
        break;
      case 'z':
        out += Padded(time.msec(), n == 1 ? 1 : 3);
        break;
      case 't':
        AppendDateTime(out, n == 1 ? s.ShortTimeFormat : s.LongTimeFormat, dateTime, s, depth + 1);
        break;
      case 'c':
        AppendDateTime(out, s.ShortDateFormat, dateTime, s, depth + 1);
        if (time.isValid() && time != QTime(0, 0)) {
          out += ' ';
          AppendDateTime(out, s.LongTimeFormat, dateTime, s, depth + 1);
        }
        break;
    }
    lastToken = token;
  }
}

}  // namespace

QString FormatDateTime(const QString& pattern, const QDateTime& dateTime, const TFormatSettings& settings) {
  QString out;
  AppendDateTime(out, pattern, dateTime, settings, 0);
  return out;
}

QString DateToStr(const QDate& date, const TFormatSettings& settings) {
  return FormatDateTime("ddddd", QDateTime(date, QTime(0, 0)), settings);
}

QString DateTimeToStr(const QDateTime& dateTime, const TFormatSettings& settings) {
  return FormatDateTime("c", dateTime, settings);
}
