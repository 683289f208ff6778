/*
 * Declares the object model of a project file in two layers: abstract interfaces that callers work
 * with, and TXML classes that implement them on top of the XML node bases. A caller gets the root
 * from Getlmox_root and walks down through shared pointers, for example from Get_job to Get_data,
 * Get_diagrams, Get_elements and Get_e(0), where the single fields are read or set. The lists are
 * collections whose constructor fixes the tag of their items. Changing a property means changing
 * its interface, its binding class and the body in the .cpp file together.
 */
#pragma once
// Typed access to a project document (document element lmox_root): one
// binding class per element, each with its interface of getters and
// setters. The bindings hold no data: every value lives in the document's
// nodes, and a missing element or attribute is created, empty, when an
// accessor first reaches it.
#include "platform/Xml.h"

#include <QString>
#include <QVariant>
#include <memory>

// Declared ahead because the interfaces return shared pointers to types defined further down; for
// such a declaration an incomplete type is enough.
class IXMLlmox_root;
class IXMLjob;
class IXMLdata;
class IXMLstats;
class IXMLtab_sheetsType;
class IXMLsheetType;
class IXMLtab_partsType;
class IXMLpartType;
class IXMLbl1;
class IXMLbl2;
class IXMLbw1;
class IXMLbw2;
class IXMLdiagrams;
class IXMLelementsType;
class IXMLelemType;
class IXMLoffcutsType;
class IXMLoffcutType;

// --- Interfaces ---

class IXMLlmox_root : public virtual IXMLNode {
 public:
  // Pure virtual, like the rest of the interface: a binding class that leaves one out stays
  // abstract and cannot be created, so a forgotten method shows up when compiling.
  virtual QString Get_version() = 0;
  virtual QString Get_type() = 0;
  // QVariant and QString mark two ways of access, not two kinds of content: the variant fields go
  // through the value helpers, the string fields through the text helpers.
  virtual QVariant Get_author() = 0;
  virtual QVariant Get_company() = 0;
  virtual QString Get_date_time() = 0;
  // Nested elements have a getter and no setter. They are changed in place through the returned
  // interface, not replaced.
  virtual std::shared_ptr<IXMLjob> Get_job() = 0;
  virtual void Set_version(const QString& value) = 0;
  virtual void Set_type(const QString& value) = 0;
  virtual void Set_author(const QVariant& value) = 0;
  virtual void Set_company(const QVariant& value) = 0;
  virtual void Set_date_time(const QString& value) = 0;
};

// Holds the general data of a job next to its content: twelve single values and the nested data
// element. The virtual base lets a class that reaches IXMLNode over several virtual paths contain
// it once, so calls to it are not ambiguous.
class IXMLjob : public virtual IXMLNode {
 public:
  virtual QString Get_measure() = 0;
  virtual QVariant Get_cover_title() = 0;
  virtual QVariant Get_client_name() = 0;
  virtual QVariant Get_client_surname() = 0;
  virtual QVariant Get_client_address() = 0;
  virtual QVariant Get_client_phone() = 0;
  virtual QVariant Get_client_note() = 0;
  // Report and bill are single text fields of the job, read and written as a whole.
  virtual QString Get_report() = 0;
  virtual QString Get_bill() = 0;
  virtual QString Get_price1() = 0;
  virtual QString Get_price2() = 0;
  virtual QString Get_price3() = 0;
  virtual std::shared_ptr<IXMLdata> Get_data() = 0;
  virtual void Set_measure(const QString& value) = 0;
  virtual void Set_cover_title(const QVariant& value) = 0;
  virtual void Set_client_name(const QVariant& value) = 0;
  virtual void Set_client_surname(const QVariant& value) = 0;
  virtual void Set_client_address(const QVariant& value) = 0;
  virtual void Set_client_phone(const QVariant& value) = 0;
  virtual void Set_client_note(const QVariant& value) = 0;
  virtual void Set_report(const QString& value) = 0;
  virtual void Set_bill(const QString& value) = 0;
  virtual void Set_price1(const QString& value) = 0;
  virtual void Set_price2(const QString& value) = 0;
  virtual void Set_price3(const QString& value) = 0;
};

// A pure container: it has no values of its own and just leads to the four groups below it.
class IXMLdata : public virtual IXMLNode {
 public:
  virtual std::shared_ptr<IXMLstats> Get_stats() = 0;
  virtual std::shared_ptr<IXMLtab_sheetsType> Get_tab_sheets() = 0;
  virtual std::shared_ptr<IXMLtab_partsType> Get_tab_parts() = 0;
  virtual std::shared_ptr<IXMLdiagrams> Get_diagrams() = 0;
};

// Eight figures describing a result, stored independently of each other. The interface offers no
// way to recalculate them, so whoever changes the lists has to write new figures as well.
class IXMLstats : public virtual IXMLNode {
 public:
  virtual QVariant Get_parts() = 0;
  virtual QVariant Get_used_parts() = 0;
  virtual QVariant Get_used_sheets() = 0;
  virtual QVariant Get_part_area() = 0;
  virtual QVariant Get_average_yield() = 0;
  virtual QVariant Get_last_sheet_yield() = 0;
  virtual QVariant Get_cut_length() = 0;
  virtual QVariant Get_banding_length() = 0;
  virtual void Set_parts(const QVariant& value) = 0;
  virtual void Set_used_parts(const QVariant& value) = 0;
  virtual void Set_used_sheets(const QVariant& value) = 0;
  virtual void Set_part_area(const QVariant& value) = 0;
  virtual void Set_average_yield(const QVariant& value) = 0;
  virtual void Set_last_sheet_yield(const QVariant& value) = 0;
  virtual void Set_cut_length(const QVariant& value) = 0;
  virtual void Set_banding_length(const QVariant& value) = 0;
};

// A list of sheets with a count attribute. The list is not a plain node but a collection, so the
// items are reached by index and not by separate names.
class IXMLtab_sheetsType : public virtual IXMLNodeCollection {
 public:
  // Text, as it stands in the attribute. A reader that loops up to it should remember that it is
  // written separately from the items and may not match them.
  virtual QString Get_count() = 0;
  virtual std::shared_ptr<IXMLsheetType> Get_sheet(int index) = 0;
  virtual void Set_count(const QString& value) = 0;
  // Add and Insert both return the new, still unfilled item; the caller sets its fields through
  // that pointer.
  virtual std::shared_ptr<IXMLsheetType> Add() = 0;
  virtual std::shared_ptr<IXMLsheetType> Insert(int index) = 0;
};

// One kind of sheet, with the quantity as a field, so the number of items in the list is not the
// number of sheets.
class IXMLsheetType : public virtual IXMLNode {
 public:
  virtual QString Get_len() = 0;
  virtual QString Get_wid() = 0;
  virtual QString Get_qty() = 0;
  virtual QVariant Get_descr() = 0;
  virtual void Set_len(const QString& value) = 0;
  virtual void Set_wid(const QString& value) = 0;
  virtual void Set_qty(const QString& value) = 0;
  virtual void Set_descr(const QVariant& value) = 0;
};

// Built like the sheet list, with part items. The two interfaces share no common list type beyond
// the node collection, so code for one does not accept the other.
class IXMLtab_partsType : public virtual IXMLNodeCollection {
 public:
  virtual QString Get_count() = 0;
  virtual std::shared_ptr<IXMLpartType> Get_part(int index) = 0;
  virtual void Set_count(const QString& value) = 0;
  virtual std::shared_ptr<IXMLpartType> Add() = 0;
  virtual std::shared_ptr<IXMLpartType> Insert(int index) = 0;
};

// The four edge-band elements of a part offer the same three attributes.
class IXMLband : public virtual IXMLNode {
 public:
  // Text for val and th, a variant for sg. The interface does not tell which edge it belongs to;
  // that follows from the type derived from it.
  virtual QString Get_val() = 0;
  virtual QString Get_th() = 0;
  virtual QVariant Get_sg() = 0;
  virtual void Set_val(const QString& value) = 0;
  virtual void Set_th(const QString& value) = 0;
  virtual void Set_sg(const QVariant& value) = 0;
};
// The four derived interfaces add nothing but a type of their own, so a function that asks for one
// edge cannot be given another by mistake. Code that treats the edges alike can take IXMLband.
class IXMLbl1 : public virtual IXMLband {};
class IXMLbl2 : public virtual IXMLband {};
class IXMLbw1 : public virtual IXMLband {};
class IXMLbw2 : public virtual IXMLband {};

// One kind of part: five single values and four bands. As with the sheets, the quantity is a
// field, so one item can stand for several equal parts.
class IXMLpartType : public virtual IXMLNode {
 public:
  virtual QString Get_len() = 0;
  virtual QString Get_wid() = 0;
  virtual QString Get_qty() = 0;
  virtual QVariant Get_ini() = 0;
  virtual QString Get_rot() = 0;
  virtual std::shared_ptr<IXMLbl1> Get_bl1() = 0;
  virtual std::shared_ptr<IXMLbl2> Get_bl2() = 0;
  virtual std::shared_ptr<IXMLbw1> Get_bw1() = 0;
  virtual std::shared_ptr<IXMLbw2> Get_bw2() = 0;
  virtual void Set_len(const QString& value) = 0;
  virtual void Set_wid(const QString& value) = 0;
  virtual void Set_qty(const QString& value) = 0;
  virtual void Set_ini(const QVariant& value) = 0;
  virtual void Set_rot(const QString& value) = 0;
};

// Groups the two lists that describe the cutting layout: placed elements and offcuts.
class IXMLdiagrams : public virtual IXMLNode {
 public:
  virtual std::shared_ptr<IXMLelementsType> Get_elements() = 0;
  virtual std::shared_ptr<IXMLoffcutsType> Get_offcuts() = 0;
};

class IXMLelementsType : public virtual IXMLNodeCollection {
 public:
  virtual QString Get_count() = 0;
  // Takes a position in the list, starting at the collection's first index, and not the value of a
  // field such as tnb or enb.
  virtual std::shared_ptr<IXMLelemType> Get_e(int index) = 0;
  virtual void Set_count(const QString& value) = 0;
  virtual std::shared_ptr<IXMLelemType> Add() = 0;
  virtual std::shared_ptr<IXMLelemType> Insert(int index) = 0;
};

// Eight text fields for one item of the elements list. The first five have the same names as those
// of an offcut, but the two interfaces are unrelated, so shared code needs a template or two
// versions.
class IXMLelemType : public virtual IXMLNode {
 public:
  virtual QString Get_tnb() = 0;
  virtual QString Get_x() = 0;
  virtual QString Get_y() = 0;
  virtual QString Get_x1() = 0;
  virtual QString Get_y1() = 0;
  virtual QString Get_rot() = 0;
  virtual QString Get_enb() = 0;
  virtual QString Get_ini() = 0;
  virtual void Set_tnb(const QString& value) = 0;
  virtual void Set_x(const QString& value) = 0;
  virtual void Set_y(const QString& value) = 0;
  virtual void Set_x1(const QString& value) = 0;
  virtual void Set_y1(const QString& value) = 0;
  virtual void Set_rot(const QString& value) = 0;
  virtual void Set_enb(const QString& value) = 0;
  virtual void Set_ini(const QString& value) = 0;
};

// The third field-for-field repeat of the list pattern after sheets and parts is the elements
// list; this one closes the set, with offcut items.
class IXMLoffcutsType : public virtual IXMLNodeCollection {
 public:
  virtual QString Get_count() = 0;
  virtual std::shared_ptr<IXMLoffcutType> Get_o(int index) = 0;
  virtual void Set_count(const QString& value) = 0;
  virtual std::shared_ptr<IXMLoffcutType> Add() = 0;
  virtual std::shared_ptr<IXMLoffcutType> Insert(int index) = 0;
};

// Five fields, all text; unlike an element it has no rotation field.
class IXMLoffcutType : public virtual IXMLNode {
 public:
  virtual QString Get_tnb() = 0;
  virtual QString Get_x() = 0;
  virtual QString Get_y() = 0;
  virtual QString Get_x1() = 0;
  virtual QString Get_y1() = 0;
  virtual void Set_tnb(const QString& value) = 0;
  virtual void Set_x(const QString& value) = 0;
  virtual void Set_y(const QString& value) = 0;
  virtual void Set_x1(const QString& value) = 0;
  virtual void Set_y1(const QString& value) = 0;
};

// --- Binding classes ---

class TXMLlmox_root : public TXMLNode, public IXMLlmox_root {
 public:
  using TXMLNode::TXMLNode;
  // The inherited constructor is enough here because the class adds no data members; the state,
  // document and node, sits in the base.
  QString Get_version() override;
  QString Get_type() override;
  QVariant Get_author() override;
  QVariant Get_company() override;
  QString Get_date_time() override;
  std::shared_ptr<IXMLjob> Get_job() override;
  void Set_version(const QString& value) override;
  void Set_type(const QString& value) override;
  void Set_author(const QVariant& value) override;
  void Set_company(const QVariant& value) override;
  void Set_date_time(const QString& value) override;
};

// Joins the node base, which supplies the access helpers, with the interface that callers see. The
// override marks make the compiler report a signature that no longer matches the interface.
class TXMLjob : public TXMLNode, public IXMLjob {
 public:
  using TXMLNode::TXMLNode;
  QString Get_measure() override;
  QVariant Get_cover_title() override;
  QVariant Get_client_name() override;
  QVariant Get_client_surname() override;
  QVariant Get_client_address() override;
  QVariant Get_client_phone() override;
  QVariant Get_client_note() override;
  QString Get_report() override;
  QString Get_bill() override;
  QString Get_price1() override;
  QString Get_price2() override;
  QString Get_price3() override;
  std::shared_ptr<IXMLdata> Get_data() override;
  void Set_measure(const QString& value) override;
  void Set_cover_title(const QVariant& value) override;
  void Set_client_name(const QVariant& value) override;
  void Set_client_surname(const QVariant& value) override;
  void Set_client_address(const QVariant& value) override;
  void Set_client_phone(const QVariant& value) override;
  void Set_client_note(const QVariant& value) override;
  void Set_report(const QString& value) override;
  void Set_bill(const QString& value) override;
  void Set_price1(const QString& value) override;
  void Set_price2(const QString& value) override;
  void Set_price3(const QString& value) override;
};

class TXMLdata : public TXMLNode, public IXMLdata {
 public:
  using TXMLNode::TXMLNode;
  // The return types are the interfaces, although the .cpp file creates TXML classes, so callers
  // do not depend on the binding classes.
  std::shared_ptr<IXMLstats> Get_stats() override;
  std::shared_ptr<IXMLtab_sheetsType> Get_tab_sheets() override;
  std::shared_ptr<IXMLtab_partsType> Get_tab_parts() override;
  std::shared_ptr<IXMLdiagrams> Get_diagrams() override;
};

class TXMLstats : public TXMLNode, public IXMLstats {
 public:
  using TXMLNode::TXMLNode;
  // Each pair of methods works on one child element of the same name as the method without its
  // prefix.
  QVariant Get_parts() override;
  QVariant Get_used_parts() override;
  QVariant Get_used_sheets() override;
  QVariant Get_part_area() override;
  QVariant Get_average_yield() override;
  QVariant Get_last_sheet_yield() override;
  QVariant Get_cut_length() override;
  QVariant Get_banding_length() override;
  void Set_parts(const QVariant& value) override;
  void Set_used_parts(const QVariant& value) override;
  void Set_used_sheets(const QVariant& value) override;
  void Set_part_area(const QVariant& value) override;
  void Set_average_yield(const QVariant& value) override;
  void Set_last_sheet_yield(const QVariant& value) override;
  void Set_cut_length(const QVariant& value) override;
  void Set_banding_length(const QVariant& value) override;
};

class TXMLtab_sheetsType : public TXMLNodeCollection, public IXMLtab_sheetsType {
 public:
  // The inherited constructor would not do here, since the base also needs the tag of the items.
  // The tag has to match the element name in the files, or existing sheets would not be found.
  TXMLtab_sheetsType(XMLDocumentData document, pugi::xml_node node)
      : TXMLNodeCollection(std::move(document), node, "sheet") {}
  QString Get_count() override;
  std::shared_ptr<IXMLsheetType> Get_sheet(int index) override;
  void Set_count(const QString& value) override;
  std::shared_ptr<IXMLsheetType> Add() override;
  std::shared_ptr<IXMLsheetType> Insert(int index) override;
};

class TXMLsheetType : public TXMLNode, public IXMLsheetType {
 public:
  using TXMLNode::TXMLNode;
  // The sheet is bound to its own node, so the methods need no index; the list has picked the item
  // already.
  QString Get_len() override;
  QString Get_wid() override;
  QString Get_qty() override;
  QVariant Get_descr() override;
  void Set_len(const QString& value) override;
  void Set_wid(const QString& value) override;
  void Set_qty(const QString& value) override;
  void Set_descr(const QVariant& value) override;
};

class TXMLtab_partsType : public TXMLNodeCollection, public IXMLtab_partsType {
 public:
  // The document data is taken by value and moved on to the base. The pugi::xml_node is a light
  // handle that does not own its node, so it must not be used after the document tree is gone.
  TXMLtab_partsType(XMLDocumentData document, pugi::xml_node node)
      : TXMLNodeCollection(std::move(document), node, "part") {}
  QString Get_count() override;
  std::shared_ptr<IXMLpartType> Get_part(int index) override;
  void Set_count(const QString& value) override;
  std::shared_ptr<IXMLpartType> Add() override;
  std::shared_ptr<IXMLpartType> Insert(int index) override;
};

// The accessors shared by the four band classes.
template <class Interface>
class TXMLband : public TXMLNode, public Interface {
 public:
  using TXMLNode::TXMLNode;
  // Bands keep their values in attributes, while parts and sheets keep theirs in child elements;
  // swapping the helpers would look for the values in the wrong place. The bodies stand in the
  // header because a template must be visible where it is used.
  QString Get_val() override { return Attribute("val"); }
  QString Get_th() override { return Attribute("th"); }
  // Uses the variant form of the attribute access, as its setter does, in line with the variant
  // type in IXMLband.
  QVariant Get_sg() override { return GetAttributeValue("sg"); }
  void Set_val(const QString& value) override { SetAttribute("val", value); }
  void Set_th(const QString& value) override { SetAttribute("th", value); }
  void Set_sg(const QVariant& value) override { SetAttributeValue("sg", value); }
};
// The template argument makes this class implement the interface of its own edge. The class does
// not hold the element name; TXMLpartType passes it when it asks for the child.
class TXMLbl1 : public TXMLband<IXMLbl1> {
 public:
  using TXMLband::TXMLband;
};
class TXMLbl2 : public TXMLband<IXMLbl2> {
 public:
  using TXMLband::TXMLband;
};
class TXMLbw1 : public TXMLband<IXMLbw1> {
 public:
  using TXMLband::TXMLband;
};
class TXMLbw2 : public TXMLband<IXMLbw2> {
 public:
  using TXMLband::TXMLband;
};

// Stands after the band classes and gives access to them by four getters; the bands are created in
// the .cpp file, where both their classes and their interfaces are complete.
class TXMLpartType : public TXMLNode, public IXMLpartType {
 public:
  using TXMLNode::TXMLNode;
  QString Get_len() override;
  QString Get_wid() override;
  QString Get_qty() override;
  QVariant Get_ini() override;
  QString Get_rot() override;
  std::shared_ptr<IXMLbl1> Get_bl1() override;
  std::shared_ptr<IXMLbl2> Get_bl2() override;
  std::shared_ptr<IXMLbw1> Get_bw1() override;
  std::shared_ptr<IXMLbw2> Get_bw2() override;
  void Set_len(const QString& value) override;
  void Set_wid(const QString& value) override;
  void Set_qty(const QString& value) override;
  void Set_ini(const QVariant& value) override;
  void Set_rot(const QString& value) override;
};

// Has no values of its own. Both getters return collection bindings, each with its own item tag
// and count attribute.
class TXMLdiagrams : public TXMLNode, public IXMLdiagrams {
 public:
  using TXMLNode::TXMLNode;
  std::shared_ptr<IXMLelementsType> Get_elements() override;
  std::shared_ptr<IXMLoffcutsType> Get_offcuts() override;
};

class TXMLelementsType : public TXMLNodeCollection, public IXMLelementsType {
 public:
  // The item tag is the single letter e, and Get_e is named after it; the constructor is the one
  // place that sets the tag for reading, adding and inserting.
  TXMLelementsType(XMLDocumentData document, pugi::xml_node node)
      : TXMLNodeCollection(std::move(document), node, "e") {}
  QString Get_count() override;
  std::shared_ptr<IXMLelemType> Get_e(int index) override;
  void Set_count(const QString& value) override;
  std::shared_ptr<IXMLelemType> Add() override;
  std::shared_ptr<IXMLelemType> Insert(int index) override;
};

// Reads and writes child elements of one placed item. Changing one coordinate leaves the other
// three alone, so moving an item takes several calls.
class TXMLelemType : public TXMLNode, public IXMLelemType {
 public:
  using TXMLNode::TXMLNode;
  QString Get_tnb() override;
  QString Get_x() override;
  QString Get_y() override;
  QString Get_x1() override;
  QString Get_y1() override;
  QString Get_rot() override;
  QString Get_enb() override;
  QString Get_ini() override;
  void Set_tnb(const QString& value) override;
  void Set_x(const QString& value) override;
  void Set_y(const QString& value) override;
  void Set_x1(const QString& value) override;
  void Set_y1(const QString& value) override;
  void Set_rot(const QString& value) override;
  void Set_enb(const QString& value) override;
  void Set_ini(const QString& value) override;
};

class TXMLoffcutsType : public TXMLNodeCollection, public IXMLoffcutsType {
 public:
  // Same pattern with the tag o, so elements and offcuts stay apart even though their coordinate
  // fields have equal names.
  TXMLoffcutsType(XMLDocumentData document, pugi::xml_node node)
      : TXMLNodeCollection(std::move(document), node, "o") {}
  QString Get_count() override;
  std::shared_ptr<IXMLoffcutType> Get_o(int index) override;
  void Set_count(const QString& value) override;
  std::shared_ptr<IXMLoffcutType> Add() override;
  std::shared_ptr<IXMLoffcutType> Insert(int index) override;
};

// Not derived from TXMLelemType in spite of the shared field names, so a change to those fields
// has to be made in both classes.
class TXMLoffcutType : public TXMLNode, public IXMLoffcutType {
 public:
  using TXMLNode::TXMLNode;
  QString Get_tnb() override;
  QString Get_x() override;
  QString Get_y() override;
  QString Get_x1() override;
  QString Get_y1() override;
  void Set_tnb(const QString& value) override;
  void Set_x(const QString& value) override;
  void Set_y(const QString& value) override;
  void Set_x1(const QString& value) override;
  void Set_y1(const QString& value) override;
};

// The root of a project document; null when the document element is not
// lmox_root. A document without one gets an empty lmox_root.
std::shared_ptr<IXMLlmox_root> Getlmox_root(TXMLDocument& document);
