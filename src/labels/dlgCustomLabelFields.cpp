// The editing side of the label style editor: the eight numeric fields with
// their enter/exit discipline, the spin buttons, the unit selectors and the
// sample sheet.
#include "labels/CSpinButton.h"
#include "labels/LabelLayout.h"
#include "labels/LabelSample.h"
#include "labels/dlgCustomLabel.h"
#include "platform/Application.h"
#include "platform/Canvas.h"
#include "platform/FormatSettings.h"
#include "platform/PaintBox.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <cfloat>

// Wires the widgets to the handlers and is meant to run once, from the constructor: a second call
// would connect each signal again and run its handler twice.
void TcstLabel::ConnectEvents() {
  struct FieldHandlers {
    QLineEdit* field;
    TCSpinButton* spin;
    void (TcstLabel::*change)();
    void (TcstLabel::*up)();
    void (TcstLabel::*down)();
  };
  // One row per numeric field keeps the field, its spin button and its three handlers together. A
  // new field needs a row here, otherwise its typing is not checked and its arrows do nothing.
  const FieldHandlers fields[] = {
      {txtSizeWidth, CSpinButton1, &TcstLabel::txtSizeWidthChange, &TcstLabel::CSpinButton1UpClick,
       &TcstLabel::CSpinButton1DownClick},
      {txtSizeLength, CSpinButton2, &TcstLabel::txtSizeLengthChange, &TcstLabel::CSpinButton2UpClick,
       &TcstLabel::CSpinButton2DownClick},
      {txtMarginLeft, CSpinButton3, &TcstLabel::txtMarginLeftChange, &TcstLabel::CSpinButton3UpClick,
       &TcstLabel::CSpinButton3DownClick},
      {txtMarginRight, CSpinButton4, &TcstLabel::txtMarginRightChange, &TcstLabel::CSpinButton4UpClick,
       &TcstLabel::CSpinButton4DownClick},
      {txtMarginTop, CSpinButton5, &TcstLabel::txtMarginTopChange, &TcstLabel::CSpinButton5UpClick,
       &TcstLabel::CSpinButton5DownClick},
      {txtMarginBottom, CSpinButton6, &TcstLabel::txtMarginBottomChange, &TcstLabel::CSpinButton6UpClick,
       &TcstLabel::CSpinButton6DownClick},
      {txtGutterHorizontal, CSpinButton7, &TcstLabel::txtGutterHorizontalChange,
       &TcstLabel::CSpinButton7UpClick, &TcstLabel::CSpinButton7DownClick},
      {txtGutterVertical, CSpinButton8, &TcstLabel::txtGutterVerticalChange, &TcstLabel::CSpinButton8UpClick,
       &TcstLabel::CSpinButton8DownClick},
  };
  for (const FieldHandlers& f : fields) {
    f.field->installEventFilter(this);  // focus in and out: Enter and Exit
    // The member pointer is copied into the lambda, as it is in the two below, because f and the
    // table are gone once ConnectEvents returns.
    connect(f.field, &QLineEdit::textChanged, this, [this, change = f.change] { (this->*change)(); });
    f.spin->OnUpClick = [this, up = f.up] { (this->*up)(); };
    f.spin->OnDownClick = [this, down = f.down] { (this->*down)(); };
  }
  // Only the user's choices run the unit and style handlers; a load that
  // selects items from code converts nothing.
  connect(cmbSizeUnit, &QComboBox::activated, this, [this] { cmbSizeUnitChange(); });
  connect(cmbMarginUnit, &QComboBox::activated, this, [this] { cmbMarginUnitChange(); });
  connect(cmbGutterUnit, &QComboBox::activated, this, [this] { cmbGutterUnitChange(); });
  connect(cmbLabelStyle, &QComboBox::activated, this, [this] { cmbLabelStyleChange(); });
  // Unlike the selectors, the spin boxes also report values set from code. That is harmless during
  // a load, since their handlers only ask for a repaint.
  connect(spnLayoutRows, &QSpinBox::valueChanged, this, [this] { spnLayoutRowsChange(); });
  connect(spnLayoutColumns, &QSpinBox::valueChanged, this, [this] { spnLayoutColumnsChange(); });
  connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

  // Both pointers start on the same surface, but they have separate roles: InvalidateSample and
  // OnPaint go through the surface, while LayoutSamplePaint draws on the canvas, which can be
  // exchanged without touching the repaint path.
  LayoutSampleSurface = TControlCanvas::Attach(LayoutSample);
  LayoutSampleCanvas = LayoutSampleSurface;
  // A paint runs from the paint box to the surface, which is handed Qt's painter, and from there
  // to LayoutSamplePaint, which reads the fields afresh. No copy of the sample's values is kept.
  LayoutSample->OnPaint = [this](QPainter& painter) {
    LayoutSampleSurface->Paint(painter, [this] { LayoutSamplePaint(); });
  };
}

// Turns the focus events of the numeric fields into Enter and Exit. The fields are watched rather
// than subclassed, and the event is passed on afterwards, so the line edit still handles its own
// focus.
bool TcstLabel::eventFilter(QObject* watched, QEvent* event) {
  auto* field = qobject_cast<QLineEdit*>(watched);
  if (field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    // The window losing or regaining the focus, or a menu opening, does not
    // leave or enter the field.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    // If switching windows counted as an exit and a new entry, a half-typed text would be replaced
    // and TextBeforeEdit would no longer hold the text from when editing began.
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      if (event->type() == QEvent::FocusIn)
        FieldEnter(field);
      else
        FieldExit(field);
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TcstLabel::SetFieldText(QLineEdit* field, const QString& text) {
  // Calling setText with the same text would also move the cursor to the end and drop the
  // selection and undo history.
  if (field->text() != text)
    field->setText(text);
}

void TcstLabel::FieldEnter(QLineEdit* field) {
  // One string serves all eight fields, because only one of them can have the focus. FieldExit
  // relies on this call having been made for the same field.
  TextBeforeEdit = field->text();
}

void TcstLabel::FieldExit(QLineEdit* field) {
  QString normalised;
  // A text that NormaliseLabelNumber accepts is replaced by its normal form; any other gives way
  // to the text from when the field was entered. If a field held 12 and is left with a rejected
  // text, it shows 12 again.
  SetFieldText(field, NormaliseLabelNumber(field->text(), normalised) ? normalised : TextBeforeEdit);
}

void TcstLabel::FieldChange(QLineEdit* field) {
  // A half-typed number leaves the sample as it was.
  if (IsSampleNumber(field->text()))
    InvalidateSample();
}

void TcstLabel::LeaveFocusedField() {
  // The field the dialog's focus is in, even while another window is
  // active (after a message box the dialog may not be active again): its
  // text is checked before anything is saved.
  for (QLineEdit* field : {txtSizeWidth, txtSizeLength, txtMarginLeft, txtMarginRight, txtMarginTop,
                           txtMarginBottom, txtGutterHorizontal, txtGutterVertical})
    if (field->hasFocus() || field == focusWidget())
      FieldExit(field);
}

void TcstLabel::SpinUp(QLineEdit* field) {
  // An exception must not escape into Qt's event loop, so a text that cannot be stepped is
  // reported here and stays in the field.
  try {
    SetFieldText(field, LabelSpinUp(field->text()));
  } catch (const Exception& e) {
    Application->ShowException(&e);
  }
}

void TcstLabel::SpinDown(QLineEdit* field) {
  try {
    QString stepped;
    // A false result means there is no step to take, and the field keeps its text.
    if (LabelSpinDown(field->text(), stepped))
      SetFieldText(field, stepped);
  } catch (const Exception& e) {
    Application->ShowException(&e);
  }
}

QString TcstLabel::ConvertLabelUnit(const QString& value, int fromUnit, int toUnit) const {
  return ConvertEditorLabelUnit(value, fromUnit, toUnit);
}

void TcstLabel::SelectUnit(QComboBox* selector, int unit) {
  // Blocks the selector's signals, so setting it from code looks to no one like a choice by the
  // user.
  const QSignalBlocker quiet(selector);
  // A unit number outside the list selects nothing instead of a wrong unit: with three items, 0 to
  // 2 are taken and 3 gives -1.
  selector->setCurrentIndex(unit >= 0 && unit < selector->count() ? unit : -1);
}

void TcstLabel::ChangeGroupUnit(QComboBox* selector, std::initializer_list<QLineEdit*> fields,
                                std::initializer_list<QLabel*> captions, int& currentUnit) {
  // The selector already shows the new unit while currentUnit still names the one the texts stand
  // in; the conversion needs both.
  const int unit = selector->currentIndex();
  // All results are collected before any field is touched. If the third of four margins fails to
  // convert, the first two have not changed yet and the group stays in one unit.
  QStringList converted;
  try {
    for (QLineEdit* field : fields)
      converted << ConvertLabelUnit(field->text(), currentUnit, unit);
  } catch (const Exception& e) {
    // Nothing is converted, so the texts keep standing in the group's unit.
    SelectUnit(selector, currentUnit);
    Application->ShowException(&e);
    return;
  }
  int i = 0;
  // The results were added in the order of fields, so the same order pairs each one with its
  // field.
  for (QLineEdit* field : fields)
    SetFieldText(field, converted[i++]);
  for (QLabel* caption : captions)
    caption->setText(selector->currentText());
  // Recorded last, once texts and captions stand in the new unit. currentUnit refers to the
  // group's member, so later conversions, saves and paints start from this value.
  currentUnit = unit;
}

void TcstLabel::cmbSizeUnitChange() {
  ChangeGroupUnit(cmbSizeUnit, {txtSizeWidth, txtSizeLength}, {lblSizeLengthUnit}, CurrentSizeUnit);
}

void TcstLabel::cmbMarginUnitChange() {
  ChangeGroupUnit(cmbMarginUnit, {txtMarginLeft, txtMarginRight, txtMarginTop, txtMarginBottom},
                  {lblMarginRightUnit, lblMarginTopUnit, lblMarginBottomUnit}, CurrentMarginUnit);
}

void TcstLabel::cmbGutterUnitChange() {
  ChangeGroupUnit(cmbGutterUnit, {txtGutterHorizontal, txtGutterVertical}, {lblGutterVerticalUnit},
                  CurrentGutterUnit);
}

void TcstLabel::spnLayoutRowsChange() {
  InvalidateSample();
}

void TcstLabel::spnLayoutColumnsChange() {
  InvalidateSample();
}

void TcstLabel::InvalidateSample() {
  // Text changes can come before the surface is attached; they are ignored then.
  if (LayoutSampleSurface)
    LayoutSampleSurface->Invalidate();
}

void TcstLabel::LayoutSamplePaint() {
  // A field that does not read as a number (being retyped) counts as 0, so
  // the painting never fails.
  auto mm = [this](QLineEdit* field, int unit) {
    double value = 0;
    try {
      if (!TryStrToFloat(ConvertLabelUnit(field->text(), unit, LabelUnit::Millimetre), value))
        return 0.0f;
    } catch (const Exception&) {
      return 0.0f;
    }
    // A double beyond the float range cannot be converted with a defined result, so it counts as
    // 0. The comparison is also false for NaN, which therefore ends up as 0 too.
    return std::abs(value) <= double(FLT_MAX) ? float(value) : 0.0f;
  };
  LabelSampleValues v;
  v.Rows = spnLayoutRows->value();
  v.Columns = spnLayoutColumns->value();
  v.Width = mm(txtSizeWidth, CurrentSizeUnit);
  v.Length = mm(txtSizeLength, CurrentSizeUnit);
  v.MarginLeft = mm(txtMarginLeft, CurrentMarginUnit);
  v.MarginRight = mm(txtMarginRight, CurrentMarginUnit);
  v.MarginTop = mm(txtMarginTop, CurrentMarginUnit);
  v.MarginBottom = mm(txtMarginBottom, CurrentMarginUnit);
  v.GutterHorizontal = mm(txtGutterHorizontal, CurrentGutterUnit);
  v.GutterVertical = mm(txtGutterVertical, CurrentGutterUnit);
  // The size is taken from the widget itself, so the drawing follows the box if its fixed size is
  // changed.
  if (LayoutSampleCanvas)
    DrawLabelSample(*LayoutSampleCanvas, LayoutSample->width(), LayoutSample->height(), v);
}
