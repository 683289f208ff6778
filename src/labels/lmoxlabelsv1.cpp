#include "labels/lmoxlabelsv1.h"

#include "platform/FormatSettings.h"

namespace {
// "true"/"false" in any case, or a whole number (0 is false), as the
// platform's conversion reads them.
bool TextToBool(const QString& text) {
  const QString t = text.trimmed();
  if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
    return true;
  if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
    return false;
  int32_t number = 0;
  if (TryStrToInt(t, number))
    return number != 0;
  throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(text));
}

QString BoolToText(bool value) {
  return value ? QStringLiteral("true") : QStringLiteral("false");
}
}  // namespace

// lmox_label
QString TXMLlmox_label::Get_version() {
  return Attribute("version");
}
std::shared_ptr<IXMLlmox_label_Labels> TXMLlmox_label::Get_Labels() {
  return ChildAs<TXMLlmox_label_Labels>("Labels");
}
std::shared_ptr<IXMLlmox_label_Content> TXMLlmox_label::Get_Content() {
  return ChildAs<TXMLlmox_label_Content>("Content");
}
void TXMLlmox_label::Set_version(const QString& value) {
  SetAttribute("version", value);
}

// Labels
QString TXMLlmox_label_Labels::Get_count() {
  return Attribute("count");
}
QString TXMLlmox_label_Labels::Get_active() {
  return Attribute("active");
}
std::shared_ptr<IXMLLabelType> TXMLlmox_label_Labels::Get_Label(int index) {
  return ItemAs<TXMLLabelType>(index);
}
void TXMLlmox_label_Labels::Set_count(const QString& value) {
  SetAttribute("count", value);
}
void TXMLlmox_label_Labels::Set_active(const QString& value) {
  SetAttribute("active", value);
}
std::shared_ptr<IXMLLabelType> TXMLlmox_label_Labels::Add() {
  return AddAs<TXMLLabelType>();
}
std::shared_ptr<IXMLLabelType> TXMLlmox_label_Labels::Insert(int index) {
  return InsertAs<TXMLLabelType>(index);
}

// Label
QString TXMLLabelType::Get_Name() {
  return Attribute("Name");
}
QString TXMLLabelType::Get_SizeUnit() {
  return GetChildText("SizeUnit");
}
QString TXMLLabelType::Get_SizeWidth() {
  return GetChildText("SizeWidth");
}
QString TXMLLabelType::Get_SizeLength() {
  return GetChildText("SizeLength");
}
QString TXMLLabelType::Get_MarginUnit() {
  return GetChildText("MarginUnit");
}
QString TXMLLabelType::Get_MarginLeft() {
  return GetChildText("MarginLeft");
}
QString TXMLLabelType::Get_MarginRight() {
  return GetChildText("MarginRight");
}
QString TXMLLabelType::Get_MarginTop() {
  return GetChildText("MarginTop");
}
QString TXMLLabelType::Get_MarginBottom() {
  return GetChildText("MarginBottom");
}
QString TXMLLabelType::Get_GutterUnit() {
  return GetChildText("GutterUnit");
}
QString TXMLLabelType::Get_GutterHorizontal() {
  return GetChildText("GutterHorizontal");
}
QString TXMLLabelType::Get_GutterVertical() {
  return GetChildText("GutterVertical");
}
QString TXMLLabelType::Get_LayoutRows() {
  return GetChildText("LayoutRows");
}
QString TXMLLabelType::Get_LayoutColumns() {
  return GetChildText("LayoutColumns");
}
void TXMLLabelType::Set_Name(const QString& value) {
  SetAttribute("Name", value);
}
void TXMLLabelType::Set_SizeUnit(const QString& value) {
  SetChildText("SizeUnit", value);
}
void TXMLLabelType::Set_SizeWidth(const QString& value) {
  SetChildText("SizeWidth", value);
}
void TXMLLabelType::Set_SizeLength(const QString& value) {
  SetChildText("SizeLength", value);
}
void TXMLLabelType::Set_MarginUnit(const QString& value) {
  SetChildText("MarginUnit", value);
}
void TXMLLabelType::Set_MarginLeft(const QString& value) {
  SetChildText("MarginLeft", value);
}
void TXMLLabelType::Set_MarginRight(const QString& value) {
  SetChildText("MarginRight", value);
}
void TXMLLabelType::Set_MarginTop(const QString& value) {
  SetChildText("MarginTop", value);
}
void TXMLLabelType::Set_MarginBottom(const QString& value) {
  SetChildText("MarginBottom", value);
}
void TXMLLabelType::Set_GutterUnit(const QString& value) {
  SetChildText("GutterUnit", value);
}
void TXMLLabelType::Set_GutterHorizontal(const QString& value) {
  SetChildText("GutterHorizontal", value);
}
void TXMLLabelType::Set_GutterVertical(const QString& value) {
  SetChildText("GutterVertical", value);
}
void TXMLLabelType::Set_LayoutRows(const QString& value) {
  SetChildText("LayoutRows", value);
}
void TXMLLabelType::Set_LayoutColumns(const QString& value) {
  SetChildText("LayoutColumns", value);
}

// Content
std::shared_ptr<IXMLlmox_label_Content_Part> TXMLlmox_label_Content::Get_Part() {
  return ChildAs<TXMLlmox_label_Content_Part>("Part");
}
std::shared_ptr<IXMLlmox_label_Content_UsedTable> TXMLlmox_label_Content::Get_UsedTable() {
  return ChildAs<TXMLlmox_label_Content_UsedTable>("UsedTable");
}
std::shared_ptr<IXMLlmox_label_Content_Offcut> TXMLlmox_label_Content::Get_Offcut() {
  return ChildAs<TXMLlmox_label_Content_Offcut>("Offcut");
}

// Part, UsedTable, Offcut
template <class I>
bool TXMLLabelContentKind<I>::Get_output() {
  return TextToBool(Attribute("output"));
}
template <class I>
bool TXMLLabelContentKind<I>::Get_border() {
  return TextToBool(Attribute("border"));
}
template <class I>
std::shared_ptr<IXMLItemType> TXMLLabelContentKind<I>::Get_Item() {
  return ChildAs<TXMLItemType>("Item");
}
template <class I>
void TXMLLabelContentKind<I>::Set_output(bool value) {
  SetAttribute("output", BoolToText(value));
}
template <class I>
void TXMLLabelContentKind<I>::Set_border(bool value) {
  SetAttribute("border", BoolToText(value));
}
template class TXMLLabelContentKind<IXMLlmox_label_Content_Part>;
template class TXMLLabelContentKind<IXMLlmox_label_Content_UsedTable>;
template class TXMLLabelContentKind<IXMLlmox_label_Content_Offcut>;

// Item
std::shared_ptr<IXMLItemType_Size> TXMLItemType::Get_Size() {
  return ChildAs<TXMLItemType_Size>("Size");
}
std::shared_ptr<IXMLItemType_Name> TXMLItemType::Get_Name() {
  return ChildAs<TXMLItemType_Name>("Name");
}
std::shared_ptr<IXMLItemType_Company> TXMLItemType::Get_Company() {
  return ChildAs<TXMLItemType_Company>("Company");
}
std::shared_ptr<IXMLItemType_Project> TXMLItemType::Get_Project() {
  return ChildAs<TXMLItemType_Project>("Project");
}
std::shared_ptr<IXMLItemType_Author> TXMLItemType::Get_Author() {
  return ChildAs<TXMLItemType_Author>("Author");
}
std::shared_ptr<IXMLItemType_Client> TXMLItemType::Get_Client() {
  return ChildAs<TXMLItemType_Client>("Client");
}
std::shared_ptr<IXMLItemType_Address> TXMLItemType::Get_Address() {
  return ChildAs<TXMLItemType_Address>("Address");
}
std::shared_ptr<IXMLItemType_Phone> TXMLItemType::Get_Phone() {
  return ChildAs<TXMLItemType_Phone>("Phone");
}
std::shared_ptr<IXMLItemType_Note> TXMLItemType::Get_Note() {
  return ChildAs<TXMLItemType_Note>("Note");
}
std::shared_ptr<IXMLItemType_Date> TXMLItemType::Get_Date() {
  return ChildAs<TXMLItemType_Date>("Date");
}

// The ten fields
template <class I>
bool TXMLItemField<I>::Get_bold() {
  return TextToBool(Attribute("bold"));
}
template <class I>
int TXMLItemField<I>::Get_fontsize() {
  return StrToInt(Attribute("fontsize"));
}
template <class I>
bool TXMLItemField<I>::Get_output() {
  return TextToBool(Attribute("output"));
}
template <class I>
QString TXMLItemField<I>::Get_text() {
  return Attribute("text");
}
template <class I>
void TXMLItemField<I>::Set_bold(bool value) {
  SetAttribute("bold", BoolToText(value));
}
template <class I>
void TXMLItemField<I>::Set_fontsize(int value) {
  SetAttribute("fontsize", QString::number(value));
}
template <class I>
void TXMLItemField<I>::Set_output(bool value) {
  SetAttribute("output", BoolToText(value));
}
template <class I>
void TXMLItemField<I>::Set_text(const QString& value) {
  SetAttribute("text", value);
}
template class TXMLItemField<IXMLItemType_Size>;
template class TXMLItemField<IXMLItemType_Name>;
template class TXMLItemField<IXMLItemType_Company>;
template class TXMLItemField<IXMLItemType_Project>;
template class TXMLItemField<IXMLItemType_Author>;
template class TXMLItemField<IXMLItemType_Client>;
template class TXMLItemField<IXMLItemType_Address>;
template class TXMLItemField<IXMLItemType_Phone>;
template class TXMLItemField<IXMLItemType_Note>;
template class TXMLItemField<IXMLItemType_Date>;

std::shared_ptr<IXMLlmox_label> GetLabelTemplate(TXMLDocument& document) {
  return document.GetDocBinding<TXMLlmox_label>("lmox_label");
}

std::shared_ptr<IXMLLabelContentKind> ContentKind(IXMLlmox_label_Content& content, int kind) {
  switch (kind) {
    case LabelKind::Part:
      return content.Get_Part();
    case LabelKind::UsedTable:
      return content.Get_UsedTable();
    case LabelKind::Offcut:
      return content.Get_Offcut();
    default:
      return nullptr;
  }
}

std::shared_ptr<IXMLItemField> ItemField(IXMLItemType& item, int index) {
  switch (LabelField(index)) {
    case LabelField::Size:
      return item.Get_Size();
    case LabelField::Name:
      return item.Get_Name();
    case LabelField::Company:
      return item.Get_Company();
    case LabelField::Project:
      return item.Get_Project();
    case LabelField::Author:
      return item.Get_Author();
    case LabelField::Client:
      return item.Get_Client();
    case LabelField::Address:
      return item.Get_Address();
    case LabelField::Phone:
      return item.Get_Phone();
    case LabelField::Note:
      return item.Get_Note();
    case LabelField::Date:
      return item.Get_Date();
  }
  throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}
