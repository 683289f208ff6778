// The archive page: stored projects with their area and price.
#include "app/lmoxMain.h"
#include "platform/StringGrid.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

void TMainForm::BuildArchivePage() {
  auto* layout = new QGridLayout(Arhiva);
  auto label = [this](QLabel*& l, const char* name, const char* caption) {
    l = new QLabel(QString::fromUtf8(caption), Arhiva);
    l->setObjectName(name);
  };
  label(Label69, "Label69", "Filter");
  label(Label70, "Label70", "");
  label(Label62, "Label62", "Naziv");
  label(Label63, "Label63", "Povrsina");
  label(Label64, "Label64", "Cena");
  label(Label65, "Label65", "Ukupno");
  BitBtn18 = new QPushButton("Stampa", Arhiva);
  BitBtn18->setObjectName("BitBtn18");
  StringGrid3 = new TStringGrid(Arhiva);
  StringGrid3->setObjectName("StringGrid3");
  StringGrid3->SetColCount(4);
  StringGrid3->SetRowCount(2);
  layout->addWidget(Label69, 0, 0);
  layout->addWidget(Label70, 0, 1, 1, 3);
  layout->addWidget(Label62, 1, 0);
  layout->addWidget(Label63, 1, 1);
  layout->addWidget(Label64, 1, 2);
  layout->addWidget(Label65, 1, 3);
  layout->addWidget(StringGrid3, 2, 0, 1, 4);
  layout->addWidget(BitBtn18, 3, 3);
  layout->setRowStretch(2, 1);
}

// Column widths as fixed shares of the grid's width less its scroll bar,
// the header labels above their columns.
void TMainForm::LayoutArchiveGrid() {
  const int usable = qMax(100, StringGrid3->width() - 22);
  const double shares[] = {0.55, 0.15, 0.15, 0.15};
  for (int c = 0; c < 4; ++c)
    StringGrid3->SetColWidth(c, int(usable * shares[c]));
}
