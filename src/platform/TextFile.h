#pragma once
// Plain text files as the program's own files need them: read with a
// byte-order mark (UTF-8, UTF-16 LE or BE) or else in the ANSI code page
// (Windows-1252), any line end; written in Windows-1252 with CR LF.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace TextFile {

enum class Encoding { Ansi, Utf8, Utf16LE, Utf16BE };

// The file's bytes as text. A byte-order mark chooses the encoding and is not
// part of the text; without one the bytes are Windows-1252. A NUL character
// ends the text. Bytes marked UTF-8 that are not UTF-8 are Windows-1252
// (found: Ansi); when they hold UTF-8 letters as well, EFileError says so.
QString Decode(const QByteArray& bytes, Encoding* found = nullptr);

// The offset of the first byte from `from` on that is not UTF-8, or -1;
// `multiByte` tells whether the bytes hold any character of more than one
// byte as well.
qsizetype FirstNonUtf8(const QByteArray& bytes, qsizetype from, bool& multiByte);

// Splits at CR LF, a lone CR or a lone LF. A break at the very end makes no
// extra empty line; an empty text has no lines.
QStringList SplitLines(const QString& text);

// Reads a whole file into lines. Throws EFileError when the file cannot be
// opened or read.
QStringList ReadLines(const QString& path, Encoding* found = nullptr);
// The two steps of ReadLines, for a reader that needs the bytes as well:
// the whole file, and its lines (errors name `path`).
QByteArray ReadBytes(const QString& path);
QStringList LinesOf(const QByteArray& bytes, const QString& path, Encoding* found = nullptr);

// Windows-1252 both ways. Every byte has a character: the five bytes the code
// page leaves free (81, 8D, 8F, 90, 9D) stand for the C1 controls of the same
// value, so any file reads back byte for byte. A character the code page
// cannot hold is written as '?' (a surrogate pair as one '?'); `replaced`
// receives how many were.
QString DecodeWindows1252(const QByteArray& bytes);
QByteArray EncodeWindows1252(const QString& text, int* replaced = nullptr);
// Whether Windows-1252 holds the character.
bool InWindows1252(QChar c);

// Writes the lines in Windows-1252 without a byte-order mark, each followed
// by CR LF, through SafeFile::Write, so a failed write leaves the previous
// file as it was. Throws EFileError naming the file and the reason.
// Returns how many characters had to be written as '?'.
int WriteAnsiLines(const QString& path, const QStringList& lines);

}  // namespace TextFile
