#pragma once
// Typed access to the DXF settings file (document element lmox_dxf): the
// six layers, the six output items, the offered releases with their
// templates, and the path of the last file written. Every value is text;
// the bindings hold nothing of their own, every value lives in the
// document's nodes.
#include "platform/Xml.h"

#include <QString>
#include <memory>

class IXMLlmox_dxf;
class IXMLlayers;
class IXMLlayer;
class IXMLitems;
class IXMLitem;
class IXMLversions;
class IXMLversion;

// --- Interfaces ---

class IXMLlmox_dxf : public virtual IXMLNode {
 public:
  virtual QString Get_version() = 0;
  virtual QString Get_filepath() = 0;
  virtual std::shared_ptr<IXMLlayers> Get_layers() = 0;
  virtual std::shared_ptr<IXMLitems> Get_items() = 0;
  virtual std::shared_ptr<IXMLversions> Get_versions() = 0;
  virtual void Set_version(const QString& value) = 0;
  virtual void Set_filepath(const QString& value) = 0;
};

class IXMLlayers : public virtual IXMLNodeCollection {
 public:
  virtual std::shared_ptr<IXMLlayer> Get_layer(int index) = 0;
  virtual std::shared_ptr<IXMLlayer> Add() = 0;
  virtual std::shared_ptr<IXMLlayer> Insert(int index) = 0;
};

class IXMLitems : public virtual IXMLNodeCollection {
 public:
  virtual std::shared_ptr<IXMLitem> Get_item(int index) = 0;
  virtual std::shared_ptr<IXMLitem> Add() = 0;
  virtual std::shared_ptr<IXMLitem> Insert(int index) = 0;
};

class IXMLversions : public virtual IXMLNodeCollection {
 public:
  virtual QString Get_active() = 0;
  virtual QString Get_count() = 0;
  virtual std::shared_ptr<IXMLversion> Get_version(int index) = 0;
  virtual void Set_active(const QString& value) = 0;
  virtual void Set_count(const QString& value) = 0;
  virtual std::shared_ptr<IXMLversion> Add() = 0;
  virtual std::shared_ptr<IXMLversion> Insert(int index) = 0;
};

class IXMLlayer : public virtual IXMLNode {
 public:
  virtual QString Get_name() = 0;
  virtual QString Get_color() = 0;
  virtual QString Get_offview() = 0;
  virtual void Set_name(const QString& value) = 0;
  virtual void Set_color(const QString& value) = 0;
  virtual void Set_offview(const QString& value) = 0;
};

class IXMLitem : public virtual IXMLNode {
 public:
  virtual QString Get_name() = 0;
  virtual QString Get_layer() = 0;
  virtual QString Get_output() = 0;
  virtual void Set_name(const QString& value) = 0;
  virtual void Set_layer(const QString& value) = 0;
  virtual void Set_output(const QString& value) = 0;
};

class IXMLversion : public virtual IXMLNode {
 public:
  virtual QString Get_name() = 0;
  virtual QString Get_h1() = 0;
  virtual QString Get_h2() = 0;
  virtual QString Get_h3() = 0;
  virtual void Set_name(const QString& value) = 0;
  virtual void Set_h1(const QString& value) = 0;
  virtual void Set_h2(const QString& value) = 0;
  virtual void Set_h3(const QString& value) = 0;
};

// --- Classes ---

class TXMLlmox_dxf : public TXMLNode, public IXMLlmox_dxf {
 public:
  using TXMLNode::TXMLNode;
  QString Get_version() override;
  QString Get_filepath() override;
  std::shared_ptr<IXMLlayers> Get_layers() override;
  std::shared_ptr<IXMLitems> Get_items() override;
  std::shared_ptr<IXMLversions> Get_versions() override;
  void Set_version(const QString& value) override;
  void Set_filepath(const QString& value) override;
};

class TXMLlayers : public TXMLNodeCollection, public IXMLlayers {
 public:
  TXMLlayers(XMLDocumentData document, pugi::xml_node node)
      : TXMLNodeCollection(std::move(document), node, "layer") {}
  std::shared_ptr<IXMLlayer> Get_layer(int index) override;
  std::shared_ptr<IXMLlayer> Add() override;
  std::shared_ptr<IXMLlayer> Insert(int index) override;
};

class TXMLitems : public TXMLNodeCollection, public IXMLitems {
 public:
  TXMLitems(XMLDocumentData document, pugi::xml_node node)
      : TXMLNodeCollection(std::move(document), node, "item") {}
  std::shared_ptr<IXMLitem> Get_item(int index) override;
  std::shared_ptr<IXMLitem> Add() override;
  std::shared_ptr<IXMLitem> Insert(int index) override;
};

class TXMLversions : public TXMLNodeCollection, public IXMLversions {
 public:
  TXMLversions(XMLDocumentData document, pugi::xml_node node)
      : TXMLNodeCollection(std::move(document), node, "version") {}
  QString Get_active() override;
  QString Get_count() override;
  std::shared_ptr<IXMLversion> Get_version(int index) override;
  void Set_active(const QString& value) override;
  void Set_count(const QString& value) override;
  std::shared_ptr<IXMLversion> Add() override;
  std::shared_ptr<IXMLversion> Insert(int index) override;
};

class TXMLlayer : public TXMLNode, public IXMLlayer {
 public:
  using TXMLNode::TXMLNode;
  QString Get_name() override;
  QString Get_color() override;
  QString Get_offview() override;
  void Set_name(const QString& value) override;
  void Set_color(const QString& value) override;
  void Set_offview(const QString& value) override;
};

class TXMLitem : public TXMLNode, public IXMLitem {
 public:
  using TXMLNode::TXMLNode;
  QString Get_name() override;
  QString Get_layer() override;
  QString Get_output() override;
  void Set_name(const QString& value) override;
  void Set_layer(const QString& value) override;
  void Set_output(const QString& value) override;
};

class TXMLversion : public TXMLNode, public IXMLversion {
 public:
  using TXMLNode::TXMLNode;
  QString Get_name() override;
  QString Get_h1() override;
  QString Get_h2() override;
  QString Get_h3() override;
  void Set_name(const QString& value) override;
  void Set_h1(const QString& value) override;
  void Set_h2(const QString& value) override;
  void Set_h3(const QString& value) override;
};

// The root of a DXF settings document. Throws EXMLDocError when the
// document element is not lmox_dxf, so a foreign file is never read as
// settings nor written over.
std::shared_ptr<IXMLlmox_dxf> Getlmox_dxf(TXMLDocument& document);
