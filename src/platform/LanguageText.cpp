#include "platform/LanguageText.h"

namespace {
const QString* languageTable = nullptr;
int languageTableSize = 0;
}  // namespace

void SetLanguageTextTable(const QString* table, int count) {
  languageTable = table;
  languageTableSize = table ? count : 0;
}

QString LanguageText(int number, const QString& english) {
  if (languageTable && number >= 0 && number < languageTableSize && !languageTable[number].isEmpty())
    return languageTable[number];
  return english;
}
