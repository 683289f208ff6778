#include "labels/dlgLabelItemSetup.h"

#include "app/lmoxMain.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TfrmLabelItemSetup* frmLabelItemSetup = nullptr;

namespace {
template <class T>
T* Make(QWidget* parent, const QString& name) {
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
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  // The ten field rows in one frame, the border row in another.
  auto* fields = new QFrame(this);
  fields->setFrameShape(QFrame::StyledPanel);
  auto* rows = new QGridLayout(fields);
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
    const char* field;
    const char* caption;
    QLabel** label;
    QCheckBox** output;
    QLineEdit** text;
    QCheckBox** bold;
    QSpinBox** size;
  };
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
  int r = 1;
  for (const Row& row : fieldRows) {
    const QString field = QString::fromLatin1(row.field);
    *row.label = MakeLabel(fields, "lbl" + field, row.caption);
    *row.output = Make<QCheckBox>(fields, "chk" + field);
    *row.text = Make<QLineEdit>(fields, "txt" + field);
    (*row.text)->setText("txt" + field);  // an edit's own name until the file fills it
    *row.bold = Make<QCheckBox>(fields, "chk" + field + "Bold");
    *row.size = Make<QSpinBox>(fields, "spn" + field);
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
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fields);
  layout->addWidget(borderFrame);
  layout->addStretch();
  layout->addLayout(buttons);
  resize(qMax(420, sizeHint().width()), sizeHint().height());
  spnName->setFocus();

  MainForm->ApplyLanguage(11);
}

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
