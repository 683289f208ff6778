/*
 * Builds the label print dialog: a panel with a row each for parts, used tables and offcuts, a
 * panel for the label style, and the closing buttons. The constructor makes the widgets, lays them
 * out, connects every button to a method of the class and finally asks the main form for the
 * captions. ApplyTexts then only replaces captions, so it can run again at any time after
 * construction. The content dialog reads LabelKind from this one to learn which kind to edit.
 */
#include "labels/dlgLabelPrint.h"
#include "platform/MakeWidget.h"

#include "app/lmoxMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TfrmLabelPrint* frmLabelPrint = nullptr;

namespace {
QFrame* MakeBevel(QWidget* parent, const char* name) {
  auto* frame = Make<QFrame>(parent, name);
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setFrameShadow(QFrame::Sunken);
  return frame;
}
}  // namespace

TfrmLabelPrint::TfrmLabelPrint(QWidget* owner) : QDialog(owner) {
  setObjectName("frmLabelPrint");
  setWindowTitle(QStringLiteral("Print labels"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  // The kinds: a row each with its check box and its content settings.
  Bevel2 = MakeBevel(this, "Bevel2");
  lblOutput = Make<QLabel>(Bevel2, "lblOutput", "Output");
  lblPart = Make<QLabel>(Bevel2, "lblPart", "Parts:");
  chkPart = Make<QCheckBox>(Bevel2, "chkPart");
  btnPartSettings = Make<QToolButton>(Bevel2, "btnPartSettings", "Settings");
  lblUsedTable = Make<QLabel>(Bevel2, "lblUsedTable", "Used tables:");
  chkUsedTable = Make<QCheckBox>(Bevel2, "chkUsedTable");
  btnUsedTableSettings = Make<QToolButton>(Bevel2, "btnUsedTableSettings", "Settings");
  lblOffcut = Make<QLabel>(Bevel2, "lblOffcut", "Offcuts:");
  chkOffcut = Make<QCheckBox>(Bevel2, "chkOffcut");
  btnOffcutSettings = Make<QToolButton>(Bevel2, "btnOffcutSettings", "Settings");
  auto* kinds = new QGridLayout(Bevel2);
  kinds->setColumnStretch(0, 1);
  kinds->addWidget(lblOutput, 0, 1, Qt::AlignCenter);
  // The three arrays run in parallel: one index stands for one kind in all of them, so their order
  // must stay the same.
  QLabel* rowLabels[] = {lblPart, lblUsedTable, lblOffcut};
  QCheckBox* rowChecks[] = {chkPart, chkUsedTable, chkOffcut};
  QToolButton* rowButtons[] = {btnPartSettings, btnUsedTableSettings, btnOffcutSettings};
  for (int i = 0; i < 3; ++i) {
    // Row 0 holds the heading, so index 2, the offcuts, lands in row 3.
    kinds->addWidget(rowLabels[i], i + 1, 0);
    kinds->addWidget(rowChecks[i], i + 1, 1, Qt::AlignCenter);
    rowButtons[i]->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Lets the buttons fill their column, so they are equally wide whatever the length of their
    // captions.
    rowButtons[i]->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    kinds->addWidget(rowButtons[i], i + 1, 2);
  }

  // The style.
  Bevel3 = MakeBevel(this, "Bevel3");
  lblLabelStyle = Make<QLabel>(Bevel3, "lblLabelStyle", "Label style");
  cmbLabelStyle = Make<QComboBox>(Bevel3, "cmbLabelStyle");
  // The user can only pick from the list, which is still empty at this point.
  cmbLabelStyle->setEditable(false);
  btnCustomizeLabel = Make<QToolButton>(Bevel3, "btnCustomizeLabel", "Customize label");
  btnCustomizeLabel->setToolButtonStyle(Qt::ToolButtonTextOnly);
  btnCustomizeLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* style = new QVBoxLayout(Bevel3);
  style->addWidget(lblLabelStyle);
  style->addWidget(cmbLabelStyle);
  style->addWidget(btnCustomizeLabel);

  btnPrint = Make<QPushButton>(this, "btnPrint", "Print");
  btnOK = Make<QPushButton>(this, "btnOK", "O.K.");
  btnCancel = Make<QPushButton>(this, "btnCancel", "Cancel");
  // Passing this as the context object ends each connection when the dialog is destroyed, so no
  // lambda runs on a dead pointer.
  connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
  connect(btnCustomizeLabel, &QToolButton::clicked, this, [this] { btnCustomizeLabelClick(); });
  connect(btnPartSettings, &QToolButton::clicked, this, [this] { btnPartSettingsClick(); });
  connect(btnUsedTableSettings, &QToolButton::clicked, this, [this] { btnUsedTableSettingsClick(); });
  connect(btnOffcutSettings, &QToolButton::clicked, this, [this] { btnOffcutSettingsClick(); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(btnPrint);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Bevel2);
  layout->addWidget(Bevel3);
  layout->addStretch();
  layout->addLayout(buttons);
  // Ties the dialog to its size hint: the user cannot resize it, and it adjusts by itself when
  // captions of another length are set.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // MainForm must exist by now, and the controls have to be complete before captions are applied.
  MainForm->ApplyLanguage(12);
}

// Uses entries 366 to 379 except 371, which is the border caption of the content dialog.
// Renumbering the texts therefore affects both dialogs.
void TfrmLabelPrint::ApplyTexts(const QString* texts) {
  setWindowTitle(texts[366]);
  lblPart->setText(texts[367]);
  lblUsedTable->setText(texts[368]);
  lblOffcut->setText(texts[369]);
  lblOutput->setText(texts[370]);
  btnPartSettings->setText(texts[372]);
  btnUsedTableSettings->setText(texts[373]);
  btnOffcutSettings->setText(texts[374]);
  lblLabelStyle->setText(texts[375]);
  btnCustomizeLabel->setText(texts[376]);
  btnPrint->setText(texts[377]);
  btnOK->setText(texts[378]);
  btnCancel->setText(texts[379]);
}
