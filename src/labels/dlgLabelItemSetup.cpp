/*
 * Lets the user edit what one kind of label carries, as stored in the label file. The constructor
 * builds the controls once; after that, each showing the program asks for goes from showEvent
 * through FormActivate to LoadLabelItems, and O.K. goes to SaveLabelItems. Both take the kind from
 * frmLabelPrint at that moment, so its LabelKind has to be set before this dialog is shown and
 * left alone until it closes. Row gives load and save the same controls by field index, and
 * contentShown tells the save whether the load got through.
 */
#include "labels/dlgLabelItemSetup.h"
#include "app/LanguageFile.h"

#include "app/lmoxMain.h"
#include "labels/CSpinEdit.h"
#include "labels/LabelFile.h"
#include "labels/dlgLabelPrint.h"
#include "platform/Dialogs.h"
#include "platform/FormatSettings.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

TfrmLabelItemSetup* frmLabelItemSetup = nullptr;

namespace {
template <class T>
T* Make(QWidget* parent, const QString& name) {
  // The parent owns the widget and deletes it, so the callers hold plain pointers and free
  // nothing.
  T* w = new T(parent);
  w->setObjectName(name);
  return w;
}
QLabel* MakeLabel(QWidget* parent, const QString& name, const char* caption) {
  QLabel* label = Make<QLabel>(parent, name);
  label->setText(QString::fromUtf8(caption));
  return label;
}
}  // namespace

TfrmLabelItemSetup::TfrmLabelItemSetup(QWidget* owner) : QDialog(owner) {
  setObjectName("frmLabelItemSetup");
  setWindowTitle(QStringLiteral("Label content"));
  // CustomizeWindowHint drops the default title bar hints, so just the title and the close button
  // named here remain.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  // The ten field rows in one frame, the border row in another.
  auto* fields = new QFrame(this);
  fields->setFrameShape(QFrame::StyledPanel);
  auto* rows = new QGridLayout(fields);
  // Spare width goes to column 2, the leading texts; the other columns keep the width they need.
  rows->setColumnStretch(2, 1);
  lblOutput = MakeLabel(fields, "lblOutput", "Output");
  lblLeadingText = MakeLabel(fields, "lblLeadingText", "Leading text");
  lblBold = MakeLabel(fields, "lblBold", "Bold");
  lblFontSize = MakeLabel(fields, "lblFontSize", "Font size");
  rows->addWidget(lblOutput, 0, 1, Qt::AlignCenter);
  rows->addWidget(lblLeadingText, 0, 2);
  rows->addWidget(lblBold, 0, 3, Qt::AlignCenter);
  rows->addWidget(lblFontSize, 0, 4);

  // One row per label field, top to bottom in the order the file is read.
  struct Row {
    // The stem of the object names: "Size" gives lblSize, chkSize, txtSize, chkSizeBold and
    // spnSize.
    const char* field;
    const char* caption;
    // From here on the entries are addresses of the dialog's own pointer members, so the loop
    // below can assign each member through the table.
    QLabel** label;
    QCheckBox** output;
    QLineEdit** text;
    QCheckBox** bold;
    QSpinBox** size;
  };
  // The method Row and fieldNames in LoadLabelItems repeat this order, with Company at index 2 in
  // all three. A field that is added or moved here must change there too, or values end up in the
  // wrong row.
  const Row fieldRows[] = {
      {"Size", "Dimension (LxH)", &lblSize, &chkSize, &txtSize, &chkSizeBold, &spnSize},
      {"Name", "Name", &lblName, &chkName, &txtName, &chkNameBold, &spnName},
      {"Company", "Company", &lblCompany, &chkCompany, &txtCompany, &chkCompanyBold, &spnCompany},
      {"Project", "Project title", &lblProject, &chkProject, &txtProject, &chkProjectBold, &spnProject},
      {"Author", "Author", &lblAuthor, &chkAuthor, &txtAuthor, &chkAuthorBold, &spnAuthor},
      {"Client", "Client", &lblClient, &chkClient, &txtClient, &chkClientBold, &spnClient},
      {"Address", "Client address", &lblAddress, &chkAddress, &txtAddress, &chkAddressBold, &spnAddress},
      {"Phone", "Client phone", &lblPhone, &chkPhone, &txtPhone, &chkPhoneBold, &spnPhone},
      {"Note", "Note", &lblNote, &chkNote, &txtNote, &chkNoteBold, &spnNote},
      {"Date", "Date", &lblDate, &chkDate, &txtDate, &chkDateBold, &spnDate},
  };
  // Grid row 0 holds the headings, so the ten fields take rows 1 to 10.
  int r = 1;
  for (const Row& row : fieldRows) {
    const QString field = QString::fromLatin1(row.field);
    *row.label = MakeLabel(fields, "lbl" + field, row.caption);
    *row.output = Make<QCheckBox>(fields, "chk" + field);
    *row.text = Make<QLineEdit>(fields, "txt" + field);
    (*row.text)->setText("txt" + field);  // an edit's own name until the file fills it
    *row.bold = Make<QCheckBox>(fields, "chk" + field + "Bold");
    *row.size = Make<TCSpinEdit>(fields, "spn" + field);
    (*row.size)->setRange(5, 20);
    rows->addWidget(*row.label, r, 0);
    rows->addWidget(*row.output, r, 1, Qt::AlignCenter);
    rows->addWidget(*row.text, r, 2);
    rows->addWidget(*row.bold, r, 3, Qt::AlignCenter);
    rows->addWidget(*row.size, r, 4);
    ++r;
  }

  auto* borderFrame = new QFrame(this);
  borderFrame->setFrameShape(QFrame::StyledPanel);
  lblBorder = MakeLabel(borderFrame, "lblBorder", "Border");
  chkBorder = Make<QCheckBox>(borderFrame, "chkBorder");
  auto* border = new QHBoxLayout(borderFrame);
  border->addWidget(lblBorder);
  border->addWidget(chkBorder);
  border->addStretch();

  btnOK = Make<QPushButton>(this, "btnOK");
  btnOK->setText(QStringLiteral("O.K."));
  btnCancel = Make<QPushButton>(this, "btnCancel");
  btnCancel->setText(QStringLiteral("Cancel"));
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fields);
  layout->addWidget(borderFrame);
  layout->addStretch();
  layout->addLayout(buttons);
  // The width is at least 420: a hint of 380 gives 420, a hint of 500 stays 500.
  resize(qMax(420, sizeHint().width()), sizeHint().height());
  spnName->setFocus();

  // MainForm must exist before this dialog is constructed. The call stands last, when all the
  // controls that take a caption have been made.
  MainForm->ApplyLanguage(11);
}

// Indexes count from the start of the whole text array, which must reach at least 371. The border
// caption lies there, apart from the run 349 to 365 used by the other controls.
void TfrmLabelItemSetup::ApplyTexts(const QString* texts) {
  setWindowTitle(texts[349]);
  lblOutput->setText(texts[350]);
  lblLeadingText->setText(texts[351]);
  lblBold->setText(texts[352]);
  lblFontSize->setText(texts[353]);
  lblSize->setText(texts[354]);
  lblName->setText(texts[355]);
  lblCompany->setText(texts[356]);
  lblProject->setText(texts[357]);
  lblAuthor->setText(texts[358]);
  lblClient->setText(texts[359]);
  lblAddress->setText(texts[360]);
  lblPhone->setText(texts[361]);
  lblNote->setText(texts[362]);
  lblDate->setText(texts[363]);
  lblBorder->setText(texts[371]);
  btnOK->setText(texts[364]);
  btnCancel->setText(texts[365]);
}

// --- Loading and saving the content of one kind ---

namespace {
void ReportFailure(const QString& what, const Exception& e) {
  Dialogs::MessageDlg(what + QStringLiteral("\n") + e.Message, Dialogs::Kind::Error, Dialogs::mbOK);
}

// The font size a spin edit holds: the whole number in it brought into its
// range, or its minimum when the text is not a whole number; the control
// then shows the value used.
int SpinEditValue(QSpinBox* spin) {
  int32_t value = 0;
  // The text is parsed here instead of asking the control for its value, so what stands in the
  // edit decides the result.
  if (!TryStrToInt(spin->cleanText().trimmed(), value))
    value = spin->minimum();
  // With the range 5 to 20 set in the constructor, 3 becomes 5, 48 becomes 20 and 12 stays 12.
  value = std::clamp(value, spin->minimum(), spin->maximum());
  spin->setValue(value);
  return value;
}
}  // namespace

// Builds the table anew on each call and returns one entry by value, so the caller gets copies of
// the pointers and not a reference into a local array. The index is not checked: callers keep it
// from 0 to LabelFieldCount - 1.
TfrmLabelItemSetup::FieldControls TfrmLabelItemSetup::Row(int field) const {
  const FieldControls rows[LabelFieldCount] = {{chkSize, txtSize, chkSizeBold, spnSize},
                                               {chkName, txtName, chkNameBold, spnName},
                                               {chkCompany, txtCompany, chkCompanyBold, spnCompany},
                                               {chkProject, txtProject, chkProjectBold, spnProject},
                                               {chkAuthor, txtAuthor, chkAuthorBold, spnAuthor},
                                               {chkClient, txtClient, chkClientBold, spnClient},
                                               {chkAddress, txtAddress, chkAddressBold, spnAddress},
                                               {chkPhone, txtPhone, chkPhoneBold, spnPhone},
                                               {chkNote, txtNote, chkNoteBold, spnNote},
                                               {chkDate, txtDate, chkDateBold, spnDate}};
  return rows[field];
}

void TfrmLabelItemSetup::showEvent(QShowEvent* event) {
  // A spontaneous event comes from the window system, for example when a minimized window is
  // restored. Moving or loading again then would undo the user's placement and throw away unsaved
  // edits.
  if (MainForm && !event->spontaneous()) {
    // Centred over the main window.
    QRect frame = frameGeometry();
    frame.moveCenter(MainForm->frameGeometry().center());
    move(frame.topLeft());
  }
  QDialog::showEvent(event);
  if (!event->spontaneous())
    FormActivate();
}

// Without a print dialog the kind passed is 0, which is none of the kinds 1 to 3. The result can
// be ignored because the load reports its own problems.
void TfrmLabelItemSetup::FormActivate() {
  LoadLabelItems(frmLabelPrint ? frmLabelPrint->LabelKind : 0);
}

// A failed save leaves the dialog open with the edits still in it. After a load that showed
// nothing, the save returns true and the dialog closes without writing.
void TfrmLabelItemSetup::btnOKClick() {
  if (SaveLabelItems(frmLabelPrint ? frmLabelPrint->LabelKind : 0))
    accept();
}

void TfrmLabelItemSetup::btnCancelClick() {
  reject();
}

// Failures are handled at two levels. An EConvertError from a single value is caught inside read
// and replaced by a default, while an exception from opening the file or finding the kind ends the
// load. The result is true only when every value asked for through read was there.
bool TfrmLabelItemSetup::LoadLabelItems(int kind) {
  static const char* const fieldNames[LabelFieldCount] = {"Size",   "Name",    "Company", "Project", "Author",
                                                          "Client", "Address", "Phone",   "Note",    "Date"};
  // Cleared first, so a load that breaks off blocks the save even if an earlier showing had
  // succeeded.
  contentShown = false;
  QStringList unread;
  bool complete = true;
  try {
    // The session lives inside the try block, so it is already destroyed when either message box
    // below opens.
    TLabelFileSession file(XMLDocument, MainForm->ConfigDir);
    const std::shared_ptr<IXMLLabelContentKind> element = ContentKind(*file.Root().Get_Content(), kind);
    if (!element)
      throw ELabelFileError(LanguageText(278, QStringLiteral("There is no label kind %1.")).arg(kind));
    // Each value is read on its own: one that reads is shown as it is, one
    // that is missing (an attribute, a field or the whole kind) or does not
    // read is shown with its default, for O.K. to write.
    const LabelFieldContent defaults;
    // The return type is deduced from both return statements, so the fallback must have exactly
    // the type that get returns.
    const auto read = [](auto get, auto fallback, QStringList& missing, const char* name) {
      try {
        return get();
      } catch (const EConvertError&) {
        missing << QLatin1String(name);
        return fallback;
      }
    };
    QStringList missing;
    // The border has no entry in defaults; its fallback is simply off.
    chkBorder->setChecked(read([&] { return element->Get_border(); }, false, missing, "border"));
    unread << missing;
    const std::shared_ptr<IXMLItemType> item = element->Get_Item();
    for (int f = 0; f < LabelFieldCount; ++f) {
      const std::shared_ptr<IXMLItemField> field = ItemField(*item, f);
      // Emptied for each field, so that the count below concerns this field alone.
      missing.clear();
      const FieldControls row = Row(f);
      row.output->setChecked(read([&] { return field->Get_output(); }, defaults.Output, missing, "output"));
      row.bold->setChecked(read([&] { return field->Get_bold(); }, defaults.Bold, missing, "bold"));
      // Brought into 5 to 20 by the control.
      row.size->setValue(read([&] { return field->Get_fontsize(); }, defaults.FontSize, missing, "fontsize"));
      // The text is taken without read and is never listed as missing, which is why three names
      // are the full set below.
      row.text->setText(field->Get_text());
      // A Note field lacking all three values is listed as "Note"; one lacking two is listed as
      // "Note (bold, fontsize)".
      if (missing.size() == 3)
        unread << QLatin1String(fieldNames[f]);
      else if (!missing.isEmpty())
        unread << QStringLiteral("%1 (%2)").arg(QLatin1String(fieldNames[f]),
                                                missing.join(QStringLiteral(", ")));
    }
    // Set only after every row has been filled, so the save cannot write a half loaded dialog.
    contentShown = true;
  } catch (const Exception& e) {
    ReportFailure(LanguageText(394, QStringLiteral("The label content cannot be shown.")), e);
    complete = false;
  }
  // If the load broke off, names may already have been collected, but the error has been reported
  // and a second message would promise defaults that are not all shown.
  if (contentShown && !unread.isEmpty()) {
    Dialogs::MessageDlg(LanguageText(541, QStringLiteral("These values of the label content are missing from "
                                                         "the label file or cannot be read: %1. They are "
                                                         "shown with their defaults; O.K. writes them."))
                            .arg(unread.join(QStringLiteral(", "))),
                        Dialogs::Kind::Warning, Dialogs::mbOK);
    complete = false;
  }
  // Nothing of a file that does not read can be edited or written.
  chkBorder->setEnabled(contentShown);
  // Runs after good and bad loads alike, so a later load that succeeds enables the rows again.
  for (int f = 0; f < LabelFieldCount; ++f) {
    const FieldControls row = Row(f);
    // The casts give the braced list one element type, which could not be deduced from four
    // different pointer classes.
    for (QWidget* control : {static_cast<QWidget*>(row.output), static_cast<QWidget*>(row.text),
                             static_cast<QWidget*>(row.bold), static_cast<QWidget*>(row.size)})
      control->setEnabled(contentShown);
  }
  return complete;
}

// Opens the file anew and sets every value before the one call to Save, so an exception on the way
// skips the writing. True means the dialog may close, either because the file was saved or because
// there was nothing to write.
bool TfrmLabelItemSetup::SaveLabelItems(int kind) {
  if (!contentShown)
    return true;  // nothing was shown from the file: nothing to write back
  try {
    TLabelFileSession file(XMLDocument, MainForm->ConfigDir);
    const std::shared_ptr<IXMLLabelContentKind> element = ContentKind(*file.Root().Get_Content(), kind);
    if (!element)
      throw ELabelFileError(LanguageText(278, QStringLiteral("There is no label kind %1.")).arg(kind));
    // What is missing is created with the values shown. A kind made here
    // also needs its print switch for the label print dialog to read it: it
    // starts off, and one the file holds is kept.
    try {
      // Called only to see whether it throws; the value itself is dropped.
      element->Get_output();
    } catch (const EConvertError&) {
      element->Set_output(false);
    }
    const std::shared_ptr<IXMLItemType> item = element->Get_Item();
    element->Set_border(chkBorder->isChecked());
    for (int f = 0; f < LabelFieldCount; ++f) {
      const FieldControls row = Row(f);
      const std::shared_ptr<IXMLItemField> field = ItemField(*item, f);
      field->Set_output(row.output->isChecked());
      field->Set_bold(row.bold->isChecked());
      // SpinEditValue also puts the corrected number back into the control, so the screen and the
      // file agree.
      field->Set_fontsize(SpinEditValue(row.size));
      field->Set_text(row.text->text());
    }
    file.Save();
  } catch (const Exception& e) {
    ReportFailure(LanguageText(395, QStringLiteral("The label content was not saved.")), e);
    return false;
  }
  return true;
}
