#include "app/ImperialDimensionReader.h"

#include <vector>

#include "platform/FormatSettings.h"

namespace {

const QChar InchMark('"');
const QChar FootMark('\'');

struct Number {
  QString text;  // digits and "/"
  QChar mark;    // the inch or foot mark that closed it; null for a blank or the end
};

bool IsDigit(QChar c) {
  return c >= '0' && c <= '9';
}

// A field as a 32-bit integer: digits only, within range.
bool FieldValue(const QString& field, int32_t emptyValue, int32_t& value) {
  if (field.isEmpty()) {
    value = emptyValue;
    return true;
  }
  for (QChar c : field) {
    if (!IsDigit(c)) {
      return false;
    }
  }
  return TryStrToInt(field, value);
}

}  // namespace

bool ParseImperialDimension(QString text, int32_t& feet, int32_t& inches, int32_t& numerator,
                            int32_t& denominator, int32_t& error) {
  using namespace ImperialError;
  if (text.isEmpty()) {
    error = EmptyText;
    return false;
  }

  // Split into numbers, each closed by a mark, a blank or the end. A mark or
  // blank with no number open is ignored ("5 '" is 5 with no mark).
  std::vector<Number> numbers;
  bool open = false;
  for (QChar c : text) {
    if (IsDigit(c) || c == '/') {
      if (!open) {
        numbers.push_back(Number());
        open = true;
      }
      numbers.back().text += c;
    } else if (c == InchMark || c == FootMark || c == ' ') {
      if (open) {
        numbers.back().mark = c == ' ' ? QChar() : c;
        open = false;
      }
    } else {
      error = BadCharacter;
      return false;
    }
  }
  const int count = int(numbers.size());
  if (count == 0 || count > 3) {
    error = NumberCount;
    return false;
  }
  if (text.endsWith('/')) {
    error = EndsWithSlash;
    return false;
  }
  const bool hasSlash = text.contains('/');
  if (count == 3 && !hasSlash) {
    error = ThreeNumbersNoFraction;
    return false;
  }

  QString feetField, inchesField, numeratorField, denominatorField;
  for (int i = 0; i < count; ++i) {
    const Number& number = numbers[size_t(i)];
    const int slash = number.text.indexOf('/');
    if (slash >= 0) {
      if (i != count - 1) {
        error = FractionNotLast;
        return false;
      }
      if (count == 1 && number.mark == FootMark) {
        error = FractionInFeet;
        return false;
      }
      numeratorField = number.text.left(slash);
      denominatorField = number.text.mid(slash + 1);
      // A foot mark after a fraction stays in the field and fails below.
      if (number.mark == FootMark) {
        denominatorField += FootMark;
      }
    } else if (number.mark == FootMark) {
      if (!feetField.isEmpty()) {
        error = FeetTwice;
        return false;
      }
      feetField = number.text;
    } else {
      // "5 6" and "5 6 1/2" start with feet. The number also stands in the
      // inches until the next one replaces it, which is why "5 6\"" fails.
      if (i == 0 && (count == 3 || (count == 2 && !hasSlash))) {
        feetField = number.text;
        if (number.mark == InchMark) {
          feetField += InchMark;
        }
      }
      if (number.mark == InchMark && !inchesField.isEmpty()) {
        error = InchesTwice;
        return false;
      }
      inchesField = number.text;
    }
  }

  int32_t inchesValue = 0, feetValue = 0, numeratorValue = 0, denominatorValue = 1;
  if (!FieldValue(inchesField, 0, inchesValue) || !FieldValue(feetField, 0, feetValue) ||
      !FieldValue(numeratorField, 0, numeratorValue) || !FieldValue(denominatorField, 1, denominatorValue) ||
      denominatorValue == 0) {
    // A zero denominator would divide by zero wherever the length is used.
    error = BadField;
    return false;
  }
  feet = feetValue;
  inches = inchesValue;
  numerator = numeratorValue;
  denominator = denominatorValue;
  return true;
}
