#include "export/lmoxdxfv1.h"

// lmox_dxf
QString TXMLlmox_dxf::Get_version() {
  return Attribute("version");
}
QString TXMLlmox_dxf::Get_filepath() {
  return Attribute("filepath");
}
std::shared_ptr<IXMLlayers> TXMLlmox_dxf::Get_layers() {
  return ChildAs<TXMLlayers>("layers");
}
std::shared_ptr<IXMLitems> TXMLlmox_dxf::Get_items() {
  return ChildAs<TXMLitems>("items");
}
std::shared_ptr<IXMLversions> TXMLlmox_dxf::Get_versions() {
  return ChildAs<TXMLversions>("versions");
}
void TXMLlmox_dxf::Set_version(const QString& value) {
  SetAttribute("version", value);
}
void TXMLlmox_dxf::Set_filepath(const QString& value) {
  SetAttribute("filepath", value);
}

// layers
std::shared_ptr<IXMLlayer> TXMLlayers::Get_layer(int index) {
  return ItemAs<TXMLlayer>(index);
}
std::shared_ptr<IXMLlayer> TXMLlayers::Add() {
  return AddAs<TXMLlayer>();
}
std::shared_ptr<IXMLlayer> TXMLlayers::Insert(int index) {
  return InsertAs<TXMLlayer>(index);
}

// items
std::shared_ptr<IXMLitem> TXMLitems::Get_item(int index) {
  return ItemAs<TXMLitem>(index);
}
std::shared_ptr<IXMLitem> TXMLitems::Add() {
  return AddAs<TXMLitem>();
}
std::shared_ptr<IXMLitem> TXMLitems::Insert(int index) {
  return InsertAs<TXMLitem>(index);
}

// versions
QString TXMLversions::Get_active() {
  return Attribute("active");
}
QString TXMLversions::Get_count() {
  return Attribute("count");
}
std::shared_ptr<IXMLversion> TXMLversions::Get_version(int index) {
  return ItemAs<TXMLversion>(index);
}
void TXMLversions::Set_active(const QString& value) {
  SetAttribute("active", value);
}
void TXMLversions::Set_count(const QString& value) {
  SetAttribute("count", value);
}
std::shared_ptr<IXMLversion> TXMLversions::Add() {
  return AddAs<TXMLversion>();
}
std::shared_ptr<IXMLversion> TXMLversions::Insert(int index) {
  return InsertAs<TXMLversion>(index);
}

// layer
QString TXMLlayer::Get_name() {
  return GetChildText("name");
}
QString TXMLlayer::Get_color() {
  return GetChildText("color");
}
QString TXMLlayer::Get_offview() {
  return GetChildText("offview");
}
void TXMLlayer::Set_name(const QString& value) {
  SetChildText("name", value);
}
void TXMLlayer::Set_color(const QString& value) {
  SetChildText("color", value);
}
void TXMLlayer::Set_offview(const QString& value) {
  SetChildText("offview", value);
}

// item
QString TXMLitem::Get_name() {
  return GetChildText("name");
}
QString TXMLitem::Get_layer() {
  return GetChildText("layer");
}
QString TXMLitem::Get_output() {
  return GetChildText("output");
}
void TXMLitem::Set_name(const QString& value) {
  SetChildText("name", value);
}
void TXMLitem::Set_layer(const QString& value) {
  SetChildText("layer", value);
}
void TXMLitem::Set_output(const QString& value) {
  SetChildText("output", value);
}

// version
QString TXMLversion::Get_name() {
  return GetChildText("name");
}
QString TXMLversion::Get_h1() {
  return GetChildText("h1");
}
QString TXMLversion::Get_h2() {
  return GetChildText("h2");
}
QString TXMLversion::Get_h3() {
  return GetChildText("h3");
}
void TXMLversion::Set_name(const QString& value) {
  SetChildText("name", value);
}
void TXMLversion::Set_h1(const QString& value) {
  SetChildText("h1", value);
}
void TXMLversion::Set_h2(const QString& value) {
  SetChildText("h2", value);
}
void TXMLversion::Set_h3(const QString& value) {
  SetChildText("h3", value);
}

std::shared_ptr<IXMLlmox_dxf> Getlmox_dxf(TXMLDocument& document) {
  std::shared_ptr<IXMLlmox_dxf> root = document.GetDocBinding<TXMLlmox_dxf>("lmox_dxf");
  if (!root)
    throw EXMLDocError(QStringLiteral("%1: the document element is not lmox_dxf").arg(document.FileName));
  return root;
}
