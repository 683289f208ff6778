// The manual calculation page.
#include "app/lmoxMain.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

void TMainForm::BuildManualPage() {
  auto* layout = new QGridLayout(TabManualCalc);
  auto label = [this](QLabel*& l, const char* name, const char* caption) {
    l = new QLabel(QString::fromUtf8(caption), TabManualCalc);
    l->setObjectName(name);
  };
  auto button = [this](QPushButton*& b, const char* name, const char* caption) {
    b = new QPushButton(QString::fromUtf8(caption), TabManualCalc);
    b->setObjectName(name);
  };
  label(Label36, "Label36", "Tabla");
  label(Label43, "Label43", "Cilj %");
  label(Label19, "Label19", "Alfa");
  label(Label20, "Label20", "Max. kombinacija");
  label(Label35, "Label35", "Izbor");
  label(Label66, "Label66", "");
  label(Label67, "Label67", "");
  label(Label68, "Label68", "");
  Edit12 = new QLineEdit("0.001", TabManualCalc);
  Edit12->setObjectName("Edit12");
  Edit15 = new QLineEdit("92", TabManualCalc);
  Edit15->setObjectName("Edit15");
  button(BtMnCalcStart, "BtMnCalcStart", "Start");
  button(BtMnCalcStop, "BtMnCalcStop", "Stop");
  button(BtMnCalcAccept, "BtMnCalcAccept", "O.K.");
  button(Prekini, "Prekini", "Prekini");
  layout->addWidget(Label36, 0, 0);
  layout->addWidget(Label43, 1, 0);
  layout->addWidget(Edit15, 1, 1);
  layout->addWidget(Label19, 2, 0);
  layout->addWidget(Edit12, 2, 1);
  layout->addWidget(Label20, 3, 0);
  layout->addWidget(BtMnCalcStart, 4, 0);
  layout->addWidget(BtMnCalcStop, 4, 1);
  layout->addWidget(BtMnCalcAccept, 5, 0);
  layout->addWidget(Prekini, 5, 1);
  layout->addWidget(Label35, 6, 0);
  layout->addWidget(Label66, 7, 0, 1, 2);
  layout->addWidget(Label67, 8, 0, 1, 2);
  layout->addWidget(Label68, 9, 0, 1, 2);
  layout->setRowStretch(10, 1);
  layout->setColumnStretch(2, 1);
}
