/*
 * Builds a one-page dialog in code and carries the project details between the main form and its
 * controls. The constructor creates and lays out the controls, connects the signals and then asks
 * the main form for the language texts, so MainForm must exist before the dialog does. Showing the
 * dialog runs FormActivate, which copies the main form's fields into the controls, and the button
 * runs Button1Click, which copies them back. Closing it any other way writes nothing back, so
 * edits are dropped and the next opening loads the stored values again.
 */
#include "project/dlgProperties.h"
#include "platform/MakeWidget.h"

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
#include <QShowEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

TPrProp* PrProp = nullptr;

namespace {
// The length given here is the starting limit; SetWhole sets it anew at each loading, so the
// numbers there and here have to agree.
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
  // Tab moves on to the phone field instead of putting a tab character into the address, which
  // keeps the tab order below working.
  cl_address->setTabChangesFocus(true);
  // Without wrapping, one text block takes one row on screen, so the fixed height for three rows
  // shows three address lines however long they are.
  cl_address->setLineWrapMode(QPlainTextEdit::NoWrap);
  {
    // Room for three lines.
    const QFontMetrics metrics(cl_address->font());
    // Frame and document margin count twice, for top and bottom: with line spacing 15, frame 1 and
    // margin 4 the height is 45 + 10 + 2 = 57.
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

  // Each call links one pair, so the calls must follow the chain from the title to the button; a
  // pair out of order would break the sequence.
  setTabOrder(cover_title, author);
  setTabOrder(author, cl_name);
  setTabOrder(cl_name, cl_surname);
  setTabOrder(cl_surname, cl_address);
  setTabOrder(cl_address, cl_phone);
  setTabOrder(cl_phone, cl_note);
  setTabOrder(cl_note, Button1);
  ConnectEvents();

  MainForm->ApplyLanguage(6);
}

// The array is read up to index 269, so it must hold at least 270 texts. The colon of the field
// labels is added here, while the client heading and the button go without one.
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
  // The tab is looked up by its page, so the caption stays right if other tabs are added before
  // it.
  PageControl1->setTabText(PageControl1->indexOf(Summary), texts[269]);
  Button1->setText(texts[247]);
}

// --- Behaviour ---

void TPrProp::ConnectEvents() {
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(cl_address, &QPlainTextEdit::textChanged, this, [this] { cl_addressChange(); });
}

// Spontaneous show events come from the window system, for example when a minimized window is
// restored. Loading the fields then would overwrite what the user has typed but not yet confirmed.
void TPrProp::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous())
    FormActivate();
}

namespace {
// The limits stop typing only: a longer text from a project file is shown
// and stored back whole.
void SetWhole(QLineEdit* edit, const QString& text, int typingLimit) {
  // The limit has to be raised before setText, which cuts a text to the current limit. An
  // 80-character title with a typing limit of 60 gets a limit of 80; a 10-character one loaded
  // later brings it back to 60.
  edit->setMaxLength(std::max(typingLimit, int(text.size())));
  edit->setText(text);
}
}  // namespace

void TPrProp::FormActivate() {
  const TMainForm& m = *MainForm;
  SetWhole(cover_title, m.CoverTitle, 60);
  SetWhole(author, m.Author, 60);
  SetWhole(cl_name, m.ClientName, 25);
  SetWhole(cl_surname, m.ClientSurname, 35);
  // Only the address lines that hold text; the later ones move up.
  QStringList lines;
  // Stored lines A, empty, C appear as A, C, and pressing the button then stores them as A, C,
  // empty.
  for (const QString& line : {m.ClientAddress1, m.ClientAddress2, m.ClientAddress3})
    if (!line.isEmpty())
      lines << line;
  // This fires textChanged, but setPlainText leaves the cursor in the first line, so
  // cl_addressChange returns at once and the focus stays where it is.
  cl_address->setPlainText(lines.join('\n'));
  SetWhole(cl_phone, m.ClientPhone, 30);
  SetWhole(cl_note, m.ClientNote, 100);
}

void TPrProp::Button1Click() {
  TMainForm& m = *MainForm;
  m.CoverTitle = cover_title->text();
  m.Author = author->text();
  m.ClientName = cl_name->text();
  m.ClientSurname = cl_surname->text();
  const QTextDocument* doc = cl_address->document();
  // An empty memo has one empty line, which stores as the empty text too.
  QString* address[3] = {&m.ClientAddress1, &m.ClientAddress2, &m.ClientAddress3};
  // Blocks the document lacks are stored as empty texts, so an address shortened from three lines
  // to one does not keep its old second and third line.
  for (int i = 0; i < 3; ++i)
    *address[i] = i < doc->blockCount() ? doc->findBlockByNumber(i).text() : QString();
  m.ClientPhone = cl_phone->text();
  m.ClientNote = cl_note->text();
  done(QDialog::Accepted);
}

void TPrProp::cl_addressChange() {
  // Block numbers start at 0, so 3 is the fourth line. The test looks at where the cursor stands,
  // not at how many lines there are.
  if (cl_address->textCursor().blockNumber() != 3)
    return;
  const QTextDocument* doc = cl_address->document();
  QTextCursor cut(cl_address->document());
  cut.beginEditBlock();
  // A block's length counts its line separator, so the cut starts after the text of the third line
  // and takes the separator along. In a, b, c, d on four lines it runs from position 5 to 7: the
  // break and the d.
  cut.setPosition(doc->findBlockByNumber(2).position() + doc->findBlockByNumber(2).length() - 1);
  const QTextBlock fourth = doc->findBlockByNumber(3);
  cut.setPosition(fourth.position() + fourth.length() - 1, QTextCursor::KeepAnchor);
  cut.removeSelectedText();
  // The removal fires textChanged again. By then the control's own cursor has fallen back to the
  // end of the third line, so the nested call stops at the first check.
  cut.endEditBlock();
  cl_phone->setFocus();
}
