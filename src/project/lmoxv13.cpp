/*
 * Translates typed property calls into reads and writes of named XML nodes. Getlmox_root binds the
 * document element, and from there the getters lead down through job and data to the statistics,
 * the sheet and part lists and the diagrams. Single values go through the child text or child
 * value helpers, the lists through the item helpers of their collection base, and count through an
 * attribute. No method here checks, converts or computes a value, so number formats, units and
 * agreement between fields are up to the caller.
 */
#include "project/lmoxv13.h"

// lmox_root
QString TXMLlmox_root::Get_version() {
  // The element name is a plain string repeated in the setter. A typing error in one of the two
  // would still compile, but reading and writing would then go to different elements.
  return GetChildText("version");
}
QString TXMLlmox_root::Get_type() {
  return GetChildText("type");
}
// Author and company use the variant helpers, in the getter and the setter alike, while version,
// type and date_time use the text helpers. Both sides of a property must stay with the same pair.
QVariant TXMLlmox_root::Get_author() {
  return GetChildValue("author");
}
QVariant TXMLlmox_root::Get_company() {
  return GetChildValue("company");
}
QString TXMLlmox_root::Get_date_time() {
  return GetChildText("date_time");
}
// The template argument names the binding class to create, and the result converts to a pointer to
// its interface. That works because TXMLjob derives publicly from IXMLjob and is fully defined in
// the header.
std::shared_ptr<IXMLjob> TXMLlmox_root::Get_job() {
  return ChildAs<TXMLjob>("job");
}
void TXMLlmox_root::Set_version(const QString& value) {
  SetChildText("version", value);
}
void TXMLlmox_root::Set_type(const QString& value) {
  SetChildText("type", value);
}
void TXMLlmox_root::Set_author(const QVariant& value) {
  SetChildValue("author", value);
}
void TXMLlmox_root::Set_company(const QVariant& value) {
  SetChildValue("company", value);
}
// Takes the date and time as ready text; nothing here gives it a format, so writer and reader have
// to agree on one.
void TXMLlmox_root::Set_date_time(const QString& value) {
  SetChildText("date_time", value);
}

// job
QString TXMLjob::Get_measure() {
  // The measure is handed out as stored and is not applied to any length in this file. A caller
  // that changes it has to convert the dimensions itself.
  return GetChildText("measure");
}
QVariant TXMLjob::Get_cover_title() {
  return GetChildValue("cover_title");
}
QVariant TXMLjob::Get_client_name() {
  return GetChildValue("client_name");
}
QVariant TXMLjob::Get_client_surname() {
  return GetChildValue("client_surname");
}
// One element holds the address as a single value. Splitting it into separate lines, or joining
// them, has to happen outside this class.
QVariant TXMLjob::Get_client_address() {
  return GetChildValue("client_address");
}
QVariant TXMLjob::Get_client_phone() {
  return GetChildValue("client_phone");
}
QVariant TXMLjob::Get_client_note() {
  return GetChildValue("client_note");
}
QString TXMLjob::Get_report() {
  return GetChildText("report");
}
QString TXMLjob::Get_bill() {
  return GetChildText("bill");
}
// The three prices are separate, fixed elements and not a list, so a fourth one would need a new
// pair of methods. They are text, and parsing them is left to the caller.
QString TXMLjob::Get_price1() {
  return GetChildText("price1");
}
QString TXMLjob::Get_price2() {
  return GetChildText("price2");
}
QString TXMLjob::Get_price3() {
  return GetChildText("price3");
}
// The way to the lists and results. There is no matching setter: the content is changed through
// the binding this returns.
std::shared_ptr<IXMLdata> TXMLjob::Get_data() {
  return ChildAs<TXMLdata>("data");
}
void TXMLjob::Set_measure(const QString& value) {
  SetChildText("measure", value);
}
void TXMLjob::Set_cover_title(const QVariant& value) {
  SetChildValue("cover_title", value);
}
void TXMLjob::Set_client_name(const QVariant& value) {
  SetChildValue("client_name", value);
}
void TXMLjob::Set_client_surname(const QVariant& value) {
  SetChildValue("client_surname", value);
}
void TXMLjob::Set_client_address(const QVariant& value) {
  SetChildValue("client_address", value);
}
void TXMLjob::Set_client_phone(const QVariant& value) {
  SetChildValue("client_phone", value);
}
void TXMLjob::Set_client_note(const QVariant& value) {
  SetChildValue("client_note", value);
}
void TXMLjob::Set_report(const QString& value) {
  SetChildText("report", value);
}
void TXMLjob::Set_bill(const QString& value) {
  SetChildText("bill", value);
}
void TXMLjob::Set_price1(const QString& value) {
  SetChildText("price1", value);
}
void TXMLjob::Set_price2(const QString& value) {
  SetChildText("price2", value);
}
void TXMLjob::Set_price3(const QString& value) {
  SetChildText("price3", value);
}

// data
std::shared_ptr<IXMLstats> TXMLdata::Get_stats() {
  return ChildAs<TXMLstats>("stats");
}
// Returns a collection binding, unlike stats and diagrams: the class brings the tag of its items
// along, so the call here names just the enclosing element.
std::shared_ptr<IXMLtab_sheetsType> TXMLdata::Get_tab_sheets() {
  return ChildAs<TXMLtab_sheetsType>("tab_sheets");
}
std::shared_ptr<IXMLtab_partsType> TXMLdata::Get_tab_parts() {
  return ChildAs<TXMLtab_partsType>("tab_parts");
}
std::shared_ptr<IXMLdiagrams> TXMLdata::Get_diagrams() {
  return ChildAs<TXMLdiagrams>("diagrams");
}

// stats
QVariant TXMLstats::Get_parts() {
  // The statistics are stored values. Nothing here derives them from the part or sheet lists, so
  // they can differ from those lists until the caller writes them again.
  return GetChildValue("parts");
}
QVariant TXMLstats::Get_used_parts() {
  return GetChildValue("used_parts");
}
QVariant TXMLstats::Get_used_sheets() {
  return GetChildValue("used_sheets");
}
QVariant TXMLstats::Get_part_area() {
  return GetChildValue("part_area");
}
QVariant TXMLstats::Get_average_yield() {
  return GetChildValue("average_yield");
}
QVariant TXMLstats::Get_last_sheet_yield() {
  return GetChildValue("last_sheet_yield");
}
QVariant TXMLstats::Get_cut_length() {
  return GetChildValue("cut_length");
}
QVariant TXMLstats::Get_banding_length() {
  return GetChildValue("banding_length");
}
void TXMLstats::Set_parts(const QVariant& value) {
  SetChildValue("parts", value);
}
// Writes this one figure and leaves the others as they are: after a change of used_parts,
// average_yield still holds its earlier value.
void TXMLstats::Set_used_parts(const QVariant& value) {
  SetChildValue("used_parts", value);
}
void TXMLstats::Set_used_sheets(const QVariant& value) {
  SetChildValue("used_sheets", value);
}
void TXMLstats::Set_part_area(const QVariant& value) {
  SetChildValue("part_area", value);
}
void TXMLstats::Set_average_yield(const QVariant& value) {
  SetChildValue("average_yield", value);
}
void TXMLstats::Set_last_sheet_yield(const QVariant& value) {
  SetChildValue("last_sheet_yield", value);
}
void TXMLstats::Set_cut_length(const QVariant& value) {
  SetChildValue("cut_length", value);
}
void TXMLstats::Set_banding_length(const QVariant& value) {
  SetChildValue("banding_length", value);
}

// tab_sheetsType
QString TXMLtab_sheetsType::Get_count() {
  // An attribute of the list element itself, not a child, so it does not stand among the sheet
  // items. It is what was last written there, not a count taken from the items.
  return Attribute("count");
}
// The index is passed on unchecked by this method, so keeping it in range is a matter between the
// caller and the collection base.
std::shared_ptr<IXMLsheetType> TXMLtab_sheetsType::Get_sheet(int index) {
  return ItemAs<TXMLsheetType>(index);
}
void TXMLtab_sheetsType::Set_count(const QString& value) {
  SetAttribute("count", value);
}
// Gives back the binding of the new sheet so that the caller can fill in its fields. The method
// itself does not write the count attribute; Set_count is a separate step.
std::shared_ptr<IXMLsheetType> TXMLtab_sheetsType::Add() {
  return AddAs<TXMLsheetType>();
}
std::shared_ptr<IXMLsheetType> TXMLtab_sheetsType::Insert(int index) {
  return InsertAs<TXMLsheetType>(index);
}

// sheetType
QString TXMLsheetType::Get_len() {
  // Length, width and quantity are text and come back exactly as the helper reads them; a caller
  // that calculates with them must convert them first.
  return GetChildText("len");
}
QString TXMLsheetType::Get_wid() {
  return GetChildText("wid");
}
QString TXMLsheetType::Get_qty() {
  return GetChildText("qty");
}
QVariant TXMLsheetType::Get_descr() {
  return GetChildValue("descr");
}
void TXMLsheetType::Set_len(const QString& value) {
  SetChildText("len", value);
}
void TXMLsheetType::Set_wid(const QString& value) {
  SetChildText("wid", value);
}
void TXMLsheetType::Set_qty(const QString& value) {
  SetChildText("qty", value);
}
void TXMLsheetType::Set_descr(const QVariant& value) {
  SetChildValue("descr", value);
}

// tab_partsType
QString TXMLtab_partsType::Get_count() {
  // Same contract as for the sheets: the stored attribute, separate from the number of part items.
  return Attribute("count");
}
std::shared_ptr<IXMLpartType> TXMLtab_partsType::Get_part(int index) {
  return ItemAs<TXMLpartType>(index);
}
void TXMLtab_partsType::Set_count(const QString& value) {
  SetAttribute("count", value);
}
std::shared_ptr<IXMLpartType> TXMLtab_partsType::Add() {
  return AddAs<TXMLpartType>();
}
// Inserting in front of other parts shifts their positions, so an index kept from before the call
// may then mean another part.
std::shared_ptr<IXMLpartType> TXMLtab_partsType::Insert(int index) {
  return InsertAs<TXMLpartType>(index);
}

// partType
QString TXMLpartType::Get_len() {
  return GetChildText("len");
}
QString TXMLpartType::Get_wid() {
  return GetChildText("wid");
}
QString TXMLpartType::Get_qty() {
  return GetChildText("qty");
}
// The variant pair is used for this field, while the field of the same name in TXMLelemType is
// plain text; code that copies one to the other has to convert.
QVariant TXMLpartType::Get_ini() {
  return GetChildValue("ini");
}
QString TXMLpartType::Get_rot() {
  return GetChildText("rot");
}
// The four band getters differ in class and element name, and the two must be changed together:
// the classes share their accessors, so a mix-up of the names would read another edge without an
// error.
std::shared_ptr<IXMLbl1> TXMLpartType::Get_bl1() {
  return ChildAs<TXMLbl1>("bl1");
}
std::shared_ptr<IXMLbl2> TXMLpartType::Get_bl2() {
  return ChildAs<TXMLbl2>("bl2");
}
std::shared_ptr<IXMLbw1> TXMLpartType::Get_bw1() {
  return ChildAs<TXMLbw1>("bw1");
}
std::shared_ptr<IXMLbw2> TXMLpartType::Get_bw2() {
  return ChildAs<TXMLbw2>("bw2");
}
void TXMLpartType::Set_len(const QString& value) {
  SetChildText("len", value);
}
void TXMLpartType::Set_wid(const QString& value) {
  SetChildText("wid", value);
}
void TXMLpartType::Set_qty(const QString& value) {
  SetChildText("qty", value);
}
void TXMLpartType::Set_ini(const QVariant& value) {
  SetChildValue("ini", value);
}
void TXMLpartType::Set_rot(const QString& value) {
  SetChildText("rot", value);
}

// diagrams
std::shared_ptr<IXMLelementsType> TXMLdiagrams::Get_elements() {
  // Both lists hang below the same element but are numbered separately, so index 0 of one has
  // nothing to do with index 0 of the other.
  return ChildAs<TXMLelementsType>("elements");
}
std::shared_ptr<IXMLoffcutsType> TXMLdiagrams::Get_offcuts() {
  return ChildAs<TXMLoffcutsType>("offcuts");
}

// elementsType
QString TXMLelementsType::Get_count() {
  return Attribute("count");
}
// The parent knows its items by their tag, which the constructor in the header fixes; the index is
// all that is needed here.
std::shared_ptr<IXMLelemType> TXMLelementsType::Get_e(int index) {
  return ItemAs<TXMLelemType>(index);
}
void TXMLelementsType::Set_count(const QString& value) {
  SetAttribute("count", value);
}
std::shared_ptr<IXMLelemType> TXMLelementsType::Add() {
  return AddAs<TXMLelemType>();
}
std::shared_ptr<IXMLelemType> TXMLelementsType::Insert(int index) {
  return InsertAs<TXMLelemType>(index);
}

// elemType
QString TXMLelemType::Get_tnb() {
  // The fields of a placed element are text, the coordinates included. Nothing checks that x1 and
  // y1 fit x and y.
  return GetChildText("tnb");
}
QString TXMLelemType::Get_x() {
  return GetChildText("x");
}
QString TXMLelemType::Get_y() {
  return GetChildText("y");
}
QString TXMLelemType::Get_x1() {
  return GetChildText("x1");
}
QString TXMLelemType::Get_y1() {
  return GetChildText("y1");
}
QString TXMLelemType::Get_rot() {
  return GetChildText("rot");
}
QString TXMLelemType::Get_enb() {
  return GetChildText("enb");
}
QString TXMLelemType::Get_ini() {
  return GetChildText("ini");
}
void TXMLelemType::Set_tnb(const QString& value) {
  SetChildText("tnb", value);
}
void TXMLelemType::Set_x(const QString& value) {
  SetChildText("x", value);
}
void TXMLelemType::Set_y(const QString& value) {
  SetChildText("y", value);
}
void TXMLelemType::Set_x1(const QString& value) {
  SetChildText("x1", value);
}
void TXMLelemType::Set_y1(const QString& value) {
  SetChildText("y1", value);
}
void TXMLelemType::Set_rot(const QString& value) {
  SetChildText("rot", value);
}
void TXMLelemType::Set_enb(const QString& value) {
  SetChildText("enb", value);
}
void TXMLelemType::Set_ini(const QString& value) {
  SetChildText("ini", value);
}

// offcutsType
QString TXMLoffcutsType::Get_count() {
  // Also written by hand through Set_count; adding an offcut does not change it in this class.
  return Attribute("count");
}
std::shared_ptr<IXMLoffcutType> TXMLoffcutsType::Get_o(int index) {
  return ItemAs<TXMLoffcutType>(index);
}
void TXMLoffcutsType::Set_count(const QString& value) {
  SetAttribute("count", value);
}
std::shared_ptr<IXMLoffcutType> TXMLoffcutsType::Add() {
  return AddAs<TXMLoffcutType>();
}
std::shared_ptr<IXMLoffcutType> TXMLoffcutsType::Insert(int index) {
  return InsertAs<TXMLoffcutType>(index);
}

// offcutType
QString TXMLoffcutType::Get_tnb() {
  // An offcut has the same tnb and coordinate fields as an element, under the same names, but
  // lacks rot, enb and ini.
  return GetChildText("tnb");
}
QString TXMLoffcutType::Get_x() {
  return GetChildText("x");
}
QString TXMLoffcutType::Get_y() {
  return GetChildText("y");
}
QString TXMLoffcutType::Get_x1() {
  return GetChildText("x1");
}
QString TXMLoffcutType::Get_y1() {
  return GetChildText("y1");
}
void TXMLoffcutType::Set_tnb(const QString& value) {
  SetChildText("tnb", value);
}
void TXMLoffcutType::Set_x(const QString& value) {
  SetChildText("x", value);
}
void TXMLoffcutType::Set_y(const QString& value) {
  SetChildText("y", value);
}
void TXMLoffcutType::Set_x1(const QString& value) {
  SetChildText("x1", value);
}
void TXMLoffcutType::Set_y1(const QString& value) {
  SetChildText("y1", value);
}

// Starting point for reading and for writing a project. The name passed here must be that of the
// document element, and callers should test the result before they follow it to Get_job.
std::shared_ptr<IXMLlmox_root> Getlmox_root(TXMLDocument& document) {
  return document.GetDocBinding<TXMLlmox_root>("lmox_root");
}
