#pragma once
// Language files: numbered user-interface texts, one per line, e.g.
//   #12# "Stock sheets"
// The number sits between the first two '#', the text between the first two
// double quotes, in either order; a line whose key is "FINISH LINE" ends the
// file. Nothing here knows about windows: the main form shows the message.
#include "optimizer/ResultTables.h"
#include "platform/LanguageText.h"

#include <QString>
#include <QStringList>

// Shown when a line carries no valid text number.
inline const QString LanguageFileErrorText = QStringLiteral("Language file has error");

struct LanguageFileResult {
  bool Complete = true;  // false: a bad line ended the read
  int BadLine = 0;       // line (from 1) that ended it
  QString Message;       // LanguageFileErrorText when not complete
};

// The main form lends its table of texts to the messages of the platform
// layer and the pure units (LanguageText).
inline void SetLanguageTextTable(const QString (*table)[LanguageTextCount]) {
  SetLanguageTextTable(table ? *table : nullptr, LanguageTextCount);
}

// <program folder>/Lang/<language>.lmt; when there is none, a file of that
// name whose extension differs only in case (X.LMT).
QString LanguageFilePath(const QString& programDir, const QString& language);

// The number of a key as the platform's integer conversion reads it: leading
// blanks, an optional sign, decimal digits or hexadecimal ones after "$",
// "x", "X", "0x" or "0X", nothing after them, within 32 bits. False when the
// key is no such number.
bool LanguageKeyToInt(const QString& key, int32_t& value);

// Stores the texts of the lines into `texts`, in line order, a later line
// replacing an earlier one with the same number. Stops at the end marker, or
// at the first line whose key is not a number from 0 to LanguageTextCount - 1:
// the texts stored before it stay, and the result says so. Numbers the lines
// do not set keep their present text.
LanguageFileResult ApplyLanguageLines(const QStringList& lines, QString (&texts)[LanguageTextCount]);

// Reads the file and applies its lines. A file that cannot be opened or read
// throws EFileError, and then no text changes.
LanguageFileResult ReadLanguageFile(const QString& path, QString (&texts)[LanguageTextCount]);
