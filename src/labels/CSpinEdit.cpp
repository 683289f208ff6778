/*
 * Judges the text while it is typed and turns what remains into a number within the range; both
 * steps parse through WholeNumber and so agree on what a number is.
 */
#include "labels/CSpinEdit.h"

#include <algorithm>

namespace {
// More digits than any field of the program needs could not be held.
constexpr int MaxDigits = 9;

bool WholeNumber(const QString& text, int& value) {
  const QString t = text.trimmed();
  const int digits = int(t.size()) - (t.startsWith('-') ? 1 : 0);
  // Nine digits, at most 999999999, fit an int.
  if (digits < 1 || digits > MaxDigits)
    return false;
  bool ok = false;
  value = t.toInt(&ok);
  return ok;
}
}  // namespace

TCSpinEdit::TCSpinEdit(QWidget* parent) : QSpinBox(parent) {
  setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

QValidator::State TCSpinEdit::validate(QString& text, int& pos) const {
  (void)pos;
  const QString t = text.trimmed();
  if (t.isEmpty() || t == QLatin1String("-"))
    return QValidator::Intermediate;
  int value = 0;
  if (!WholeNumber(t, value))
    return QValidator::Invalid;
  // Out of range stays Intermediate so that typing can go on: in 5 to 20, the 1 of 15 is below the
  // minimum.
  return value >= minimum() && value <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

void TCSpinEdit::fixup(QString& text) const {
  int value = minimum();
  if (WholeNumber(text, value))
    value = std::clamp(value, minimum(), maximum());
  else
    value = minimum();
  text = QString::number(value);
}
