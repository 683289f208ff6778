#pragma once
// XML documents of the program's own files, on pugixml, in the manner the
// typed bindings (TXML... classes with IXML... interfaces) are built on:
// an element or attribute asked for by name is created, empty, when it is
// missing, so setters build the tree as they go and getters on a file that
// lacks a value read it as empty. Nothing is indented or reformatted: a
// loaded file saves back with its own declaration, comments and white space,
// and new elements are appended without white space of their own.
#include "platform/Exception.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <cstring>
#include <memory>
#include <pugixml.hpp>

// A file that cannot be parsed, or a document operation that is not allowed.
class EXMLDocError : public Exception {
 public:
  using Exception::Exception;
};

// An item index outside a collection's items.
class EListError : public Exception {
 public:
  using Exception::Exception;
};

// Nodes share the document, so one handed out stays valid after the
// document component has let the document go.
using XMLDocumentData = std::shared_ptr<pugi::xml_document>;

// What every element offers.
class IXMLNode {
 public:
  virtual ~IXMLNode() = default;
  virtual QString NodeName() const = 0;
  // The element's text (its first text child); empty when it has none.
  virtual QString Text() const = 0;
  virtual void SetText(const QString& text) = 0;
  // The text as a variant: null when the element holds no text.
  virtual QVariant NodeValue() const = 0;
  virtual void SetNodeValue(const QVariant& value) = 0;
  // The first child element of that name, created when missing.
  virtual std::shared_ptr<IXMLNode> ChildNode(const char* name) = 0;
  // Appends a new child element.
  virtual std::shared_ptr<IXMLNode> AddChild(const char* name) = 0;
  // Attributes by name; the getters create a missing attribute, empty.
  virtual QString Attribute(const char* name) = 0;
  virtual void SetAttribute(const char* name, const QString& value) = 0;
};

// An element whose children are a list of like items, named by the item tag.
class IXMLNodeCollection : public virtual IXMLNode {
 public:
  // Number of items (children named by the item tag).
  virtual int Count() const = 0;
  // Item index (from 0, document order); EListError outside the items.
  virtual std::shared_ptr<IXMLNode> Node(int index) = 0;
  virtual void Delete(int index) = 0;
};

class TXMLNode : public virtual IXMLNode {
 public:
  TXMLNode(XMLDocumentData document, pugi::xml_node node);

  QString NodeName() const override;
  QString Text() const override;
  void SetText(const QString& text) override;
  QVariant NodeValue() const override;
  void SetNodeValue(const QVariant& value) override;
  std::shared_ptr<IXMLNode> ChildNode(const char* name) override;
  std::shared_ptr<IXMLNode> AddChild(const char* name) override;
  QString Attribute(const char* name) override;
  void SetAttribute(const char* name, const QString& value) override;

  pugi::xml_node Element() const { return node; }

 protected:
  // Accessors of the typed bindings.
  pugi::xml_node ChildElement(const char* name);
  QString GetChildText(const char* name) { return TextOf(ChildElement(name)); }
  void SetChildText(const char* name, const QString& value);
  QVariant GetChildValue(const char* name) { return ValueOf(ChildElement(name)); }
  void SetChildValue(const char* name, const QVariant& value) { SetChildText(name, value.toString()); }
  QVariant GetAttributeValue(const char* name);
  void SetAttributeValue(const char* name, const QVariant& value) { SetAttribute(name, value.toString()); }
  // The child element bound to its class.
  template <class T>
  std::shared_ptr<T> ChildAs(const char* name) {
    return std::make_shared<T>(document, ChildElement(name));
  }

  static QString TextOf(pugi::xml_node element);
  static QVariant ValueOf(pugi::xml_node element);

  XMLDocumentData document;
  pugi::xml_node node;
};

class TXMLNodeCollection : public TXMLNode, public virtual IXMLNodeCollection {
 public:
  // An empty item tag makes a collection that cannot add items.
  TXMLNodeCollection(XMLDocumentData document, pugi::xml_node node, const char* itemTag);

  int Count() const override;
  std::shared_ptr<IXMLNode> Node(int index) override;
  void Delete(int index) override;
  QString ItemTag() const { return QString::fromUtf8(itemTag); }

  // The element of item index (from 0, document order); EListError outside
  // the items. Read in order, a long list costs one step an item.
  pugi::xml_node ItemElement(int index);

 protected:
  pugi::xml_node AddItem();
  pugi::xml_node InsertItem(int index);
  template <class T>
  std::shared_ptr<T> ItemAs(int index) {
    return std::make_shared<T>(document, ItemElement(index));
  }
  template <class T>
  std::shared_ptr<T> AddAs() {
    return std::make_shared<T>(document, AddItem());
  }
  template <class T>
  std::shared_ptr<T> InsertAs(int index) {
    return std::make_shared<T>(document, InsertItem(index));
  }

 private:
  const char* itemTag;
  // The last item reached: walking on from it keeps reading a long list in
  // order linear. Any change of the items forgets it.
  int cursorIndex = -1;
  pugi::xml_node cursor;
};

// For writers that build a new item whole, many thousands of them in a long
// list: each appends what the bindings' setters would create on a fresh
// element (its child, or its attribute), with the same text, without the
// search for an existing one or a binding object per item.
namespace XMLAppend {
// A new child element holding the text.
pugi::xml_node TextChild(pugi::xml_node parent, const char* name, const QString& text);
// The same with a whole number, written as QString::number writes it.
pugi::xml_node TextChild(pugi::xml_node parent, const char* name, int32_t value);
// A new attribute holding the text.
void Attribute(pugi::xml_node node, const char* name, const QString& value);
}  // namespace XMLAppend

// For readers of such lists: what the bindings' getters give, for a whole
// item at a time.
namespace XMLRead {
// The first child element of each name (names in the order the writers put
// them), found in one pass over the item's children; a name the item lacks
// is appended, empty, as a getter would.
void Children(pugi::xml_node item, const char* const* names, size_t count, pugi::xml_node* found);
// The element's text: its first text child, empty when it has none.
QString Text(pugi::xml_node element);
// The text as a variant: null when the element holds no text.
QVariant Value(pugi::xml_node element);
// The attribute's text; a missing attribute is appended, empty.
QString Attribute(pugi::xml_node node, const char* name);
}  // namespace XMLRead

// The document component: loads a named file when made active, is filled,
// saves to its file name.
class TXMLDocument {
 public:
  QString FileName;

  bool Active() const { return data != nullptr; }
  // Making it active parses FileName (an empty name gives an empty
  // document); EXMLDocError when the file cannot be read or is not
  // well-formed XML. Making it inactive releases the document.
  void SetActive(bool active);
  // Active with this content; EXMLDocError when it is not well-formed.
  void LoadFromXML(const QByteArray& xml);
  QByteArray SaveToXML() const;
  // Saves to the path (FileName when empty) through a temporary file beside
  // it, so a failed save leaves the previous file; EFileError on failure.
  void SaveToFile(const QString& path = QString()) const;

  XMLDocumentData Data() const { return data; }

  // The document element bound to T when its name is `name`: the document
  // is made active first, and an empty element of that name is created when
  // it has none. Null when the document element has another name.
  template <class T>
  std::shared_ptr<T> GetDocBinding(const char* name) {
    pugi::xml_node root = DocumentElement(name);
    if (!root || std::strcmp(root.name(), name) != 0)
      return nullptr;
    return std::make_shared<T>(data, root);
  }

 private:
  pugi::xml_node DocumentElement(const char* nameIfNone);
  void Parse(const QByteArray& bytes, const QString& origin);
  XMLDocumentData data;
  bool byteOrderMark = false;
};
