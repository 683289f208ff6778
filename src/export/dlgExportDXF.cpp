#include "export/dlgExportDXF.h"

#include "app/lmoxMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TExportDXF* ExportDXF = nullptr;

namespace {
template <class T>
T* Make(QWidget* parent, const QString& name) {
  T* w = new T(parent);
  w->setObjectName(name);
  return w;
}
QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption) {
  QLabel* label = Make<QLabel>(parent, QString::fromLatin1(name));
  label->setText(QString::fromUtf8(caption));
  return label;
}
QFrame* MakeGroup(QWidget* parent) {
  auto* frame = new QFrame(parent);
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setFrameShadow(QFrame::Raised);
  return frame;
}
// The layer colours, in the order of their DXF colour numbers 1 to 7.
void AddColours(QComboBox* combo) {
  struct Colour {
    const char* name;
    QColor swatch;
  };
  const Colour colours[] = {{"Red", Qt::red},    {"Yellow", Qt::yellow}, {"Green", Qt::green},
                            {"Cyan", Qt::cyan},  {"Blue", Qt::blue},     {"Magenta", Qt::magenta},
                            {"White", Qt::white}};
  for (const Colour& c : colours) {
    QPixmap swatch(16, 16);
    swatch.fill(c.swatch);
    {
      QPainter p(&swatch);
      p.setPen(Qt::black);
      p.drawRect(0, 0, 15, 15);
    }
    combo->addItem(QIcon(swatch), QString::fromLatin1(c.name));
  }
  combo->setCurrentIndex(-1);
}
}  // namespace

TExportDXF::TExportDXF(QWidget* owner) : QDialog(owner) {
  setObjectName("ExportDXF");
  setWindowTitle(QStringLiteral("DXF Export"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  SaveDialog1.title = QStringLiteral("Export DXF");

  // The release.
  QFrame* versionGroup = MakeGroup(this);
  lblExportVersion = MakeLabel(versionGroup, "lblExportVersion", "Export version");
  cmbVersions = Make<QComboBox>(versionGroup, "cmbVersions");
  auto* versionRow = new QHBoxLayout(versionGroup);
  versionRow->addWidget(lblExportVersion);
  versionRow->addWidget(cmbVersions, 1);

  // The output items.
  QFrame* itemGroup = MakeGroup(this);
  auto* items = new QGridLayout(itemGroup);
  items->setColumnStretch(1, 1);
  lblLayerName2 = MakeLabel(itemGroup, "lblLayerName2", "Layer name");
  lblOutput = MakeLabel(itemGroup, "lblOutput", "Output");
  items->addWidget(lblLayerName2, 0, 1);
  items->addWidget(lblOutput, 0, 2, Qt::AlignCenter);
  struct Item {
    const char* name;
    const char* caption;
    QLabel** label;
    QComboBox** layer;
    QCheckBox** output;
  };
  const Item itemRows[] = {
      {"Part", "Parts", &lblPart, &cmbPart, &chkPart},
      {"PartName", "Part name", &lblPartName, &cmbPartName, &chkPartName},
      {"PartDimension", "Part dimension", &lblPartDimension, &cmbPartDimension, &chkPartDimension},
      {"Offcut", "Offcuts", &lblOffcut, &cmbOffcut, &chkOffcut},
      {"OffcutDimension", "Offcut dimension", &lblOffcutDimension, &cmbOffcutDimension, &chkOffcutDimension},
      {"LayoutHeader", "Layout header", &lblLayoutHeader, &cmbLayoutHeader, &chkLayoutHeader},
  };
  int row = 1;
  for (const Item& item : itemRows) {
    const QString name = QString::fromLatin1(item.name);
    *item.label = Make<QLabel>(itemGroup, "lbl" + name);
    (*item.label)->setText(QString::fromUtf8(item.caption));
    *item.layer = Make<QComboBox>(itemGroup, "cmb" + name);
    *item.output = Make<QCheckBox>(itemGroup, "chk" + name);
    items->addWidget(*item.label, row, 0);
    items->addWidget(*item.layer, row, 1);
    items->addWidget(*item.output, row, 2, Qt::AlignCenter);
    ++row;
  }

  // The buttons between the items and the layers.
  spdCustomize = Make<QToolButton>(this, "spdCustomize");
  spdCustomize->setText(QStringLiteral("Customize layouts"));
  spdCustomize->setAutoRaise(true);
  spdCustomize->setFocusPolicy(Qt::NoFocus);
  btnExport = Make<QPushButton>(this, "btnExport");
  btnExport->setText(QStringLiteral("Export"));
  btnCancel = Make<QPushButton>(this, "btnCancel");
  btnCancel->setText(QStringLiteral("Cancel"));
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(spdCustomize);
  buttons->addStretch();
  buttons->addWidget(btnExport);
  buttons->addWidget(btnCancel);

  // The layers.
  QFrame* layerGroup = MakeGroup(this);
  auto* layers = new QGridLayout(layerGroup);
  layers->setColumnStretch(0, 1);
  layers->setColumnStretch(1, 1);
  lblLayername = MakeLabel(layerGroup, "lblLayername", "Layer name");
  lblColor = MakeLabel(layerGroup, "lblColor", "Color");
  layers->addWidget(lblLayername, 0, 0);
  layers->addWidget(lblColor, 0, 1);
  QLineEdit** names[] = {&txtLayer0, &txtLayer1, &txtLayer2, &txtLayer3, &txtLayer4, &txtLayer5};
  QComboBox** colours[] = {&cmbLayer0, &cmbLayer1, &cmbLayer2, &cmbLayer3, &cmbLayer4, &cmbLayer5};
  for (int n = 0; n < 6; ++n) {
    const QString suffix = QString::number(n);
    *names[n] = Make<QLineEdit>(layerGroup, "txtLayer" + suffix);
    (*names[n])->setText("txtLayer" + suffix);  // an edit's own name until the file fills it
    *colours[n] = Make<QComboBox>(layerGroup, "cmbLayer" + suffix);
    AddColours(*colours[n]);
    layers->addWidget(*names[n], n + 1, 0);
    layers->addWidget(*colours[n], n + 1, 1);
  }
  txtLayer0->setEnabled(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(versionGroup);
  layout->addWidget(itemGroup);
  layout->addLayout(buttons);
  layout->addWidget(layerGroup);
  layout->addStretch();
  resize(qMax(330, sizeHint().width()), sizeHint().height());

  MainForm->ApplyLanguage(7);
}

void TExportDXF::ApplyTexts(const QString* texts) {
  setWindowTitle(texts[318]);
  btnExport->setText(texts[319]);
  btnCancel->setText(texts[58]);
  lblExportVersion->setText(texts[329]);
  lblLayername->setText(texts[330]);
  lblLayerName2->setText(texts[330]);
  lblColor->setText(texts[321]);
  lblOutput->setText(texts[322]);
  lblPart->setText(texts[323]);
  lblPartDimension->setText(texts[325]);
  lblPartName->setText(texts[326]);
  lblOffcut->setText(texts[331]);
  lblOffcutDimension->setText(texts[327]);
  lblLayoutHeader->setText(texts[324]);
  spdCustomize->setText(texts[328]);
}
