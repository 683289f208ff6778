#pragma once
// A whole-number field with up and down arrows that takes any whole number
// as it is typed and brings it into its range when it is left: a typed 50
// in a field of 5 to 20 becomes 20, not a refused keystroke that leaves 5.
// A field left empty takes its minimum.
#include <QSpinBox>

class TCSpinEdit : public QSpinBox {
 public:
  explicit TCSpinEdit(QWidget* parent = nullptr);

 protected:
  QValidator::State validate(QString& text, int& pos) const override;
  void fixup(QString& text) const override;
};
