/*
 * Builds the options panel that the print command docks inside its print dialog: the layouts per
 * page and whether a cover page and a report are printed. The two kinds of choice travel
 * differently. The check boxes write straight into the main form's flags when toggled, while the
 * page choice stays in the button group until PrintJob reads its checked id after the dialog is
 * accepted.
 */
#include "diagram/lmoxprnsetup.h"

#include "app/lmoxMain.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>

// While this is null, PrintJob shows its dialog without the panel and prints in mode 0, one layout
// per page.
TPrnEx* PrnEx = nullptr;

namespace {
// The product's mark above the options.
QPixmap LogoPicture() {
  QPixmap picture(119, 130);
  picture.fill(Qt::white);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(40, 80, 140), 2));
  p.setBrush(QColor(225, 235, 248));
  p.drawRect(14, 12, 90, 70);
  p.setBrush(QColor(120, 160, 210));
  p.drawRect(14, 12, 50, 40);
  p.drawRect(64, 12, 40, 25);
  p.drawRect(14, 52, 30, 30);
  p.setPen(QColor(40, 80, 140));
  QFont font = p.font();
  font.setBold(true);
  font.setPixelSize(18);
  p.setFont(font);
  p.drawText(QRect(0, 90, 119, 30), Qt::AlignCenter, QStringLiteral("Lumora"));
  return picture;
}
}  // namespace

// MainForm must exist before construction, since its flags are read here.
TPrnEx::TPrnEx(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName("PrnEx");
  setWindowTitle(QStringLiteral("PrnEx"));

  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setPixmap(LogoPicture());
  Image1->setAlignment(Qt::AlignCenter);

  Panel2 = new QFrame(this);
  Panel2->setObjectName("Panel2");
  RadioGroup1 = new QGroupBox(QStringLiteral("Br.Tabli na strani"), Panel2);
  RadioGroup1->setObjectName("RadioGroup1");
  RadioGroup1Items = new QButtonGroup(RadioGroup1);
  auto* items = new QHBoxLayout(RadioGroup1);
  const char* itemTexts[] = {"1", "2", "4"};
  for (int i = 0; i < 3; ++i) {
    auto* item = new QRadioButton(QString::fromLatin1(itemTexts[i]), RadioGroup1);
    // The id is the mode PrintJob passes on, not the number shown: "4" has id 2, which
    // LayoutsPerPage turns into four.
    RadioGroup1Items->addButton(item, i);
    items->addWidget(item);
  }
  RadioGroup1Items->button(0)->setChecked(true);
  auto* panelLayout = new QVBoxLayout(Panel2);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->addWidget(RadioGroup1);

  GroupBox1 = new QGroupBox(QStringLiteral("Print"), this);
  GroupBox1->setObjectName("GroupBox1");
  chk_print_cover = new QCheckBox(QStringLiteral("Cover"), GroupBox1);
  chk_print_cover->setObjectName("chk_print_cover");
  chk_print_report = new QCheckBox(QStringLiteral("Report"), GroupBox1);
  chk_print_report->setObjectName("chk_print_report");
  auto* printLayout = new QVBoxLayout(GroupBox1);
  printLayout->addWidget(chk_print_cover);
  printLayout->addWidget(chk_print_report);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(3, 3, 3, 3);
  layout->addWidget(Image1);
  layout->addWidget(Panel2);
  layout->addWidget(GroupBox1);
  // The docked panel is stretched to the dialog's height; this takes up the surplus so the
  // controls stay together at the top.
  layout->addStretch();

  // The boxes start from the choices the settings hold, and every change of
  // a box (also one made by the program) is the new choice.
  chk_print_cover->setChecked(MainForm->PrintCover);
  chk_print_report->setChecked(MainForm->PrintReport);
  // Connected after the initial setChecked calls, so loading the flags does not write them back.
  connect(chk_print_cover, &QCheckBox::toggled, this, [this] { chk_print_coverClick(); });
  connect(chk_print_report, &QCheckBox::toggled, this, [this] { chk_print_reportClick(); });

  MainForm->ApplyLanguage(8);
}

// The flag changes at once, so it keeps its new value even when the print dialog is then
// cancelled.
void TPrnEx::chk_print_coverClick() {
  MainForm->PrintCover = chk_print_cover->isChecked();
}

void TPrnEx::chk_print_reportClick() {
  MainForm->PrintReport = chk_print_report->isChecked();
}

void TPrnEx::keyPressEvent(QKeyEvent* event) {
  // Docked in the print dialog, the keys that answer a dialog are that
  // dialog's: as a dialog of its own the panel would take them and do
  // nothing (Return) or hide itself (Escape).
  const int key = event->key();
  if (!isWindow() && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
    // An ignored key event goes on to the parent widget, here the print dialog.
    event->ignore();
    return;
  }
  QDialog::keyPressEvent(event);
}

// The array must reach at least index 316.
void TPrnEx::ApplyTexts(const QString* texts) {
  RadioGroup1->setTitle(texts[69]);
  chk_print_cover->setText(texts[265]);
  GroupBox1->setTitle(texts[315]);
  chk_print_report->setText(texts[316]);
}
