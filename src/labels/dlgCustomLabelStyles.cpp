// The label style editor's styles in the label file: load, save with the
// printer margin test, switch, add and delete, and the dialog's buttons.
#include "app/lmoxMain.h"
#include "app/LanguageFile.h"
#include "labels/LabelFile.h"
#include "labels/dlgCustomLabel.h"
#include "labels/dlgLabelNew.h"
#include "labels/dlgLabelPrint.h"
#include "platform/Dialogs.h"
#include "platform/FormatSettings.h"

#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QShowEvent>
#include <QSpinBox>

namespace {
// Shows what could not be done on the first line and the reason from the exception below it.
void ReportFailure(const QString& what, const Exception& e) {
  Dialogs::MessageDlg(what + QStringLiteral("\n") + e.Message, Dialogs::Kind::Error, Dialogs::mbOK);
}

// The resolution and the offset of the printable area of the system's
// default printer; false without one.
bool SystemDefaultPrinterMetrics(LabelPrinterMetrics& metrics) {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  // metrics is written only when true is returned; on both early exits it keeps what the caller
  // put in.
  if (info.isNull())
    return false;
  QPrinter printer(info, QPrinter::HighResolution);
  const int resolution = printer.resolution();
  if (resolution <= 0)
    return false;
  // The rectangle is asked for at the same resolution that is stored beside it, so its left and
  // top are in dots that SaveLabelStyle can turn into millimetres by dividing by that resolution.
  const QRect printable = printer.pageLayout().paintRectPixels(resolution);
  metrics = {resolution, resolution, printable.left(), printable.top()};
  return true;
}

// The values of one style as the editor shows them.
struct EditorStyle {
  // Units are numbered like the selectors' items. The measures are texts, as the fields show them,
  // and each stands in the unit of its group.
  int SizeUnit = 0;
  int MarginUnit = 0;
  int GutterUnit = 0;
  QString SizeWidth, SizeLength, MarginLeft, MarginRight, MarginTop, MarginBottom, GutterHorizontal,
      GutterVertical;
  int Rows = 0;
  int Columns = 0;
};
}  // namespace

void TcstLabel::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, for instance when a minimised window is
  // restored. Loading then would overwrite edits that are not saved yet.
  if (!event->spontaneous())
    FormActivate();
}

void TcstLabel::FormActivate() {
  // Opens on the style chosen in the print dialog. Without that dialog, or with nothing selected
  // in it, the index is -1 and the file's active style is shown.
  LoadLabelStyle(frmLabelPrint ? frmLabelPrint->cmbLabelStyle->currentIndex() : -1);
}

bool TcstLabel::LoadLabelStyle(int index, bool reportFailure) {
  // Works in two phases: the whole style and all names are first read into locals, and only then
  // are the widgets changed. A failure in the first phase leaves the editor as it was.
  EditorStyle s;
  QStringList names;
  int chosen = index;
  try {
    TLabelFileSession file(XMLDocument, MainForm->ConfigDir);
    const std::shared_ptr<IXMLlmox_label_Labels> labels = file.Root().Get_Labels();
    const int count = LabelStyleCount(*labels);
    if (count == 0)
      throw ELabelFileError(LanguageText(241, QStringLiteral("The label file holds no label style.")));
    // Only -1 asks for the active style; any other negative number falls through to the range
    // check and fails.
    if (index == -1)
      chosen = std::max(LabelActiveIndex(*labels, count), 0);  // a file naming no style shows the first
    if (chosen < 0 || chosen >= count)
      throw ELabelFileError(
          LanguageText(270, QStringLiteral("There is no label style number %1.")).arg(chosen + 1));
    const std::shared_ptr<IXMLLabelType> style = labels->Get_Label(chosen);
    const QString name = style->Get_Name();
    s.SizeUnit = LabelStyleInteger(style->Get_SizeUnit(), "SizeUnit", name);
    s.SizeWidth = LabelStyleNumberText(style->Get_SizeWidth());
    s.SizeLength = LabelStyleNumberText(style->Get_SizeLength());
    s.MarginUnit = LabelStyleInteger(style->Get_MarginUnit(), "MarginUnit", name);
    s.MarginLeft = LabelStyleNumberText(style->Get_MarginLeft());
    s.MarginRight = LabelStyleNumberText(style->Get_MarginRight());
    s.MarginTop = LabelStyleNumberText(style->Get_MarginTop());
    s.MarginBottom = LabelStyleNumberText(style->Get_MarginBottom());
    s.GutterUnit = LabelStyleInteger(style->Get_GutterUnit(), "GutterUnit", name);
    s.GutterHorizontal = LabelStyleNumberText(style->Get_GutterHorizontal());
    s.GutterVertical = LabelStyleNumberText(style->Get_GutterVertical());
    s.Rows = LabelStyleInteger(style->Get_LayoutRows(), "LayoutRows", name);
    s.Columns = LabelStyleInteger(style->Get_LayoutColumns(), "LayoutColumns", name);
    // The names are taken in file order, so a position in the style list is also the style's index
    // in the file. Saving, switching and deleting depend on that.
    for (int i = 0; i < count; ++i)
      names << labels->Get_Label(i)->Get_Name();
  } catch (const Exception& e) {
    // Nothing is shown of a style that could not be read whole.
    if (reportFailure)
      ReportFailure(LanguageText(390, QStringLiteral("The label style cannot be shown.")), e);
    return false;
  }

  CurrentLabelIndex = chosen;
  // Selector, unit member and texts belong together: the member tells later conversions which unit
  // the texts stand in. The texts come from the file in that unit already, so nothing is
  // converted.
  SelectUnit(cmbSizeUnit, s.SizeUnit);
  CurrentSizeUnit = s.SizeUnit;
  txtSizeWidth->setText(s.SizeWidth);
  txtSizeLength->setText(s.SizeLength);
  lblSizeLengthUnit->setText(LabelUnitName(s.SizeUnit));
  SelectUnit(cmbMarginUnit, s.MarginUnit);
  CurrentMarginUnit = s.MarginUnit;
  txtMarginLeft->setText(s.MarginLeft);
  txtMarginRight->setText(s.MarginRight);
  lblMarginRightUnit->setText(LabelUnitName(s.MarginUnit));
  txtMarginTop->setText(s.MarginTop);
  lblMarginTopUnit->setText(LabelUnitName(s.MarginUnit));
  txtMarginBottom->setText(s.MarginBottom);
  lblMarginBottomUnit->setText(LabelUnitName(s.MarginUnit));
  SelectUnit(cmbGutterUnit, s.GutterUnit);
  CurrentGutterUnit = s.GutterUnit;
  txtGutterHorizontal->setText(s.GutterHorizontal);
  txtGutterVertical->setText(s.GutterVertical);
  lblGutterVerticalUnit->setText(LabelUnitName(s.GutterUnit));
  spnLayoutRows->setValue(s.Rows);
  spnLayoutColumns->setValue(s.Columns);
  {
    // Clearing and refilling would otherwise announce passing selections. Afterwards the list
    // stands on the chosen style, equal to CurrentLabelIndex, which cmbLabelStyleChange compares
    // it with.
    const QSignalBlocker quiet(cmbLabelStyle);
    cmbLabelStyle->clear();
    cmbLabelStyle->addItems(names);
    cmbLabelStyle->setCurrentIndex(chosen);
  }
  // Asked for explicitly because a field raises no change when its new text equals the old one.
  // Two styles with the same numbers but different units would otherwise leave the old sample
  // standing.
  InvalidateSample();
  return true;
}

TcstLabel::TSaveResult TcstLabel::SaveLabelStyle(int index) {
  // The printer cannot print closer to the paper's edge than its printable
  // area; without a printer (printing to PDF) nothing limits the margins.
  LabelPrinterMetrics printer{};
  // A function put into DefaultPrinterMetrics replaces the system's printer completely; the system
  // is asked only when none is set.
  const bool known =
      DefaultPrinterMetrics ? DefaultPrinterMetrics(printer) : SystemDefaultPrinterMetrics(printer);
  float minimumLeft = 0;
  float minimumTop = 0;
  // A resolution of 0 would divide by zero. Without usable metrics both minimums stay 0, so no
  // margin of 0 or more is questioned.
  if (known && printer.LogPixelsX > 0 && printer.LogPixelsY > 0) {
    // Dots per inch divided by 25.4 gives dots per millimetre. At 600 dpi that is about 23.62, so
    // an offset of 100 dots means a left margin of at least 4.23 mm.
    minimumLeft = float(printer.PhysicalOffsetX) / (float(printer.LogPixelsX) / 25.4f);
    minimumTop = float(printer.PhysicalOffsetY) / (float(printer.LogPixelsY) / 25.4f);
  }
  bool raise = false;
  // Throws when the text is not a number; the calls below are inside the try block, so that ends
  // as a failed save.
  auto marginMm = [this](QLineEdit* field) {
    return float(StrToFloat(ConvertLabelUnit(field->text(), CurrentMarginUnit, LabelUnit::Millimetre)));
  };
  // The raised value goes into the field in the group's own unit, so the user sees it and the save
  // below picks it up from there like a typed one.
  auto raiseTo = [this](QLineEdit* field, float minimum) {
    field->setText(ConvertLabelUnit(LabelNumberText(minimum), LabelUnit::Millimetre, CurrentMarginUnit));
  };
  try {
    TLabelFileSession file(XMLDocument, MainForm->ConfigDir);
    const std::shared_ptr<IXMLlmox_label_Labels> labels = file.Root().Get_Labels();
    const int count = LabelStyleCount(*labels);
    if (index < 0 || index >= count)
      throw ELabelFileError(
          LanguageText(270, QStringLiteral("There is no label style number %1.")).arg(index + 1));
    // The saved style also becomes the active one, which is what LoadLabelStyle(-1) shows next.
    labels->Set_active(QString::number(index));
    const std::shared_ptr<IXMLLabelType> style = labels->Get_Label(index);
    // Unit numbers and texts are stored side by side without conversion, so a style comes back
    // exactly in the units it was edited in.
    style->Set_SizeUnit(QString::number(cmbSizeUnit->currentIndex()));
    style->Set_SizeWidth(txtSizeWidth->text());
    style->Set_SizeLength(txtSizeLength->text());
    style->Set_MarginUnit(QString::number(cmbMarginUnit->currentIndex()));

    const float left = marginMm(txtMarginLeft);
    const float top = marginMm(txtMarginTop);
    // One question covers both margins. Only O.K. raises them; Ignore, like any other answer,
    // keeps them as typed and the save goes on.
    if (minimumLeft > left || minimumTop > top)
      raise = Dialogs::MessageDlg(QStringLiteral("Margins are oversized"), Dialogs::Kind::Confirmation,
                                  Dialogs::mbOK | Dialogs::mbIgnore) == Dialogs::mrOk;
    // Each margin is tested again by itself. With minimums of 4.2 mm, a left margin of 3 and a top
    // margin of 10, only the left one changes.
    if (raise && minimumLeft > left)
      raiseTo(txtMarginLeft, minimumLeft);
    style->Set_MarginLeft(txtMarginLeft->text());
    if (raise && minimumTop > marginMm(txtMarginTop))
      raiseTo(txtMarginTop, minimumTop);
    style->Set_MarginTop(txtMarginTop->text());
    style->Set_MarginRight(txtMarginRight->text());
    style->Set_MarginBottom(txtMarginBottom->text());
    style->Set_GutterUnit(QString::number(cmbGutterUnit->currentIndex()));
    style->Set_GutterHorizontal(txtGutterHorizontal->text());
    style->Set_GutterVertical(txtGutterVertical->text());
    style->Set_LayoutRows(QString::number(spnLayoutRows->value()));
    style->Set_LayoutColumns(QString::number(spnLayoutColumns->value()));
    // Comes after every value is read and set, so an exception on the way skips it and nothing is
    // saved.
    file.Save();
  } catch (const Exception& e) {
    ReportFailure(LanguageText(391, QStringLiteral("The label style was not saved.")), e);
    return TSaveResult::Failed;
  }
  // Tells the caller that the fields no longer hold what the user typed, although the style is
  // saved.
  return raise ? TSaveResult::MarginsRaised : TSaveResult::Saved;
}

void TcstLabel::AddLabelStyle(const QString& name) {
  bool added = false;
  try {
    TLabelFileSession file(XMLDocument, MainForm->ConfigDir);
    const std::shared_ptr<IXMLlmox_label_Labels> labels = file.Root().Get_Labels();
    // Indexes start at 0, so the old count is the index of the new style: with three styles it
    // becomes number 3, and the count goes to 4.
    const int count = LabelStyleCount(*labels);
    labels->Set_count(QString::number(count + 1));
    labels->Set_active(QString::number(count));
    labels->Add();
    const std::shared_ptr<IXMLLabelType> style = labels->Get_Label(count);
    const QString zero = QStringLiteral("0");
    // A new style starts with every measure at 0, in millimetres, and a layout of one row and one
    // column, for the user to fill in.
    style->Set_Name(name);
    style->Set_SizeUnit(zero);
    style->Set_SizeWidth(zero);
    style->Set_SizeLength(zero);
    style->Set_MarginUnit(zero);
    style->Set_MarginLeft(zero);
    style->Set_MarginRight(zero);
    style->Set_MarginTop(zero);
    style->Set_MarginBottom(zero);
    style->Set_GutterUnit(zero);
    style->Set_GutterHorizontal(zero);
    style->Set_GutterVertical(zero);
    style->Set_LayoutRows(QStringLiteral("1"));
    style->Set_LayoutColumns(QStringLiteral("1"));
    file.Save();
    added = true;
  } catch (const Exception& e) {
    ReportFailure(LanguageText(392, QStringLiteral("The label style was not added.")), e);
  }
  // The new style was made active, so -1 shows it. After a failure the reload is silent, because
  // the user has already been told once.
  LoadLabelStyle(-1, added);
}

void TcstLabel::DeleteLabelStyle(int index) {
  bool deleted = false;
  try {
    TLabelFileSession file(XMLDocument, MainForm->ConfigDir);
    const std::shared_ptr<IXMLlmox_label_Labels> labels = file.Root().Get_Labels();
    const int count = LabelStyleCount(*labels);
    if (index < 0 || index >= count)
      throw ELabelFileError(
          LanguageText(270, QStringLiteral("There is no label style number %1.")).arg(index + 1));
    // The count attribute is kept beside the list and has to be lowered together with the
    // deletion.
    labels->Set_count(QString::number(count - 1));
    // The deleted style may have been the active one, and later styles move down by one, so the
    // first style becomes active. It is the one the reload below shows.
    labels->Set_active(QStringLiteral("0"));
    labels->Delete(index);
    file.Save();
    deleted = true;
  } catch (const Exception& e) {
    ReportFailure(LanguageText(393, QStringLiteral("The label style was not deleted.")), e);
  }
  LoadLabelStyle(-1, deleted);
}

void TcstLabel::cmbLabelStyleChange() {
  const int selected = cmbLabelStyle->currentIndex();
  // The list also reports a choice when the user picks the item already shown. Leaving here avoids
  // a needless save, and a reload that would replace the fields.
  if (selected == CurrentLabelIndex)
    return;
  // The field being edited is checked first, so the save gets a normalised number. A raised margin
  // does not hold up the switch, since it has been written with the style; only a failed save
  // does.
  LeaveFocusedField();
  // The style switched away from is saved first; when it cannot be, the
  // switch does not happen, so its edits are not lost.
  if (SaveLabelStyle(CurrentLabelIndex) == TSaveResult::Failed) {
    // The list already shows the new name, so it is set back to the style whose values are still
    // in the fields.
    const QSignalBlocker quiet(cmbLabelStyle);
    cmbLabelStyle->setCurrentIndex(CurrentLabelIndex);
    return;
  }
  CurrentLabelIndex = selected;
  LoadLabelStyle(selected);
}

void TcstLabel::BitBtn1Click() {
  // The name dialog opens at the mouse pointer, next to the button just clicked. LabelNew must
  // exist by now, as it is used without a check.
  LabelNew->move(QCursor::pos());
  if (Dialogs::ShowModal(LabelNew) != Dialogs::mrOk)
    return;
  // The label file is UTF-8: a style name keeps every character typed.
  AddLabelStyle(LabelNew->txtNewLabelName->text());
}

void TcstLabel::BitBtn2Click() {
  // The last style is never deleted.
  if (cmbLabelStyle->count() <= 1)
    return;
  const QPoint mouse = QCursor::pos();
  // The box is placed 300 pixels to the left of the pointer: at x = 900 it is asked for at 600. No
  // and Cancel do the same, since only Yes deletes.
  if (Dialogs::MessageDlgPos(QStringLiteral("Are you sure?"), Dialogs::Kind::Confirmation,
                             Dialogs::mbYes | Dialogs::mbNo | Dialogs::mbCancel, mouse.x() - 300,
                             mouse.y()) == Dialogs::mrYes)
    DeleteLabelStyle(cmbLabelStyle->currentIndex());
}

void TcstLabel::Button1Click() {
  LeaveFocusedField();
  // Closes only after a plain save. After a failure the edits stay available, and after a raised
  // margin the dialog stays open to show the new value.
  if (SaveLabelStyle(cmbLabelStyle->currentIndex()) == TSaveResult::Saved)
    accept();
}

void TcstLabel::Button2Click() {
  // Drops only what is still in the fields. Styles saved by switching, adding or deleting are in
  // the file already and are not taken back.
  reject();
}
