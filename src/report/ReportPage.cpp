// The reports page: the report text and the bill side by side.
#include "app/lmoxMain.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QTextEdit>

void TMainForm::BuildReportPage() {
  auto* layout = new QGridLayout(pag4);
  Panel4 = new QLabel("Izvestaj", pag4);
  Panel4->setObjectName("Panel4");
  Panel5 = new QLabel("Racun", pag4);
  Panel5->setObjectName("Panel5");
  RichEdit1 = new QTextEdit(pag4);
  RichEdit1->setObjectName("RichEdit1");
  RichEdit2 = new QTextEdit(pag4);
  RichEdit2->setObjectName("RichEdit2");
  // Both boxes stay editable: users touch up the report and the bill before printing them.
  // The report aligns its columns with blanks: a fixed-pitch face keeps them.
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  RichEdit1->setFont(fixed);
  RichEdit2->setFont(fixed);
  RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
  RichEdit2->setLineWrapMode(QTextEdit::NoWrap);
  layout->addWidget(Panel4, 0, 0);
  layout->addWidget(Panel5, 0, 1);
  layout->addWidget(RichEdit1, 1, 0);
  layout->addWidget(RichEdit2, 1, 1);
}
