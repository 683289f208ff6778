#include "project/dlgProperties.h"

#include "app/lmoxMain.h"

#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QVBoxLayout>

TPrProp* PrProp = nullptr;

namespace {
QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->setObjectName(name);
  return label;
}
QLineEdit* MakeEdit(QWidget* parent, const char* name, int maxLength) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setMaxLength(maxLength);
  return edit;
}
}  // namespace

TPrProp::TPrProp(QWidget* owner) : QDialog(owner) {
  setObjectName("PrProp");
  setWindowTitle(QStringLiteral("Properties"));
  // A fixed dialog with a close box only, kept above the main window.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                 Qt::WindowStaysOnTopHint);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  Summary = new QWidget(PageControl1);
  Summary->setObjectName("Summary");
  PageControl1->addTab(Summary, QStringLiteral("Summary"));

  lbl_title = MakeLabel(Summary, "lbl_title", "Title:");
  cover_title = MakeEdit(Summary, "cover_title", 60);
  lbl_author = MakeLabel(Summary, "lbl_author", "Author:");
  author = MakeEdit(Summary, "author", 60);
  auto* bevel = new QFrame(Summary);
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);
  lbl_client = MakeLabel(Summary, "lbl_client", "Client data:");
  QFont heading = lbl_client->font();
  heading.setBold(true);
  lbl_client->setFont(heading);
  cl1 = MakeLabel(Summary, "cl1", "Name:");
  cl_name = MakeEdit(Summary, "cl_name", 25);
  cl2 = MakeLabel(Summary, "cl2", "Surname:");
  cl_surname = MakeEdit(Summary, "cl_surname", 35);
  cl3 = MakeLabel(Summary, "cl3", "Addres:");
  cl_address = new QPlainTextEdit(Summary);
  cl_address->setObjectName("cl_address");
  cl_address->setTabChangesFocus(true);
  cl_address->setLineWrapMode(QPlainTextEdit::NoWrap);
  {
    // Room for three lines.
    const QFontMetrics metrics(cl_address->font());
    const int frame = 2 * cl_address->frameWidth() + 2 * int(cl_address->document()->documentMargin());
    cl_address->setFixedHeight(3 * metrics.lineSpacing() + frame + 2);
  }
  cl4 = MakeLabel(Summary, "cl4", "Phone:");
  cl_phone = MakeEdit(Summary, "cl_phone", 30);
  cl5 = MakeLabel(Summary, "cl5", "Note:");
  cl_note = MakeEdit(Summary, "cl_note", 100);

  auto* grid = new QGridLayout(Summary);
  grid->setColumnStretch(1, 1);
  grid->addWidget(lbl_title, 0, 0);
  grid->addWidget(cover_title, 0, 1);
  grid->addWidget(lbl_author, 1, 0);
  grid->addWidget(author, 1, 1);
  grid->addWidget(bevel, 2, 0, 1, 2);
  grid->addWidget(lbl_client, 3, 0, 1, 2);
  grid->addWidget(cl1, 4, 0);
  grid->addWidget(cl_name, 4, 1);
  grid->addWidget(cl2, 5, 0);
  grid->addWidget(cl_surname, 5, 1);
  grid->addWidget(cl3, 6, 0, Qt::AlignTop);
  grid->addWidget(cl_address, 6, 1);
  grid->addWidget(cl4, 7, 0);
  grid->addWidget(cl_phone, 7, 1);
  grid->addWidget(cl5, 8, 0);
  grid->addWidget(cl_note, 8, 1);
  grid->setRowStretch(9, 1);

  Button1 = new QPushButton(QStringLiteral("O.K."), this);
  Button1->setObjectName("Button1");

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1);
  layout->addLayout(buttons);
  resize(420, sizeHint().height());

  setTabOrder(cover_title, author);
  setTabOrder(author, cl_name);
  setTabOrder(cl_name, cl_surname);
  setTabOrder(cl_surname, cl_address);
  setTabOrder(cl_address, cl_phone);
  setTabOrder(cl_phone, cl_note);
  setTabOrder(cl_note, Button1);

  MainForm->ApplyLanguage(6);
}

void TPrProp::ApplyTexts(const QString* texts) {
  setWindowTitle(texts[253]);
  lbl_title->setText(texts[254] + ":");
  lbl_author->setText(texts[255] + ":");
  lbl_client->setText(texts[256]);
  cl1->setText(texts[257] + ":");
  cl2->setText(texts[258] + ":");
  cl3->setText(texts[259] + ":");
  cl4->setText(texts[260] + ":");
  cl5->setText(texts[261] + ":");
  PageControl1->setTabText(PageControl1->indexOf(Summary), texts[269]);
  Button1->setText(texts[247]);
}
