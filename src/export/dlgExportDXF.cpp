/*
 * Lets the user choose the DXF version, the layer and output state of six kinds of item, and the
 * layer names and colours, then writes the cutting result as a drawing. The choices are kept in
 * lmoxdxf.xml: showing the dialog loads them into the controls, leaving a non-empty layer name
 * saves and reloads them, and exporting saves them once the drawing is written. For an export, a
 * DxfSettings from the controls and the version's templates and a DxfJob from the main form go to
 * the free function BuildDxfDocument, whose lines are written to DxfPath.
 */
#include "export/dlgExportDXF.h"
#include "platform/MakeWidget.h"

#include "app/GivenLength.h"
#include "app/LanguageFile.h"
#include "app/lmoxMain.h"
#include "export/lmoxdxfv1.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/FormatSettings.h"
#include "platform/StringGrid.h"
#include "platform/TextFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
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
// The path of the last drawing. LoadDxfSettings fills it from the settings file, btnExportClick
// replaces it, and SaveDxfSettings writes it back.
QString DxfPath;

namespace {
// Event handlers let no failure through: it is shown as the platform shows
// an error, and the dialog stays as the failure left it.
template <class F>
void Guarded(F handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    Application->ShowException(&e);
  }
}
QFrame* MakeGroup(QWidget* parent) {
  auto* frame = new QFrame(parent);
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setFrameShadow(QFrame::Raised);
  return frame;
}
// The layer colours, in the order of their DXF colour numbers 1 to 7.
void AddColours(QComboBox* combo) {
  // A colour's position is its meaning: loading and saving convert between list index and colour
  // number by one, so reordering this list would change the colours of stored settings.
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
      // The inner block ends the painter before the pixmap is made into an icon.
      QPainter p(&swatch);
      p.setPen(Qt::black);
      p.drawRect(0, 0, 15, 15);
    }
    combo->addItem(QIcon(swatch), QString::fromLatin1(c.name));
  }
  // Adding to an empty combo box selects the first item, so the selection is cleared until the
  // settings are loaded.
  combo->setCurrentIndex(-1);
}
}  // namespace

TExportDXF::TExportDXF(QWidget* owner) : QDialog(owner) {
  setObjectName("ExportDXF");
  setWindowTitle(QStringLiteral("DXF Export"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  SaveDialog1.title = QStringLiteral("Export DXF");
  SaveDialog1.defaultExt = QStringLiteral("dxf");
  SaveDialog1.filter = QStringLiteral("AutoCAD DXF (*.dxf)|*.dxf");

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
  // The double pointers let one loop create the controls and store them in the members; "Part"
  // yields lblPart, cmbPart and chkPart. ItemLayer and ItemOutput list the same controls in the
  // same order, which is also the order of the items in the settings file.
  const Item itemRows[] = {
      {"Part", "Parts", &lblPart, &cmbPart, &chkPart},
      {"PartName", "Part name", &lblPartName, &cmbPartName, &chkPartName},
      {"PartDimension", "Part dimension", &lblPartDimension, &cmbPartDimension, &chkPartDimension},
      {"Offcut", "Offcuts", &lblOffcut, &cmbOffcut, &chkOffcut},
      {"OffcutDimension", "Offcut dimension", &lblOffcutDimension, &cmbOffcutDimension, &chkOffcutDimension},
      {"LayoutHeader", "Layout header", &lblLayoutHeader, &cmbLayoutHeader, &chkLayoutHeader},
  };
  // Row 0 holds the headings.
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
  // Without focus of its own, a click on this button does not take the focus from a layer name and
  // so does not trigger LayerExit by itself.
  spdCustomize->setFocusPolicy(Qt::NoFocus);
  btnExport = Make<QPushButton>(this, "btnExport");
  btnExport->setText(QStringLiteral("Export"));
  btnCancel = Make<QPushButton>(this, "btnCancel");
  btnCancel->setText(QStringLiteral("Cancel"));
  // Enter in a layer name is no command to export.
  btnExport->setAutoDefault(false);
  btnCancel->setAutoDefault(false);
  connect(btnCancel, &QPushButton::clicked, this, [this] { Guarded([this] { btnCancelClick(); }); });
  connect(btnExport, &QPushButton::clicked, this, [this] { Guarded([this] { btnExportClick(); }); });
  connect(spdCustomize, &QToolButton::clicked, this, [this] { Guarded([this] { spdCustomizeClick(); }); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(spdCustomize);
  buttons->addStretch();
  buttons->addWidget(btnExport);
  buttons->addWidget(btnCancel);

  // The layers.
  layerGroup = MakeGroup(this);
  auto* layers = new QGridLayout(layerGroup);
  layers->setColumnStretch(0, 1);
  layers->setColumnStretch(1, 1);
  lblLayername = MakeLabel(layerGroup, "lblLayername", "Layer name");
  lblColor = MakeLabel(layerGroup, "lblColor", "Color");
  layers->addWidget(lblLayername, 0, 0);
  layers->addWidget(lblColor, 0, 1);
  // The members are still null here, so the loop works through their addresses; LayerEdit and
  // LayerColour return usable pointers only once it has run.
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
  // Layer 0 cannot be renamed: its edit is disabled, the event filter is left off it, and
  // CurrentDxfSettings gives its name as "0" whatever the edit shows.
  txtLayer0->setEnabled(false);
  for (int n = 1; n < 6; ++n)
    (*names[n])->installEventFilter(this);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(versionGroup);
  layout->addWidget(itemGroup);
  layout->addLayout(buttons);
  layout->addWidget(layerGroup);
  layout->addStretch();
  // This height still includes the layer group; FormActivate hides the group and shrinks the
  // dialog when it is shown.
  resize(qMax(330, sizeHint().width()), sizeHint().height());

  MainForm->ApplyLanguage(7);
}

// The array must reach at least index 331. Text 330 serves both layer name headings.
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

// --- Behaviour ---

namespace {
// One operation on the settings file: open it, and close it whatever happens,
// so the next operation reads the file afresh.
class SettingsCycle {
 public:
  // The document is closed before the name changes, so activation starts afresh. If activation
  // throws, the destructor does not run, and the closing at the start of the next cycle covers
  // that. Cycles on the same document must not be nested: the inner one would close it under the
  // outer one.
  SettingsCycle(TXMLDocument& document, const QString& fileName) : document(document) {
    document.SetActive(false);
    document.FileName = fileName;
    document.SetActive(true);
  }
  ~SettingsCycle() { document.SetActive(false); }
  SettingsCycle(const SettingsCycle&) = delete;
  SettingsCycle& operator=(const SettingsCycle&) = delete;

 private:
  TXMLDocument& document;
};

// A position outside the list selects nothing.
void Select(QComboBox* combo, int64_t position) {
  // The range is tested on the 64-bit value before narrowing. With seven colours, position 7 or -1
  // clears the selection.
  combo->setCurrentIndex(position >= 0 && position < combo->count() ? int(position) : -1);
}

// Appends an item without selecting it (a list that was empty would
// otherwise select its first item).
void AddUnselected(QComboBox* combo, const QString& text) {
  const int selected = combo->currentIndex();
  combo->addItem(text);
  combo->setCurrentIndex(selected);
}
}  // namespace

QString TExportDXF::SettingsFileName() const {
  return MainForm->ConfigDir + "/lmoxdxf.xml";
}

QLineEdit* TExportDXF::LayerEdit(int n) const {
  // The index is not checked: n must be 0 to 5.
  QLineEdit* const edits[] = {txtLayer0, txtLayer1, txtLayer2, txtLayer3, txtLayer4, txtLayer5};
  return edits[n];
}

QComboBox* TExportDXF::LayerColour(int n) const {
  QComboBox* const colours[] = {cmbLayer0, cmbLayer1, cmbLayer2, cmbLayer3, cmbLayer4, cmbLayer5};
  return colours[n];
}

QComboBox* TExportDXF::ItemLayer(int item) const {
  // The order is that of the items in the settings file, since loading and saving pair
  // ItemLayer(i) with Get_item(i). Changing it would attach stored layers to the wrong items.
  QComboBox* const layers[] = {cmbPart,   cmbPartName,        cmbPartDimension,
                               cmbOffcut, cmbOffcutDimension, cmbLayoutHeader};
  return layers[item];
}

QCheckBox* TExportDXF::ItemOutput(int item) const {
  QCheckBox* const outputs[] = {chkPart,   chkPartName,        chkPartDimension,
                                chkOffcut, chkOffcutDimension, chkLayoutHeader};
  return outputs[item];
}

// A show event reloads the settings, so choices that were not saved are dropped. Loading comes
// before the centring because FormActivate changes the height that the centring uses.
void TExportDXF::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Guarded([this] { FormActivate(); });
  // Centred on the main window, at the compact size.
  if (MainForm && MainForm->isVisible())
    move(MainForm->frameGeometry().center() - QPoint(width() / 2, height() / 2));
}

bool TExportDXF::eventFilter(QObject* watched, QEvent* event) {
  // Only a move of the focus to another control leaves an edit; the window
  // losing its activation does not.
  if (event->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (!changingView && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      for (int n = 1; n < DxfLayerCount; ++n)
        if (watched == LayerEdit(n))
          Guarded([this, n] { LayerExit(n); });
    }
  }
  // The event is passed on, so the edit still does its own handling of the lost focus.
  return QDialog::eventFilter(watched, event);
}

bool TExportDXF::LayersShown() const {
  // isHidden() tells whether the group itself was hidden; isVisible() would also be false while
  // the dialog is not on screen.
  return !layerGroup->isHidden();
}

void TExportDXF::SetLayersShown(bool shown) {
  // Hiding the layers takes the focus from a layer name, but the user has
  // not left it for another control.
  changingView = true;
  layerGroup->setVisible(shown);
  changingView = false;
  if (layout())
    layout()->activate();
  // The size hint leaves out a hidden group, so the height follows the layers while the width
  // stays as it is. The layout is activated first so that the hint is up to date.
  resize(width(), sizeHint().height());
}

void TExportDXF::FormActivate() {
  // Done before loading, so the dialog has its compact form even when the settings cannot be read.
  SetLayersShown(false);
  LoadDxfSettings();
}

void TExportDXF::spdCustomizeClick() {
  SetLayersShown(!LayersShown());
}

void TExportDXF::btnCancelClick() {
  // Choices already stored by leaving a layer name stay in the file; cancelling does not undo
  // them.
  reject();
}

// The controls are filled while the file is read, so a failure midway leaves the earlier ones with
// new values and the later ones as they were.
void TExportDXF::LoadDxfSettings() {
  SettingsCycle cycle(XMLDocument, SettingsFileName());
  const std::shared_ptr<IXMLlmox_dxf> root = Getlmox_dxf(XMLDocument);
  DxfPath = root->Get_filepath();
  const std::shared_ptr<IXMLlayers> layers = root->Get_layers();
  for (int n = 0; n < DxfLayerCount; ++n)
    LayerEdit(n)->setText(layers->Get_layer(n)->Get_name());
  // Colour numbers start at 1 and list indexes at 0: "1" selects Red, "7" White, and "0" nothing.
  // Widening before the subtraction keeps the lowest integer from overflowing.
  for (int n = 0; n < DxfLayerCount; ++n)
    Select(LayerColour(n), int64_t(StrToInt(layers->Get_layer(n)->Get_color())) - 1);
  const std::shared_ptr<IXMLitems> items = root->Get_items();
  // The layer lists are rebuilt from the names in the file, so a renamed layer shows up here after
  // a reload. An item refers to its layer by position and therefore keeps it through a rename.
  for (int i = 0; i < DxfItemCount; ++i) {
    QComboBox* combo = ItemLayer(i);
    combo->clear();
    for (int n = 0; n < DxfLayerCount; ++n)
      AddUnselected(combo, layers->Get_layer(n)->Get_name());
    const std::shared_ptr<IXMLitem> item = items->Get_item(i);
    Select(combo, StrToInt(item->Get_layer()));
    // Only the number 1 ticks the box; another number clears it.
    ItemOutput(i)->setChecked(StrToInt(item->Get_output()) == 1);
  }
  // The count is read anew on every round; a count beyond the releases ends
  // with the first one missing.
  const std::shared_ptr<IXMLversions> versions = root->Get_versions();
  cmbVersions->clear();
  for (int i = 0; i < StrToInt(versions->Get_count()); ++i)
    AddUnselected(cmbVersions, versions->Get_version(i)->Get_name());
  // Selected after the list is filled, since Select checks the position against the current count.
  Select(cmbVersions, StrToInt(versions->Get_active()));
}

// The file is opened again and only the values held by the controls and DxfPath are replaced, so
// the version names, their count and their templates go back as they were read.
void TExportDXF::SaveDxfSettings() {
  SettingsCycle cycle(XMLDocument, SettingsFileName());
  const std::shared_ptr<IXMLlmox_dxf> root = Getlmox_dxf(XMLDocument);
  root->Set_filepath(DxfPath);
  const std::shared_ptr<IXMLlayers> layers = root->Get_layers();
  for (int n = 0; n < DxfLayerCount; ++n)
    layers->Get_layer(n)->Set_name(LayerEdit(n)->text());
  // The reverse of the loading step: index 2 is stored as "3". No selection (-1) is stored as "0",
  // which loads as no selection again.
  for (int n = 0; n < DxfLayerCount; ++n)
    layers->Get_layer(n)->Set_color(QString::number(LayerColour(n)->currentIndex() + 1));
  const std::shared_ptr<IXMLitems> items = root->Get_items();
  for (int i = 0; i < DxfItemCount; ++i) {
    const std::shared_ptr<IXMLitem> item = items->Get_item(i);
    // Stored as the plain index, without the shift the colours have; "-1" stands for no layer and
    // loads as such.
    item->Set_layer(QString::number(ItemLayer(i)->currentIndex()));
    item->Set_output(ItemOutput(i)->isChecked() ? "1" : "0");
  }
  root->Get_versions()->Set_active(QString::number(cmbVersions->currentIndex()));
  // Must come before the function returns, because the cycle's destructor then closes the
  // document.
  XMLDocument.SaveToFile();
}

// Saving has to come first: loading would otherwise overwrite the name just typed with the old
// one. The reload then puts the new name into the items' layer lists.
void TExportDXF::StoreDxfSettings() {
  SaveDxfSettings();
  LoadDxfSettings();
}

// Replaces list with the template text h1, h2 or h3 of the version at this position, split into
// lines; another part number leaves list untouched. It opens a settings cycle of its own, so it
// must not be called while another is open.
void TExportDXF::LoadDxfTemplate(int position, int part, QStringList& list) {
  SettingsCycle cycle(XMLDocument, SettingsFileName());
  const std::shared_ptr<IXMLversions> versions = Getlmox_dxf(XMLDocument)->Get_versions();
  switch (part) {
    case 1:
      list = TextFile::SplitLines(versions->Get_version(position)->Get_h1());
      break;
    case 2:
      list = TextFile::SplitLines(versions->Get_version(position)->Get_h2());
      break;
    case 3:
      list = TextFile::SplitLines(versions->Get_version(position)->Get_h3());
      break;
    default:
      break;
  }
}

// An emptied name gets its default, "Layer3" for n = 3, and is not saved at this point; it reaches
// the file with the next save. A name with text is saved together with all the other choices.
void TExportDXF::LayerExit(int n) {
  QLineEdit* edit = LayerEdit(n);
  if (edit->text().isEmpty())
    edit->setText(QStringLiteral("Layer%1").arg(n));
  else
    StoreDxfSettings();
}

void TExportDXF::txtLayer1Exit() {
  LayerExit(1);
}
void TExportDXF::txtLayer2Exit() {
  LayerExit(2);
}
void TExportDXF::txtLayer3Exit() {
  LayerExit(3);
}
void TExportDXF::txtLayer4Exit() {
  LayerExit(4);
}
void TExportDXF::txtLayer5Exit() {
  LayerExit(5);
}

void TExportDXF::btnExportClick() {
  // The first drawing goes where the projects are.
  SaveDialog1.initialDir =
      DxfPath.isEmpty() ? MainForm->ProjectStartDir() : QFileInfo(DxfPath).absolutePath();
  QString fileName;
  // Cancelling the file dialog leaves DxfPath and the settings as they were and keeps this dialog
  // open.
  if (!Dialogs::SaveFile(SaveDialog1, fileName))
    return;
  // Set before the build, because BuildDxfDocument writes to this path, and SaveDxfSettings then
  // keeps it so that the next export starts in the same folder. If the build throws, the settings
  // are not saved and the dialog stays open.
  DxfPath = fileName;
  BuildDxfDocument();
  // The drawing is written: settings that cannot be kept are reported as
  // such, not as a failed export that would be made again.
  try {
    SaveDxfSettings();
  } catch (const std::exception& e) {
    // The program's own exceptions carry their text as a QString; for others the local 8-bit text
    // of what() is converted.
    const auto* failure = dynamic_cast<const Exception*>(&e);
    Dialogs::MessageDlg(
        LanguageText(513,
                     QStringLiteral("The drawing %1 was written, but the export settings could not be kept."))
                .arg(fileName) +
            QStringLiteral("\n") + (failure ? failure->Message : QString::fromLocal8Bit(e.what())),
        Dialogs::Kind::Warning, Dialogs::mbOK);
  }
  // Reached even when the settings could not be kept, since the drawing exists by then.
  accept();
}

// Names, colours and output states come from the controls as they stand, saved or not; the three
// templates are read from the settings file.
DxfSettings TExportDXF::CurrentDxfSettings() {
  DxfSettings settings;
  const int position = cmbVersions->currentIndex();
  settings.Version = cmbVersions->currentText();
  LoadDxfTemplate(position, 1, settings.H1);
  LoadDxfTemplate(position, 2, settings.H2);
  LoadDxfTemplate(position, 3, settings.H3);
  for (int n = 0; n < DxfLayerCount; ++n) {
    settings.Layers[n].Name = n == 0 ? QStringLiteral("0") : LayerEdit(n)->text();
    settings.Layers[n].Colour = LayerColour(n)->currentIndex() + 1;
  }
  for (int i = 0; i < DxfItemCount; ++i) {
    // The layer is passed on by name here, not by position. It matches an entry in Layers because
    // leaving a renamed layer reloads these lists.
    settings.Items[i].Layer = ItemLayer(i)->currentText();
    settings.Items[i].Output = ItemOutput(i)->isChecked();
  }
  return settings;
}

DxfJob TExportDXF::CurrentDxfJob() {
  const TMainForm& m = *MainForm;
  DxfJob job;
  // Limits a count to its array, so the copies below stay within bounds: a negative count copies
  // nothing, and one above the capacity copies the whole array.
  const auto count = [](int32_t n, int capacity) { return size_t(std::clamp<int32_t>(n, 0, capacity)); };
  job.LayoutGroups.assign(m.LayoutGroups, m.LayoutGroups + count(m.LayoutGroupCount, MaxLayoutGroups));
  job.PlacedParts.assign(m.PlacedParts, m.PlacedParts + count(m.PlacedPartCount, MaxPlacedParts));
  job.Offcuts.assign(m.Offcuts, m.Offcuts + count(m.OffcutCount, MaxOffcuts));
  // A sheet whose row has left the list since the calculation has no
  // description.
  job.UsedSheets = m.ResultSheets();
  // Several sheets can come from one stock row, and its description is read once. A SheetRow below
  // 1 has no row to read.
  for (const UsedSheetRecord& sheet : job.UsedSheets)
    if (sheet.SheetRow >= 1 && !job.SheetDescriptions.count(sheet.SheetRow))
      job.SheetDescriptions[sheet.SheetRow] = m.TableList->Cells(4, sheet.SheetRow);
  for (const PlacedPartRecord& part : job.PlacedParts) {
    // PartId is also the part's row in PartList. Three placed parts with id 2 need one entry,
    // PartRows[2], so later ones are skipped, as are ids below 1.
    if (part.PartId < 1 || job.PartRows.count(part.PartId))
      continue;
    DxfPartRow& row = job.PartRows[part.PartId];
    // Lengths as texts that read back to the exact lengths the cells keep:
    // the shown text of a fractional unit is rounded to a sixteenth.
    row.Length = CellFileText(m.PartList, 1, part.PartId, m.DimStyle);
    row.Width = CellFileText(m.PartList, 2, part.PartId, m.DimStyle);
    row.Initials = m.PartList->Cells(4, part.PartId);
    // Edge e takes its thickness from column 10 + e and its extra text from column 14 + e, so edge
    // 3 reads columns 13 and 17.
    for (int e = 0; e < 4; ++e) {
      row.Thickness[e] = CellFileText(m.PartList, 10 + e, part.PartId, m.DimStyle);
      row.Extra[e] = m.PartList->Cells(14 + e, part.PartId);
    }
  }
  job.DimStyle = m.DimStyle;
  job.AreaStyle = m.AreaStyle;
  job.BladeWith = m.BladeWith;
  return job;
}

void TExportDXF::BuildDxfDocument() {
  const DxfSettings settings = CurrentDxfSettings();
  // The leading :: is needed: inside the class the plain name finds this method, not the free
  // function. All lines are built before the target is touched, so a failure while building leaves
  // an existing drawing alone.
  const QStringList lines = ::BuildDxfDocument(CurrentDxfJob(), settings);
  // Written beside the target and then put in its place: a failed write
  // leaves the previous file.
  TextFile::WriteAnsiLines(DxfPath, lines);
}
