#pragma once
// Typed access to the label layout document (document element lmox_label):
// one binding class per element, each with its interface of getters and
// setters. The bindings hold no data: every value lives in the document's
// nodes, and an element or attribute that an accessor reaches and the file
// lacks is created, empty, in the document in memory.
//
// Texts are returned as they stand. The Boolean and integer getters convert
// the attribute's text and raise EConvertError when it is missing, empty or
// not convertible; the setters write Booleans as "true" and "false" and
// integers in decimal.
#include "platform/Xml.h"

#include <QString>
#include <memory>

class IXMLlmox_label;
class IXMLlmox_label_Labels;
class IXMLLabelType;
class IXMLlmox_label_Content;
class IXMLLabelContentKind;
class IXMLlmox_label_Content_Part;
class IXMLlmox_label_Content_UsedTable;
class IXMLlmox_label_Content_Offcut;
class IXMLItemType;
class IXMLItemField;
class IXMLItemType_Size;
class IXMLItemType_Name;
class IXMLItemType_Company;
class IXMLItemType_Project;
class IXMLItemType_Author;
class IXMLItemType_Client;
class IXMLItemType_Address;
class IXMLItemType_Phone;
class IXMLItemType_Note;
class IXMLItemType_Date;

// --- Interfaces ---

class IXMLlmox_label : public virtual IXMLNode {
 public:
  virtual QString Get_version() = 0;
  virtual std::shared_ptr<IXMLlmox_label_Labels> Get_Labels() = 0;
  virtual std::shared_ptr<IXMLlmox_label_Content> Get_Content() = 0;
  virtual void Set_version(const QString& value) = 0;
};

// The label sheet styles; items are the Label children in document order.
class IXMLlmox_label_Labels : public virtual IXMLNodeCollection {
 public:
  virtual QString Get_count() = 0;
  virtual QString Get_active() = 0;
  // EListError outside the items.
  virtual std::shared_ptr<IXMLLabelType> Get_Label(int index) = 0;
  virtual void Set_count(const QString& value) = 0;
  virtual void Set_active(const QString& value) = 0;
  virtual std::shared_ptr<IXMLLabelType> Add() = 0;
  virtual std::shared_ptr<IXMLLabelType> Insert(int index) = 0;
};

// One label sheet style.
class IXMLLabelType : public virtual IXMLNode {
 public:
  virtual QString Get_Name() = 0;
  virtual QString Get_SizeUnit() = 0;
  virtual QString Get_SizeWidth() = 0;
  virtual QString Get_SizeLength() = 0;
  virtual QString Get_MarginUnit() = 0;
  virtual QString Get_MarginLeft() = 0;
  virtual QString Get_MarginRight() = 0;
  virtual QString Get_MarginTop() = 0;
  virtual QString Get_MarginBottom() = 0;
  virtual QString Get_GutterUnit() = 0;
  virtual QString Get_GutterHorizontal() = 0;
  virtual QString Get_GutterVertical() = 0;
  virtual QString Get_LayoutRows() = 0;
  virtual QString Get_LayoutColumns() = 0;
  virtual void Set_Name(const QString& value) = 0;
  virtual void Set_SizeUnit(const QString& value) = 0;
  virtual void Set_SizeWidth(const QString& value) = 0;
  virtual void Set_SizeLength(const QString& value) = 0;
  virtual void Set_MarginUnit(const QString& value) = 0;
  virtual void Set_MarginLeft(const QString& value) = 0;
  virtual void Set_MarginRight(const QString& value) = 0;
  virtual void Set_MarginTop(const QString& value) = 0;
  virtual void Set_MarginBottom(const QString& value) = 0;
  virtual void Set_GutterUnit(const QString& value) = 0;
  virtual void Set_GutterHorizontal(const QString& value) = 0;
  virtual void Set_GutterVertical(const QString& value) = 0;
  virtual void Set_LayoutRows(const QString& value) = 0;
  virtual void Set_LayoutColumns(const QString& value) = 0;
};

class IXMLlmox_label_Content : public virtual IXMLNode {
 public:
  virtual std::shared_ptr<IXMLlmox_label_Content_Part> Get_Part() = 0;
  virtual std::shared_ptr<IXMLlmox_label_Content_UsedTable> Get_UsedTable() = 0;
  virtual std::shared_ptr<IXMLlmox_label_Content_Offcut> Get_Offcut() = 0;
};

// What the labels of one kind carry; the three kinds share this shape.
class IXMLLabelContentKind : public virtual IXMLNode {
 public:
  virtual bool Get_output() = 0;
  virtual bool Get_border() = 0;
  virtual std::shared_ptr<IXMLItemType> Get_Item() = 0;
  virtual void Set_output(bool value) = 0;
  virtual void Set_border(bool value) = 0;
};
class IXMLlmox_label_Content_Part : public virtual IXMLLabelContentKind {};
class IXMLlmox_label_Content_UsedTable : public virtual IXMLLabelContentKind {};
class IXMLlmox_label_Content_Offcut : public virtual IXMLLabelContentKind {};

// The ten fields of a label, in their order on the label.
class IXMLItemType : public virtual IXMLNode {
 public:
  virtual std::shared_ptr<IXMLItemType_Size> Get_Size() = 0;
  virtual std::shared_ptr<IXMLItemType_Name> Get_Name() = 0;
  virtual std::shared_ptr<IXMLItemType_Company> Get_Company() = 0;
  virtual std::shared_ptr<IXMLItemType_Project> Get_Project() = 0;
  virtual std::shared_ptr<IXMLItemType_Author> Get_Author() = 0;
  virtual std::shared_ptr<IXMLItemType_Client> Get_Client() = 0;
  virtual std::shared_ptr<IXMLItemType_Address> Get_Address() = 0;
  virtual std::shared_ptr<IXMLItemType_Phone> Get_Phone() = 0;
  virtual std::shared_ptr<IXMLItemType_Note> Get_Note() = 0;
  virtual std::shared_ptr<IXMLItemType_Date> Get_Date() = 0;
};

// One line of a label; the ten fields share this shape.
class IXMLItemField : public virtual IXMLNode {
 public:
  virtual bool Get_bold() = 0;
  virtual int Get_fontsize() = 0;
  virtual bool Get_output() = 0;
  virtual QString Get_text() = 0;
  virtual void Set_bold(bool value) = 0;
  virtual void Set_fontsize(int value) = 0;
  virtual void Set_output(bool value) = 0;
  virtual void Set_text(const QString& value) = 0;
};
class IXMLItemType_Size : public virtual IXMLItemField {};
class IXMLItemType_Name : public virtual IXMLItemField {};
class IXMLItemType_Company : public virtual IXMLItemField {};
class IXMLItemType_Project : public virtual IXMLItemField {};
class IXMLItemType_Author : public virtual IXMLItemField {};
class IXMLItemType_Client : public virtual IXMLItemField {};
class IXMLItemType_Address : public virtual IXMLItemField {};
class IXMLItemType_Phone : public virtual IXMLItemField {};
class IXMLItemType_Note : public virtual IXMLItemField {};
class IXMLItemType_Date : public virtual IXMLItemField {};

// --- Binding classes ---

class TXMLlmox_label : public TXMLNode, public IXMLlmox_label {
 public:
  using TXMLNode::TXMLNode;
  QString Get_version() override;
  std::shared_ptr<IXMLlmox_label_Labels> Get_Labels() override;
  std::shared_ptr<IXMLlmox_label_Content> Get_Content() override;
  void Set_version(const QString& value) override;
};

class TXMLlmox_label_Labels : public TXMLNodeCollection, public IXMLlmox_label_Labels {
 public:
  TXMLlmox_label_Labels(XMLDocumentData document, pugi::xml_node node)
      : TXMLNodeCollection(std::move(document), node, "Label") {}
  QString Get_count() override;
  QString Get_active() override;
  std::shared_ptr<IXMLLabelType> Get_Label(int index) override;
  void Set_count(const QString& value) override;
  void Set_active(const QString& value) override;
  std::shared_ptr<IXMLLabelType> Add() override;
  std::shared_ptr<IXMLLabelType> Insert(int index) override;
};

class TXMLLabelType : public TXMLNode, public IXMLLabelType {
 public:
  using TXMLNode::TXMLNode;
  QString Get_Name() override;
  QString Get_SizeUnit() override;
  QString Get_SizeWidth() override;
  QString Get_SizeLength() override;
  QString Get_MarginUnit() override;
  QString Get_MarginLeft() override;
  QString Get_MarginRight() override;
  QString Get_MarginTop() override;
  QString Get_MarginBottom() override;
  QString Get_GutterUnit() override;
  QString Get_GutterHorizontal() override;
  QString Get_GutterVertical() override;
  QString Get_LayoutRows() override;
  QString Get_LayoutColumns() override;
  void Set_Name(const QString& value) override;
  void Set_SizeUnit(const QString& value) override;
  void Set_SizeWidth(const QString& value) override;
  void Set_SizeLength(const QString& value) override;
  void Set_MarginUnit(const QString& value) override;
  void Set_MarginLeft(const QString& value) override;
  void Set_MarginRight(const QString& value) override;
  void Set_MarginTop(const QString& value) override;
  void Set_MarginBottom(const QString& value) override;
  void Set_GutterUnit(const QString& value) override;
  void Set_GutterHorizontal(const QString& value) override;
  void Set_GutterVertical(const QString& value) override;
  void Set_LayoutRows(const QString& value) override;
  void Set_LayoutColumns(const QString& value) override;
};

class TXMLlmox_label_Content : public TXMLNode, public IXMLlmox_label_Content {
 public:
  using TXMLNode::TXMLNode;
  std::shared_ptr<IXMLlmox_label_Content_Part> Get_Part() override;
  std::shared_ptr<IXMLlmox_label_Content_UsedTable> Get_UsedTable() override;
  std::shared_ptr<IXMLlmox_label_Content_Offcut> Get_Offcut() override;
};

// Shared implementation of the three kinds.
template <class Interface>
class TXMLLabelContentKind : public TXMLNode, public Interface {
 public:
  using TXMLNode::TXMLNode;
  bool Get_output() override;
  bool Get_border() override;
  std::shared_ptr<IXMLItemType> Get_Item() override;
  void Set_output(bool value) override;
  void Set_border(bool value) override;
};
class TXMLlmox_label_Content_Part : public TXMLLabelContentKind<IXMLlmox_label_Content_Part> {
 public:
  using TXMLLabelContentKind::TXMLLabelContentKind;
};
class TXMLlmox_label_Content_UsedTable : public TXMLLabelContentKind<IXMLlmox_label_Content_UsedTable> {
 public:
  using TXMLLabelContentKind::TXMLLabelContentKind;
};
class TXMLlmox_label_Content_Offcut : public TXMLLabelContentKind<IXMLlmox_label_Content_Offcut> {
 public:
  using TXMLLabelContentKind::TXMLLabelContentKind;
};

class TXMLItemType : public TXMLNode, public IXMLItemType {
 public:
  using TXMLNode::TXMLNode;
  std::shared_ptr<IXMLItemType_Size> Get_Size() override;
  std::shared_ptr<IXMLItemType_Name> Get_Name() override;
  std::shared_ptr<IXMLItemType_Company> Get_Company() override;
  std::shared_ptr<IXMLItemType_Project> Get_Project() override;
  std::shared_ptr<IXMLItemType_Author> Get_Author() override;
  std::shared_ptr<IXMLItemType_Client> Get_Client() override;
  std::shared_ptr<IXMLItemType_Address> Get_Address() override;
  std::shared_ptr<IXMLItemType_Phone> Get_Phone() override;
  std::shared_ptr<IXMLItemType_Note> Get_Note() override;
  std::shared_ptr<IXMLItemType_Date> Get_Date() override;
};

// Shared implementation of the ten fields.
template <class Interface>
class TXMLItemField : public TXMLNode, public Interface {
 public:
  using TXMLNode::TXMLNode;
  bool Get_bold() override;
  int Get_fontsize() override;
  bool Get_output() override;
  QString Get_text() override;
  void Set_bold(bool value) override;
  void Set_fontsize(int value) override;
  void Set_output(bool value) override;
  void Set_text(const QString& value) override;
};
#define LUMORA_LABEL_FIELD_CLASS(Field)                                     \
  class TXMLItemType_##Field : public TXMLItemField<IXMLItemType_##Field> { \
   public:                                                                  \
    using TXMLItemField::TXMLItemField;                                     \
  };
LUMORA_LABEL_FIELD_CLASS(Size)
LUMORA_LABEL_FIELD_CLASS(Name)
LUMORA_LABEL_FIELD_CLASS(Company)
LUMORA_LABEL_FIELD_CLASS(Project)
LUMORA_LABEL_FIELD_CLASS(Author)
LUMORA_LABEL_FIELD_CLASS(Client)
LUMORA_LABEL_FIELD_CLASS(Address)
LUMORA_LABEL_FIELD_CLASS(Phone)
LUMORA_LABEL_FIELD_CLASS(Note)
LUMORA_LABEL_FIELD_CLASS(Date)
#undef LUMORA_LABEL_FIELD_CLASS

// The root of a label document; null when the document element is not
// lmox_label. The document is made active (its file loaded) when it is not.
std::shared_ptr<IXMLlmox_label> GetLabelTemplate(TXMLDocument& document);

// --- Reaching the kinds and fields by number ---

// Label kinds as the print dialog numbers them.
namespace LabelKind {
enum : int { Part = 1, UsedTable = 2, Offcut = 3 };
}
// The kind's element of Content; null for a number outside 1 to 3.
std::shared_ptr<IXMLLabelContentKind> ContentKind(IXMLlmox_label_Content& content, int kind);

// The fields in their order on the label.
constexpr int LabelFieldCount = 10;
enum class LabelField { Size, Name, Company, Project, Author, Client, Address, Phone, Note, Date };
// Field `index` (0 to 9, in the order above) of an Item.
std::shared_ptr<IXMLItemField> ItemField(IXMLItemType& item, int index);
