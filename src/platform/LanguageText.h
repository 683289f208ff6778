#pragma once
// Message texts by number for code that has no window to ask: the platform
// layer and the pure units. The main form lends its table of language
// texts; without one, or where the language file leaves the number empty,
// the English text given stands in.
#include <QString>

QString LanguageText(int number, const QString& english);
void SetLanguageTextTable(const QString* table, int count);
