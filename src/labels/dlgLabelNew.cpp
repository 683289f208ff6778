/*
 * Asks for a name and reports only whether O.K. or Cancel was pressed, through the dialog result;
 * the name itself stays in txtNewLabelName for the calling code to read.
 */
#include "labels/dlgLabelNew.h"

#include "app/lmoxMain.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TLabelNew* LabelNew = nullptr;

TLabelNew::TLabelNew(QWidget* owner) : QDialog(owner) {
  setObjectName("LabelNew");
  setWindowTitle(QStringLiteral("New Label"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

  lblNewLabelName = new QLabel(QStringLiteral("Save as:"), this);
  lblNewLabelName->setObjectName("lblNewLabelName");
  // The edit starts with its own object name as text, and ApplyTexts does not replace it, so code
  // that wants another starting text has to set it before showing the dialog.
  txtNewLabelName = new QLineEdit(QStringLiteral("txtNewLabelName"), this);
  txtNewLabelName->setObjectName("txtNewLabelName");
  lblNewLabelName->setBuddy(txtNewLabelName);
  btnOK = new QPushButton(QStringLiteral("O.K."), this);
  btnOK->setObjectName("btnOK");
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName("btnCancel");
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });

  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(lblNewLabelName);
  nameRow->addWidget(txtNewLabelName, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(nameRow);
  layout->addLayout(buttons);
  setTabOrder(txtNewLabelName, btnOK);
  setTabOrder(btnOK, btnCancel);
  txtNewLabelName->setFocus();
  // At least 260 wide, or wider if the layout asks for more.
  resize(qMax(260, sizeHint().width()), sizeHint().height());

  MainForm->ApplyLanguage(13);
}

// Uses entries 380 to 383, so the array must hold at least 384 texts.
void TLabelNew::ApplyTexts(const QString* texts) {
  setWindowTitle(texts[380]);
  lblNewLabelName->setText(texts[381]);
  btnOK->setText(texts[382]);
  btnCancel->setText(texts[383]);
}

void TLabelNew::btnOKClick() {
  accept();
}

void TLabelNew::btnCancelClick() {
  reject();
}
