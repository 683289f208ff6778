// The language texts of the windows: every caption of the main form and of
// the dialogs comes from its text number, in each shipped language.
#include "app/LanguageFile.h"
#include "app/lmoxMain.h"
#include "platform/Application.h"
#include "platform/Exception.h"
#include "platform/PaintBox.h"
#include "platform/Shell.h"
#include "platform/StringGrid.h"
#include "settings/dlgSettings.h"
#include "support/UiFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

#include <limits>
#include <map>
#include <ostream>

// Readable failure messages.
static void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace {

enum class Prop { Caption, Hint, Header, Title, Item };

// One write of a window's table: form, component (empty: the window's own
// caption), what is written, and the text number (with ":" appended where
// the caption is a field name).
struct Entry {
  const char* form;
  const char* component;
  Prop prop;
  int column;  // Header: the column; Item: the item
  int text;
  bool colon = false;
};

constexpr Prop C = Prop::Caption;
constexpr Prop H = Prop::Hint;

const Entry Entries[] = {
    // Main form: menus.
    {"MainForm", "File1", C, 0, 74},
    {"MainForm", "Pocninovo1", C, 0, 77},
    {"MainForm", "Ucitaj1", C, 0, 79},
    {"MainForm", "Dodaj1", C, 0, 81},
    {"MainForm", "Sacuvaj1", C, 0, 83},
    {"MainForm", "SacuvajKao1", C, 0, 85},
    {"MainForm", "Export1", C, 0, 284},
    {"MainForm", "toXML", C, 0, 286},
    {"MainForm", "toDXF", C, 0, 317},
    {"MainForm", "Import1", C, 0, 268},
    {"MainForm", "fromExcel", C, 0, 285},
    {"MainForm", "fromXML", C, 0, 286},
    {"MainForm", "Detalji1", C, 0, 262},
    {"MainForm", "Print1", C, 0, 88},
    {"MainForm", "PrinterSetup1", C, 0, 90},
    {"MainForm", "Printlabels1", C, 0, 384},
    {"MainForm", "Labelsetup1", C, 0, 540},
    {"MainForm", "Exit1", C, 0, 87},
    {"MainForm", "Options1", C, 0, 75},
    {"MainForm", "Settings1", C, 0, 91},
    {"MainForm", "Kantiranje1", C, 0, 188},
    {"MainForm", "Help1", C, 0, 76},
    {"MainForm", "Ref1", C, 0, 92},
    {"MainForm", "Homepage1", C, 0, 93},
    {"MainForm", "Deleterow1", C, 0, 291},
    {"MainForm", "Deleterow2", C, 0, 291},
    // Main form: tool bar and file dialogs.
    {"MainForm", "ToolButton1", H, 0, 78},
    {"MainForm", "ToolButton2", H, 0, 80},
    {"MainForm", "ToolButton7", H, 0, 82},
    {"MainForm", "ToolButton4", H, 0, 84},
    {"MainForm", "ToolButton5", H, 0, 86},
    {"MainForm", "ToolButton13", H, 0, 263},
    {"MainForm", "ToolButton8", H, 0, 89},
    {"MainForm", "ToolButton10", H, 0, 245},
    {"MainForm", "SpeedButton1", H, 0, 246},
    {"MainForm", "OpenDialog1", Prop::Title, 0, 167},
    {"MainForm", "SaveDialog1", Prop::Title, 0, 168},
    // Main form: pages.
    {"MainForm", "TabMain", C, 0, 97},
    {"MainForm", "TabManualCalc", C, 0, 98},
    {"MainForm", "pag3", C, 0, 99},
    {"MainForm", "pag4", C, 0, 100},
    {"MainForm", "Arhiva", C, 0, 101},
    // Main form: sheet list.
    {"MainForm", "Label15", C, 0, 130},
    {"MainForm", "Label2", C, 0, 121},
    {"MainForm", "Label6", C, 0, 123},
    {"MainForm", "Label3", C, 0, 122},
    {"MainForm", "Label1", C, 0, 120},
    {"MainForm", "TableList", Prop::Header, 1, 102},
    {"MainForm", "TableList", Prop::Header, 2, 103},
    {"MainForm", "TableList", Prop::Header, 3, 104},
    {"MainForm", "TableList", Prop::Header, 4, 105},
    {"MainForm", "BitBtn3", H, 0, 174},
    {"MainForm", "BitBtn1", H, 0, 176},
    // Main form: part list.
    {"MainForm", "Label21", C, 0, 131},
    {"MainForm", "Label11", C, 0, 125},
    {"MainForm", "Label52", C, 0, 127},
    {"MainForm", "Label12", C, 0, 129},
    {"MainForm", "Label10", C, 0, 124},
    {"MainForm", "Label48", C, 0, 126},
    {"MainForm", "Label53", C, 0, 128},
    {"MainForm", "Label42", C, 0, 223},
    {"MainForm", "PartList", Prop::Header, 1, 106},
    {"MainForm", "PartList", Prop::Header, 2, 107},
    {"MainForm", "PartList", Prop::Header, 3, 108},
    {"MainForm", "PartList", Prop::Header, 4, 109},
    {"MainForm", "PartList", Prop::Header, 5, 110},
    {"MainForm", "PartList", Prop::Header, 6, 184},
    {"MainForm", "PartList", Prop::Header, 7, 185},
    {"MainForm", "PartList", Prop::Header, 8, 186},
    {"MainForm", "PartList", Prop::Header, 9, 187},
    {"MainForm", "BClearPartsList", H, 0, 175},
    {"MainForm", "BtnPrintPartsList", H, 0, 177},
    {"MainForm", "BitBtn16", H, 0, 179},
    // Main form: calculation and statistics.
    {"MainForm", "BStartAutoCalculation", C, 0, 132},
    {"MainForm", "BtGototManualCalculation", C, 0, 133},
    {"MainForm", "BAddSurplus", C, 0, 134},
    {"MainForm", "TableMinus", C, 0, 135},
    {"MainForm", "Label23", C, 0, 50},
    {"MainForm", "Label24", C, 0, 51},
    {"MainForm", "Label25", C, 0, 52},
    {"MainForm", "Label26", C, 0, 53},
    {"MainForm", "Label27", C, 0, 54},
    {"MainForm", "Label28", C, 0, 55},
    {"MainForm", "Label40", C, 0, 56},
    {"MainForm", "Label54", C, 0, 57},
    // Main form: manual calculation page.
    {"MainForm", "Label36", C, 0, 59},
    {"MainForm", "Label43", C, 0, 60},
    {"MainForm", "Label19", C, 0, 61},
    {"MainForm", "Label20", C, 0, 62},
    {"MainForm", "BtMnCalcStart", C, 0, 63},
    {"MainForm", "BtMnCalcStop", C, 0, 64},
    {"MainForm", "BtMnCalcAccept", C, 0, 65},
    {"MainForm", "Prekini", C, 0, 58},
    {"MainForm", "Label35", C, 0, 66},
    {"MainForm", "Label66", C, 0, 71},
    {"MainForm", "Label67", C, 0, 72},
    {"MainForm", "Label68", C, 0, 73},
    // Main form: preview, reports and archive pages.
    {"MainForm", "BitBtn8", C, 0, 68},
    {"MainForm", "Panel4", C, 0, 155},
    {"MainForm", "Panel5", C, 0, 156},
    {"MainForm", "Label69", C, 0, 148},
    {"MainForm", "Label70", C, 0, 149},
    {"MainForm", "BitBtn18", C, 0, 150},
    {"MainForm", "Label62", C, 0, 151},
    {"MainForm", "Label63", C, 0, 152},
    {"MainForm", "Label64", C, 0, 153},
    {"MainForm", "Label65", C, 0, 154},

    // Settings.
    {"FSettings", "", C, 0, 91},
    {"FSettings", "TabSheet1", C, 0, 249},
    {"FSettings", "TabSheet2", C, 0, 250},
    {"FSettings", "TabSheet3", C, 0, 251},
    {"FSettings", "TabSheet4", C, 0, 252},
    {"FSettings", "Button1", C, 0, 247},
    {"FSettings", "MeasurementRadioGroup", C, 0, 164},
    {"FSettings", "MeasurementRadioGroup", Prop::Item, 0, 297},
    {"FSettings", "MeasurementRadioGroup", Prop::Item, 1, 298},
    {"FSettings", "MeasurementRadioGroup", Prop::Item, 2, 299},
    {"FSettings", "MeasurementRadioGroup", Prop::Item, 3, 300},
    {"FSettings", "MeasurementRadioGroup", Prop::Item, 4, 301},
    {"FSettings", "MeasurementRadioGroup", Prop::Item, 5, 302},
    {"FSettings", "areastyle_combo", Prop::Item, 0, 306},
    {"FSettings", "areastyle_combo", Prop::Item, 1, 307},
    {"FSettings", "areastyle_combo", Prop::Item, 2, 308},
    {"FSettings", "areastyle_combo", Prop::Item, 3, 309},
    {"FSettings", "areastyle_combo", Prop::Item, 4, 310},
    {"FSettings", "areastyle_combo", Prop::Item, 5, 311},
    {"FSettings", "GroupBox6", C, 0, 145},
    {"FSettings", "GroupBox7", C, 0, 224},
    {"FSettings", "GroupBox5", C, 0, 195},
    {"FSettings", "Label10", C, 0, 106},
    {"FSettings", "Label12", C, 0, 107},
    {"FSettings", "GroupBox10", C, 0, 136},
    {"FSettings", "areastyle", C, 0, 303},
    {"FSettings", "GroupBox4", C, 0, 267},
    {"FSettings", "CheckBox1", C, 0, 271},
    {"FSettings", "Label2", C, 0, 165},
    {"FSettings", "Label3", C, 0, 166},
    {"FSettings", "zvuk", C, 0, 146},
    {"FSettings", "chk_manual_duplicate", C, 0, 313},
    {"FSettings", "kantiranje", C, 0, 144},
    {"FSettings", "GroupBox9", C, 0, 142},
    {"FSettings", "Label61", C, 0, 143},
    {"FSettings", "GroupBox11", C, 0, 225},
    {"FSettings", "GroupBox12", C, 0, 226},
    {"FSettings", "Label1", C, 0, 227},
    {"FSettings", "Label18", C, 0, 227},
    {"FSettings", "Label11", C, 0, 228},
    {"FSettings", "Label19", C, 0, 228},
    {"FSettings", "Label14", C, 0, 229},
    {"FSettings", "Label21", C, 0, 229},
    {"FSettings", "Label16", C, 0, 230},
    {"FSettings", "Label20", C, 0, 230},
    {"FSettings", "Label15", C, 0, 231},
    {"FSettings", "Label22", C, 0, 231},
    {"FSettings", "Label17", C, 0, 232},
    {"FSettings", "Label23", C, 0, 232},
    {"FSettings", "GroupBox1", C, 0, 197},
    {"FSettings", "LoadReport", C, 0, 198},
    {"FSettings", "LoadSema", C, 0, 199},
    {"FSettings", "CheckBox2", C, 0, 212},
    {"FSettings", "CheckBox3", C, 0, 240},
    {"FSettings", "RadioGroup1", C, 0, 218},
    {"FSettings", "RadioGroup1", Prop::Item, 0, 214},
    {"FSettings", "GroupBox2", C, 0, 222},
    {"FSettings", "GroupBox8", C, 0, 137},
    {"FSettings", "Label50", C, 0, 138},
    {"FSettings", "Label42", C, 0, 139},
    {"FSettings", "GroupBox3", C, 0, 200},
    {"FSettings", "Label6", C, 0, 201},
    {"FSettings", "Label7", C, 0, 202},
    {"FSettings", "Label8", C, 0, 203},
    {"FSettings", "Label13", C, 0, 204},
    {"FSettings", "Button2", C, 0, 67},
    {"FSettings", "chk_print_duplicate", C, 0, 312},

    // Edge-band types.
    {"Bands", "", C, 0, 304},
    {"Bands", "StringGrid1", Prop::Header, 0, 190},
    {"Bands", "StringGrid1", Prop::Header, 1, 191},
    {"Bands", "StringGrid1", Prop::Header, 2, 192},
    {"Bands", "StringGrid1", Prop::Header, 3, 193},
    {"Bands", "StringGrid1", Prop::Header, 4, 194},
    {"Bands", "Deleterow1", C, 0, 291},
    {"Bands", "Newbandtype1", C, 0, 292},

    // Excel import.
    {"ImportExcel", "", C, 0, 219},
    {"ImportExcel", "Label13", C, 0, 208},
    {"ImportExcel", "Label3", C, 0, 209},
    {"ImportExcel", "Label12", C, 0, 210},
    {"ImportExcel", "Label1", C, 0, 210},
    {"ImportExcel", "Label14", C, 0, 211},
    {"ImportExcel", "Label2", C, 0, 211},
    {"ImportExcel", "LinkToActiveTableWorksheet", C, 0, 215},
    {"ImportExcel", "LinkToActiveElementWorksheet", C, 0, 215},
    {"ImportExcel", "btnPreviewTableItems", C, 0, 216},
    {"ImportExcel", "btnPreviewElementItems", C, 0, 216},
    {"ImportExcel", "ImportTableData", C, 0, 217},
    {"ImportExcel", "ImportElementData", C, 0, 217},
    {"ImportExcel", "ButtonDone", C, 0, 220},
    {"ImportExcel", "Label4", C, 0, 102},
    {"ImportExcel", "Label5", C, 0, 103},
    {"ImportExcel", "Label6", C, 0, 104},
    {"ImportExcel", "Label7", C, 0, 105},
    {"ImportExcel", "Label8", C, 0, 106},
    {"ImportExcel", "Label9", C, 0, 107},
    {"ImportExcel", "Label10", C, 0, 108},
    {"ImportExcel", "Label11", C, 0, 109},

    // Project details.
    {"PrProp", "", C, 0, 253},
    {"PrProp", "lbl_title", C, 0, 254, true},
    {"PrProp", "lbl_author", C, 0, 255, true},
    {"PrProp", "lbl_client", C, 0, 256},
    {"PrProp", "cl1", C, 0, 257, true},
    {"PrProp", "cl2", C, 0, 258, true},
    {"PrProp", "cl3", C, 0, 259, true},
    {"PrProp", "cl4", C, 0, 260, true},
    {"PrProp", "cl5", C, 0, 261, true},
    {"PrProp", "Summary", C, 0, 269},
    {"PrProp", "Button1", C, 0, 247},

    // DXF export.
    {"ExportDXF", "", C, 0, 318},
    {"ExportDXF", "btnExport", C, 0, 319},
    {"ExportDXF", "btnCancel", C, 0, 58},
    {"ExportDXF", "lblExportVersion", C, 0, 329},
    {"ExportDXF", "lblLayername", C, 0, 330},
    {"ExportDXF", "lblLayerName2", C, 0, 330},
    {"ExportDXF", "lblColor", C, 0, 321},
    {"ExportDXF", "lblOutput", C, 0, 322},
    {"ExportDXF", "lblPart", C, 0, 323},
    {"ExportDXF", "lblPartDimension", C, 0, 325},
    {"ExportDXF", "lblPartName", C, 0, 326},
    {"ExportDXF", "lblOffcut", C, 0, 331},
    {"ExportDXF", "lblOffcutDimension", C, 0, 327},
    {"ExportDXF", "lblLayoutHeader", C, 0, 324},
    {"ExportDXF", "spdCustomize", C, 0, 328},

    // Print options.
    {"PrnEx", "RadioGroup1", C, 0, 69},
    {"PrnEx", "chk_print_cover", C, 0, 265},
    {"PrnEx", "GroupBox1", C, 0, 315},
    {"PrnEx", "chk_print_report", C, 0, 316},

    // Label style editor.
    {"cstLabel", "", C, 0, 348},
    {"cstLabel", "grpLabelSize", C, 0, 332},
    {"cstLabel", "lblSizeWidth", C, 0, 333},
    {"cstLabel", "lblSizeLength", C, 0, 334},
    {"cstLabel", "lblSizeLengthUnit", C, 0, 343},
    {"cstLabel", "grpMargins", C, 0, 335},
    {"cstLabel", "lblMarginLeft", C, 0, 336},
    {"cstLabel", "lblMarginRight", C, 0, 337},
    {"cstLabel", "lblMarginTop", C, 0, 338},
    {"cstLabel", "lblMarginBottom", C, 0, 339},
    {"cstLabel", "lblMarginRightUnit", C, 0, 343},
    {"cstLabel", "lblMarginTopUnit", C, 0, 343},
    {"cstLabel", "lblMarginBottomUnit", C, 0, 343},
    {"cstLabel", "grpGutters", C, 0, 340},
    {"cstLabel", "lblGutterHorizontal", C, 0, 341},
    {"cstLabel", "lblGutterVertical", C, 0, 342},
    {"cstLabel", "lblGutterVerticalUnit", C, 0, 343},
    {"cstLabel", "grpLabelStyle", C, 0, 344},
    {"cstLabel", "grpLayout", C, 0, 345},
    {"cstLabel", "lblLayoutRows", C, 0, 346},
    {"cstLabel", "lblLayoutColumns", C, 0, 347},

    // Label content.
    {"frmLabelItemSetup", "", C, 0, 349},
    {"frmLabelItemSetup", "lblOutput", C, 0, 350},
    {"frmLabelItemSetup", "lblLeadingText", C, 0, 351},
    {"frmLabelItemSetup", "lblBold", C, 0, 352},
    {"frmLabelItemSetup", "lblFontSize", C, 0, 353},
    {"frmLabelItemSetup", "lblSize", C, 0, 354},
    {"frmLabelItemSetup", "lblName", C, 0, 355},
    {"frmLabelItemSetup", "lblCompany", C, 0, 356},
    {"frmLabelItemSetup", "lblProject", C, 0, 357},
    {"frmLabelItemSetup", "lblAuthor", C, 0, 358},
    {"frmLabelItemSetup", "lblClient", C, 0, 359},
    {"frmLabelItemSetup", "lblAddress", C, 0, 360},
    {"frmLabelItemSetup", "lblPhone", C, 0, 361},
    {"frmLabelItemSetup", "lblNote", C, 0, 362},
    {"frmLabelItemSetup", "lblDate", C, 0, 363},
    {"frmLabelItemSetup", "lblBorder", C, 0, 371},
    {"frmLabelItemSetup", "btnOK", C, 0, 364},
    {"frmLabelItemSetup", "btnCancel", C, 0, 365},

    // Label printing.
    {"frmLabelPrint", "", C, 0, 366},
    {"frmLabelPrint", "lblPart", C, 0, 367},
    {"frmLabelPrint", "lblUsedTable", C, 0, 368},
    {"frmLabelPrint", "lblOffcut", C, 0, 369},
    {"frmLabelPrint", "lblOutput", C, 0, 370},
    {"frmLabelPrint", "btnPartSettings", C, 0, 372},
    {"frmLabelPrint", "btnUsedTableSettings", C, 0, 373},
    {"frmLabelPrint", "btnOffcutSettings", C, 0, 374},
    {"frmLabelPrint", "lblLabelStyle", C, 0, 375},
    {"frmLabelPrint", "btnCustomizeLabel", C, 0, 376},
    {"frmLabelPrint", "btnPrint", C, 0, 377},
    {"frmLabelPrint", "btnOK", C, 0, 378},
    {"frmLabelPrint", "btnCancel", C, 0, 379},

    // New label style.
    {"LabelNew", "", C, 0, 380},
    {"LabelNew", "lblNewLabelName", C, 0, 381},
    {"LabelNew", "btnOK", C, 0, 382},
    {"LabelNew", "btnCancel", C, 0, 383},
};

// The code of each window and the form it writes.
const std::pair<int, const char*> Codes[] = {
    {1, "MainForm"},           {2, "FSettings"},      {5, "ImportExcel"}, {6, "PrProp"},
    {7, "ExportDXF"},          {8, "PrnEx"},          {9, "Bands"},       {10, "cstLabel"},
    {11, "frmLabelItemSetup"}, {12, "frmLabelPrint"}, {13, "LabelNew"},
};

QWidget* Form(const QString& name) {
  for (QWidget* form : Application->Forms())
    if (form->objectName() == name)
      return form;
  return nullptr;
}

// The caption of a page is the text of its tab.
QTabWidget* TabsOf(QWidget* page) {
  auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
  return stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

QString CaptionOf(QObject* o) {
  if (auto* a = qobject_cast<QAction*>(o))
    return a->text();
  if (auto* m = qobject_cast<QMenu*>(o))
    return m->title();
  if (auto* g = qobject_cast<QGroupBox*>(o))
    return g->title();
  if (auto* l = qobject_cast<QLabel*>(o))
    return l->text();
  if (auto* b = qobject_cast<QAbstractButton*>(o))
    return b->text();
  if (auto* w = qobject_cast<QWidget*>(o))
    if (QTabWidget* tabs = TabsOf(w))
      return tabs->tabText(tabs->indexOf(w));
  ADD_FAILURE() << "no caption on " << o->objectName().toStdString();
  return {};
}

std::string Where(const Entry& e) {
  std::string where =
      std::string(e.form) + "." + (*e.component ? e.component : "(form)") + " text " + std::to_string(e.text);
  if (e.prop == Prop::Header)
    where += " column " + std::to_string(e.column);
  if (e.prop == Prop::Item)
    where += " item " + std::to_string(e.column);
  return where;
}

// What the entry shows now, or why it cannot be read.
QString Shown(const Entry& e, QString& problem) {
  QWidget* form = Form(e.form);
  if (!form) {
    problem = "no form";
    return {};
  }
  const QString component = QString::fromLatin1(e.component);
  if (component.isEmpty())
    return form->windowTitle();
  if (e.prop == Prop::Title) {
    auto* f = qobject_cast<TMainForm*>(form);
    return component == "OpenDialog1" ? f->OpenDialog1.title : f->SaveDialog1.title;
  }
  const QList<QObject*> found = form->findChildren<QObject*>(component);
  if (found.size() != 1) {
    problem = QString("%1 components of that name").arg(found.size());
    return {};
  }
  QObject* o = found.front();
  switch (e.prop) {
    case Prop::Caption:
      return CaptionOf(o);
    case Prop::Hint:
      return qobject_cast<QWidget*>(o)->toolTip();
    case Prop::Header:
      return qobject_cast<TStringGrid*>(o)->Cells(e.column, 0);
    case Prop::Item:
      // Items are replaced in place: the list keeps its length.
      if (auto* group = qobject_cast<TSettingsRadioGroup*>(o)) {
        EXPECT_EQ(group->ItemCount(), e.component == QStringLiteral("RadioGroup1") ? 1 : 6) << Where(e);
        return group->ItemText(e.column);
      }
      if (auto* combo = qobject_cast<QComboBox*>(o)) {
        EXPECT_EQ(combo->count(), 6) << Where(e);
        return combo->itemText(e.column);
      }
      problem = "no item list";
      break;
    case Prop::Title:
      break;
  }
  return {};
}

// Everything a language could have written, over all forms, for telling
// whether a call changed anything.
std::map<QString, QString> Snapshot() {
  std::map<QString, QString> s;
  for (QWidget* form : Application->Forms()) {
    const QString f = form->objectName() + "/";
    s[f + "title"] = form->windowTitle();
    for (QObject* o : form->findChildren<QObject*>()) {
      const QString k = f + o->objectName() + "@" + QString::number(quintptr(o), 16) + "/";
      if (auto* a = qobject_cast<QAction*>(o)) {
        s[k + "text"] = a->text();
        s[k + "tip"] = a->toolTip();
      }
      if (auto* m = qobject_cast<QMenu*>(o))
        s[k + "title"] = m->title();
      if (auto* g = qobject_cast<QGroupBox*>(o))
        s[k + "title"] = g->title();
      if (auto* l = qobject_cast<QLabel*>(o))
        s[k + "text"] = l->text();
      if (auto* b = qobject_cast<QAbstractButton*>(o))
        s[k + "text"] = b->text();
      if (auto* e = qobject_cast<QLineEdit*>(o))
        s[k + "text"] = e->text();
      if (auto* c = qobject_cast<QComboBox*>(o))
        for (int i = 0; i < c->count(); ++i)
          s[k + "item" + QString::number(i)] = c->itemText(i);
      // A page's caption is its tab's text, kept under the page's name.
      if (auto* t = qobject_cast<QTabWidget*>(o))
        for (int i = 0; i < t->count(); ++i)
          s[f + t->widget(i)->objectName() + "@tab/caption"] = t->tabText(i);
      if (auto* g = qobject_cast<TStringGrid*>(o))
        for (int c = 0; c < g->ColCount(); ++c)
          s[k + "header" + QString::number(c)] = g->Cells(c, 0);
      if (auto* w = qobject_cast<QWidget*>(o)) {
        s[k + "tip"] = w->toolTip();
        s[k + "font"] = w->font().family();
      }
    }
  }
  s["MainForm/OpenDialog1@/title"] = MainForm->OpenDialog1.title;
  s["MainForm/SaveDialog1@/title"] = MainForm->SaveDialog1.title;
  s["MainForm/PrinterFontName@/font"] = MainForm->PrinterFontName;
  return s;
}

// Keys whose values differ between two snapshots.
QStringList Differences(const std::map<QString, QString>& a, const std::map<QString, QString>& b) {
  QStringList keys;
  for (const auto& [key, value] : b) {
    auto it = a.find(key);
    if (it == a.end() || it->second != value)
      keys << key;
  }
  return keys;
}

void ApplyEveryCode() {
  for (int code = 1; code <= 13; ++code)
    MainForm->ApplyLanguage(code);
}

// What a language file itself sets, apart from whatever the table held.
void ReadFileTexts(const QString& programDir, const QString& language, QString (&texts)[LanguageTextCount]) {
  ASSERT_TRUE(ReadLanguageFile(LanguageFilePath(programDir, language), texts).Complete);
}

// Every entry shows the file's text, and the file sets every one of them.
void ExpectCaptionsOf(const QString (&fileTexts)[LanguageTextCount]) {
  for (const Entry& e : Entries) {
    const QString& text = fileTexts[e.text];
    EXPECT_FALSE(text.isEmpty()) << Where(e) << ": the file does not set it";
    QString problem;
    const QString shown = Shown(e, problem);
    EXPECT_TRUE(problem.isEmpty()) << Where(e) << ": " << problem.toStdString();
    EXPECT_EQ(shown, e.colon ? text + ":" : text) << Where(e);
  }
  // Font faces; an empty one would have left the old face.
  if (!fileTexts[113].isEmpty()) {
    EXPECT_EQ(MainForm->PrinterFontName, fileTexts[113]);
  }
  if (!fileTexts[114].isEmpty()) {
    EXPECT_EQ(MainForm->Image5->font().family(), fileTexts[114]);
  }
}

class LanguageTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    StartProgram();
    ASSERT_NE(MainForm, nullptr);
  }
  void ClearTexts() {
    for (QString& t : MainForm->LanguageTexts)
      t.clear();
  }
};

class ShippedLanguageTest : public UiFixture, public ::testing::WithParamInterface<const char*> {};

// The settings name the language; the main form applies it while it is
// built and every dialog from its own constructor.
TEST_P(ShippedLanguageTest, EveryWindowStartsInTheLanguageOfTheSettings) {
  const QString language = QString::fromLatin1(GetParam());
  WriteFile("Config/lmox_settings.ini", "[General]\r\nLanguage=" + language.toLatin1() + "\r\n");
  StartProgram();
  ASSERT_NE(MainForm, nullptr);
  EXPECT_EQ(MainForm->Language, language);
  EXPECT_TRUE(TakeMessages().isEmpty());
  QString fileTexts[LanguageTextCount];
  ReadFileTexts(ProgramDir(), language, fileTexts);
  ExpectCaptionsOf(fileTexts);
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShippedLanguageTest, ::testing::Values("English", "Espanol"));

TEST_F(LanguageTest, AChangeOfLanguageRewritesEveryWindow) {
  MainForm->LoadLanguageFile("English");
  ApplyEveryCode();
  MainForm->LoadLanguageFile("Espanol");
  EXPECT_TRUE(TakeMessages().isEmpty());
  ApplyEveryCode();
  QString fileTexts[LanguageTextCount];
  ReadFileTexts(ProgramDir(), "Espanol", fileTexts);
  ExpectCaptionsOf(fileTexts);
}

// A tool button copies its menu item's tool tip whenever the item changes
// (enabled, text...); its own hint must survive that.
TEST_F(LanguageTest, ToolButtonHintsOutliveChangesOfTheirMenuItems) {
  WriteFile(
      "Lang/Hints.lmt",
      "#77# \"Menu new\"\r\n#78# \"Hint new\"\r\n#91# \"Menu settings\"\r\n#245# \"Hint settings\"\r\n");
  MainForm->LoadLanguageFile("Hints");
  MainForm->ApplyLanguage(1);
  for (QAction* a : {MainForm->Pocninovo1, MainForm->Settings1}) {
    a->setEnabled(false);
    a->setEnabled(true);
  }
  EXPECT_EQ(MainForm->ToolButton1->toolTip(), "Hint new");
  EXPECT_EQ(MainForm->ToolButton10->toolTip(), "Hint settings");
  EXPECT_EQ(MainForm->Pocninovo1->text(), "Menu new");
}

TEST_F(LanguageTest, CodesWithoutAWindowChangeNothing) {
  MainForm->LoadLanguageFile("English");
  ApplyEveryCode();
  const auto before = Snapshot();
  MainForm->LoadLanguageFile("Espanol");  // the table changes, the windows must not
  for (int code :
       {0, 3, 4, 14, 15, 400, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
    MainForm->ApplyLanguage(code);
  EXPECT_EQ(Differences(before, Snapshot()), QStringList());
}

// A code writes the components of its table and nothing else: going from
// one shipped language to the other, only they change.
TEST_F(LanguageTest, EachCodeWritesItsOwnTableAndNothingElse) {
  MainForm->LoadLanguageFile("English");
  ApplyEveryCode();
  MainForm->LoadLanguageFile("Espanol");
  for (auto [code, form] : Codes) {
    QSet<QString> listed;
    for (const Entry& e : Entries)
      if (QString::fromLatin1(e.form) == form)
        listed << QString::fromLatin1(e.component);
    const auto before = Snapshot();
    MainForm->ApplyLanguage(code);
    QStringList others;
    for (const QString& key : Differences(before, Snapshot())) {
      const QString owner = key.section('/', 0, 0);
      const QString component = key.section('/', 1, 1).section('@', 0, 0);
      // Unnamed objects are the platform's own parts (a menu's item, a tab
      // bar), which follow the component they belong to.
      if (owner != form || !(key == owner + "/title" || component.isEmpty() || listed.contains(component)))
        others << key.section('@', 0, 0) + "/" + key.section('/', -1);
    }
    EXPECT_EQ(others, QStringList()) << "code " << code;
  }
}

TEST_F(LanguageTest, ApplyingTheMainFormTwiceIsTheSameAsOnce) {
  MainForm->LoadLanguageFile("English");
  MainForm->ApplyLanguage(1);
  const auto once = Snapshot();
  MainForm->ApplyLanguage(1);
  EXPECT_EQ(Differences(once, Snapshot()), QStringList());
  // The captions that other code extends get the bare text each time.
  EXPECT_EQ(MainForm->Label15->text(), MainForm->LanguageTexts[130]);
  EXPECT_EQ(MainForm->Label54->text(), MainForm->LanguageTexts[57]);
}

TEST_F(LanguageTest, ASecondLanguageKeepsTheTextsItDoesNotSet) {
  WriteFile("Lang/Partial.lmt", "#77# \"Nuevo\"\r\n#254# \"Titulo\"\r\n#316# \"\"\r\n");
  MainForm->LoadLanguageFile("English");
  ApplyEveryCode();
  const QString englishFile = MainForm->LanguageTexts[74];
  const QString englishCover = MainForm->LanguageTexts[265];

  MainForm->LoadLanguageFile("Partial");
  ApplyEveryCode();
  EXPECT_TRUE(TakeMessages().isEmpty());
  EXPECT_EQ(MainForm->File1->title(), englishFile);
  EXPECT_EQ(MainForm->Pocninovo1->text(), "Nuevo");
  auto* prop = Form("PrProp");
  EXPECT_EQ(prop->findChild<QLabel*>("lbl_title")->text(), "Titulo:");
  auto* prnEx = Form("PrnEx");
  EXPECT_EQ(prnEx->findChild<QAbstractButton*>("chk_print_cover")->text(), englishCover);
  // A text set to nothing empties its caption.
  EXPECT_EQ(prnEx->findChild<QAbstractButton*>("chk_print_report")->text(), "");
}

TEST_F(LanguageTest, MissingNumbersGiveEmptyCaptionsAndTheFontsStay) {
  WriteFile("Lang/Sparse.lmt", "#74# \"File\"\r\n");
  ClearTexts();
  const QString diagramFace = MainForm->Image5->font().family();
  const QString printerFace = MainForm->PrinterFontName;
  MainForm->LoadLanguageFile("Sparse");
  ApplyEveryCode();
  QTabWidget* pages = MainForm->PageControl1;
  EXPECT_EQ(pages->tabText(pages->indexOf(MainForm->TabMain)), "");
  EXPECT_EQ(MainForm->File1->title(), "File");
  EXPECT_EQ(Form("PrProp")->findChild<QLabel*>("lbl_title")->text(), ":");
  EXPECT_EQ(Form("LabelNew")->windowTitle(), "");
  // Texts 113 and 114 are font faces: an empty one changes nothing.
  EXPECT_EQ(MainForm->Image5->font().family(), diagramFace);
  EXPECT_EQ(MainForm->PrinterFontName, printerFace);
}

TEST_F(LanguageTest, ABadLineIsReportedOnceAndKeepsTheLinesAboveIt) {
  WriteFile("Lang/Broken.lmt", "#74# \"Archivo\"\r\n// comment\r\n#75# \"Opciones\"\r\n");
  ClearTexts();
  MainForm->LoadLanguageFile("Broken");
  ASSERT_EQ(Dialogs::History().size(), 1u);
  EXPECT_EQ(Dialogs::History()[0].kind, Dialogs::Kind::Error);
  EXPECT_EQ(Dialogs::History()[0].text, "Language file has error");
  EXPECT_EQ(Dialogs::History()[0].buttons, Dialogs::mbOK);
  EXPECT_EQ(MainForm->LanguageTexts[74], "Archivo");
  EXPECT_EQ(MainForm->LanguageTexts[75], "");
}

TEST_F(LanguageTest, AMissingFileThrowsAndChangesNoText) {
  MainForm->LoadLanguageFile("English");
  const QString before = MainForm->LanguageTexts[74];
  EXPECT_THROW(MainForm->LoadLanguageFile("Klingon"), EFileError);
  EXPECT_EQ(MainForm->LanguageTexts[74], before);
  EXPECT_TRUE(TakeMessages().isEmpty());
}

}  // namespace
