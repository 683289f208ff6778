/*
 * Converts between raw file bytes and lines of text. Reading runs from ReadBytes through Decode,
 * which picks the encoding from the leading bytes, to SplitLines; LinesOf joins the last two and
 * puts the path into their errors. Writing runs line by line through EncodeWindows1252 into one
 * array, which goes to SafeFile::Write in a single call. Both directions rest on the table
 * High1252, so a change to it alters reading and writing together.
 */
#include "platform/TextFile.h"

#include "platform/Exception.h"
#include "platform/SafeFile.h"

#include <QFile>

namespace TextFile {

namespace {

// Bytes 0x80 to 0x9F of Windows-1252. The unassigned bytes map to the C1
// control of the same value, as the system's own conversion does.
constexpr char16_t High1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// Byte for a character, or -1 when Windows-1252 has none.
int ByteFor1252(char16_t c) {
  // Outside 80 to 9F the code page agrees with Latin-1, so the code unit is the byte itself:
  // U+00E9 gives 0xE9.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
    return c;
  // The position in the table is the byte less 0x80: U+20AC stands at 0 and gives 0x80. U+0081
  // finds itself at 1, but U+0080 is not in the table and ends at -1.
  for (int i = 0; i < 32; ++i)
    if (High1252[i] == c)
      return 0x80 + i;
  return -1;
}

// Units are put together from single bytes, so the result does not depend on the machine's byte
// order: 41 00 gives U+0041 with the low byte first, 00 41 gives it with bigEndian.
QString DecodeUtf16(const QByteArray& bytes, qsizetype start, bool bigEndian) {
  QString text;
  const qsizetype units = (bytes.size() - start) / 2;  // an odd last byte is no character
  text.resize(units);
  char16_t* out = reinterpret_cast<char16_t*>(text.data());
  const auto* in = reinterpret_cast<const unsigned char*>(bytes.constData()) + start;
  for (qsizetype i = 0; i < units; ++i) {
    const unsigned first = in[2 * i], second = in[2 * i + 1];
    out[i] = static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
  }
  return text;
}

// The length is tested first, so a short array is not indexed past its end. The cast matters where
// char is signed: 0xEF would compare as a negative number.
bool StartsWith(const QByteArray& bytes, std::initializer_list<unsigned char> mark) {
  if (bytes.size() < static_cast<qsizetype>(mark.size()))
    return false;
  qsizetype i = 0;
  for (unsigned char b : mark)
    if (static_cast<unsigned char>(bytes[i++]) != b)
      return false;
  return true;
}

}  // namespace

// The walk goes on after the first bad byte, because multiByte has to cover the rest too: E9 74 C3
// A9 from 0 returns 0 and still sets multiByte, which is how Decode notices a mixture.
qsizetype FirstNonUtf8(const QByteArray& bytes, qsizetype from, bool& multiByte) {
  multiByte = false;
  qsizetype first = -1;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData());
  const qsizetype n = bytes.size();
  for (qsizetype i = from; i < n;) {
    const unsigned c = b[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    // Stays -1 for bytes that cannot begin a character: stray continuation bytes, C0, C1 and F5
    // upwards.
    int more = -1;
    unsigned low = 0x80, high = 0xBF;  // range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
      // After E0 a second byte below A0 would be an overlong form, and after ED one above 9F would
      // make a surrogate; UTF-8 allows neither.
      low = c == 0xE0 ? 0xA0 : 0x80;
      high = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      // After F0 a second byte below 90 would be overlong; after F4 one above 8F would pass
      // U+10FFFF.
      low = c == 0xF0 ? 0x90 : 0x80;
      high = c == 0xF4 ? 0x8F : 0xBF;
    }
    // A character cut off by the end of the array is invalid too, and this test keeps the loop
    // below from reading beyond it.
    bool valid = more > 0 && i + more < n;
    for (int k = 1; valid && k <= more; ++k) {
      const unsigned next = b[i + k];
      valid = k == 1 ? (next >= low && next <= high) : (next >= 0x80 && next <= 0xBF);
    }
    if (!valid) {
      if (first < 0)
        first = i;
      // Moves on by one byte, so the byte after a broken lead is judged afresh: in C3 41 only C3
      // is bad.
      ++i;
      continue;
    }
    multiByte = true;
    i += more + 1;
  }
  return first;
}

bool InWindows1252(QChar c) {
  return ByteFor1252(c.unicode()) >= 0;
}

QString DecodeWindows1252(const QByteArray& bytes) {
  QString text;
  text.resize(bytes.size());
  char16_t* out = reinterpret_cast<char16_t*>(text.data());
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    out[i] = (b >= 0x80 && b < 0xA0) ? High1252[b - 0x80] : static_cast<char16_t>(b);
  }
  return text;
}

QByteArray EncodeWindows1252(const QString& text, int* replaced) {
  QByteArray bytes;
  bytes.reserve(text.size());
  int unmapped = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    const int b = ByteFor1252(c);
    if (b >= 0) {
      bytes.append(static_cast<char>(b));
      continue;
    }
    // One character beyond the basic plane is one '?', not two.
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
      ++i;
    bytes.append('?');
    ++unmapped;
  }
  if (replaced)
    *replaced = unmapped;
  return bytes;
}

QString Decode(const QByteArray& bytes, Encoding* found) {
  Encoding encoding = Encoding::Ansi;
  QString text;
  bool multiByte = false;
  qsizetype bad = -1;
  // This case must come before the plain UTF-8 one, which would take the same mark and replace the
  // bad bytes. The scan also sets multiByte for the check below.
  if (StartsWith(bytes, {0xEF, 0xBB, 0xBF}) && (bad = FirstNonUtf8(bytes, 3, multiByte)) >= 0) {
    // Marked UTF-8 but saved in the code page: read so, the letters stay.
    // Both at once cannot be told apart; no letter is replaced silently.
    if (multiByte)
      throw EFileError(
          QStringLiteral("byte %1 is not UTF-8, as the byte-order mark declares, and the text holds UTF-8 "
                         "letters too")
              .arg(qint64(bad)));
    text = DecodeWindows1252(bytes.mid(3));
  } else if (StartsWith(bytes, {0xEF, 0xBB, 0xBF})) {
    encoding = Encoding::Utf8;
    text = QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
  } else if (StartsWith(bytes, {0xFF, 0xFE})) {
    encoding = Encoding::Utf16LE;
    text = DecodeUtf16(bytes, 2, false);
  } else if (StartsWith(bytes, {0xFE, 0xFF})) {
    encoding = Encoding::Utf16BE;
    text = DecodeUtf16(bytes, 2, true);
  } else {
    text = DecodeWindows1252(bytes);
  }
  // The search follows the decoding because UTF-16 bytes hold zeros inside ordinary letters.
  const qsizetype nul = text.indexOf(QChar(u'\0'));
  if (nul >= 0)
    text.truncate(nul);
  if (found)
    *found = encoding;
  return text;
}

// `start` is where the current line begins. "a\r\n\nb" gives "a", "" and "b": the LF after a CR is
// skipped, the next one ends an empty line.
QStringList SplitLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c != u'\r' && c != u'\n')
      continue;
    lines.append(text.mid(start, i - start));
    if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
      ++i;
    start = i + 1;
  }
  if (start < n)
    lines.append(text.mid(start));
  return lines;
}

QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw EFileError(QStringLiteral("Cannot open file \"%1\": %2").arg(path, file.errorString()));
  QByteArray bytes = file.readAll();
  // readAll hands back what it got even when reading fails, so only the error state tells a
  // partial read from a whole file.
  if (file.error() != QFileDevice::NoError)
    throw EFileError(QStringLiteral("Cannot read file \"%1\": %2").arg(path, file.errorString()));
  return bytes;
}

QStringList LinesOf(const QByteArray& bytes, const QString& path, Encoding* found) {
  try {
    return SplitLines(Decode(bytes, found));
  } catch (const EFileError& e) {
    throw EFileError(QStringLiteral("Cannot read file \"%1\": %2").arg(path, e.Message));
  }
}

QStringList ReadLines(const QString& path, Encoding* found) {
  return LinesOf(ReadBytes(path), path, found);
}

int WriteAnsiLines(const QString& path, const QStringList& lines) {
  QByteArray bytes;
  int replaced = 0;
  for (const QString& line : lines) {
    int lost = 0;
    // Each call sets `lost` to the count for its own line, hence the separate sum.
    bytes += EncodeWindows1252(line, &lost);
    bytes += "\r\n";
    replaced += lost;
  }
  SafeFile::Write(path, bytes);
  return replaced;
}

}  // namespace TextFile
