/*
 * Loads, edits and saves XML through pugixml, with Qt strings at the surface and UTF-8 inside.
 * TXMLDocument::Parse settles the encoding of the bytes and builds the tree; DocumentElement
 * activates the document when needed and gives the root from which nodes and collections are
 * reached. The wrappers carry the document beside a pugixml handle, which does not own its node.
 * Many lookups add what they do not find, so reading can change the tree and what SaveToXML writes
 * later. A collection remembers its last item, and its own changes must reset that memory.
 */
#include "platform/Xml.h"

#include "platform/SafeFile.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QRegularExpression>
#include <charconv>

namespace {
// Comments, declarations and whitespace-only text inside elements stay in the tree, so saving can
// write them back. Walks over children therefore have to test the node type.
constexpr unsigned ParseOptions = pugi::parse_full | pugi::parse_ws_pcdata;

// A text in UTF-8, read as a C string: a NUL in the text ends it, as it
// always has. The short ASCII texts a project is mostly made of (numbers,
// codes) are copied as they stand, without an array of their own.
class Utf8 {
 public:
  // Up to 63 ASCII characters fit the buffer, with one place kept for the final NUL; longer or
  // other text goes through toUtf8. An empty or null text takes the short way and gives "".
  explicit Utf8(const QString& text) {
    const qsizetype n = text.size();
    const QChar* in = text.constData();
    bool ascii = n < qsizetype(sizeof shortText);
    for (qsizetype i = 0; ascii && i < n; ++i)
      ascii = in[i].unicode() < 0x80;
    if (!ascii) {
      longText = text.toUtf8();
      return;
    }
    for (qsizetype i = 0; i < n; ++i)
      shortText[i] = char(in[i].unicode());
    shortText[n] = '\0';
  }
  // A null longText marks the short way, since toUtf8 is called just for texts that are not empty.
  // The pointer is good as long as this object lives; the callers pass it to pugixml, which copies
  // the string before the temporary ends.
  const char* constData() const { return longText.isNull() ? shortText : longText.constData(); }

 private:
  char shortText[64];
  QByteArray longText;
};

// Collects what pugixml writes in one growing array, without the copies a
// stream and a string in between would take.
class ByteArrayWriter : public pugi::xml_writer {
 public:
  explicit ByteArrayWriter(QByteArray& bytes) : bytes(bytes) {}
  void write(const void* data, size_t size) override {
    // pugixml may deliver its output in several pieces, so each is appended.
    bytes.append(static_cast<const char*>(data), qsizetype(size));
  }

 private:
  QByteArray& bytes;
};

// The encoding a declaration names ("" when there is none).
QString DeclaredEncoding(const QByteArray& bytes) {
  // The pattern is anchored at the start, so bytes beginning with a byte-order mark, or UTF-16
  // text, give no match and "". Latin-1 turns any byte into a character, which lets the search run
  // before the encoding is known.
  static const QRegularExpression declaration(
      QStringLiteral("^\\s*<\\?xml\\s[^>]*?encoding\\s*=\\s*[\"']([A-Za-z0-9._:-]+)[\"']"));
  const QRegularExpressionMatch m = declaration.match(QString::fromLatin1(bytes.left(512)));
  return m.hasMatch() ? m.captured(1).toLower() : QString();
}

// Single-byte encodings read through the Windows-1252 table, which holds
// ASCII and every Latin-1 letter as well.
bool IsWindows1252Family(const QString& encoding) {
  // The names are compared exactly, in the lower case that DeclaredEncoding returns.
  static const QStringList names = {"windows-1252", "cp1252",     "x-cp1252", "iso-8859-1",
                                    "iso8859-1",    "iso_8859-1", "latin1",   "latin-1",
                                    "l1",           "us-ascii",   "ascii"};
  return names.contains(encoding);
}

// Looks at direct children only. The empty handle returned for no match tests as false.
pugi::xml_node FirstChildElement(pugi::xml_node parent, const char* name) {
  for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element && std::strcmp(child.name(), name) == 0)
      return child;
  return {};
}

bool IsItem(pugi::xml_node node, const char* tag) {
  return node.type() == pugi::node_element && std::strcmp(node.name(), tag) == 0;
}

pugi::xml_node NextItem(pugi::xml_node node, const char* tag) {
  for (node = node.next_sibling(); node; node = node.next_sibling())
    if (IsItem(node, tag))
      return node;
  return {};
}
}  // namespace

// --- TXMLNode ---

TXMLNode::TXMLNode(XMLDocumentData document, pugi::xml_node node)
    : document(std::move(document)), node(node) {}

QString TXMLNode::NodeName() const {
  return QString::fromUtf8(node.name());
}

QString TXMLNode::TextOf(pugi::xml_node element) {
  return XMLRead::Text(element);
}

QVariant TXMLNode::ValueOf(pugi::xml_node element) {
  return XMLRead::Value(element);
}

QString TXMLNode::Text() const {
  return TextOf(node);
}

// Sets the first text child, or adds one when there is none; child elements stay in place.
void TXMLNode::SetText(const QString& text) {
  node.text().set(Utf8(text).constData());
}

QVariant TXMLNode::NodeValue() const {
  return ValueOf(node);
}

void TXMLNode::SetNodeValue(const QVariant& value) {
  SetText(value.toString());
}

// A missing child is appended, so asking for it changes the document.
pugi::xml_node TXMLNode::ChildElement(const char* name) {
  pugi::xml_node child = FirstChildElement(node, name);
  if (!child)
    child = node.append_child(name);
  return child;
}

void TXMLNode::SetChildText(const char* name, const QString& value) {
  ChildElement(name).text().set(Utf8(value).constData());
}

std::shared_ptr<IXMLNode> TXMLNode::ChildNode(const char* name) {
  return ChildAs<TXMLNode>(name);
}

// Appends even when a child of that name exists, unlike ChildElement.
std::shared_ptr<IXMLNode> TXMLNode::AddChild(const char* name) {
  return std::make_shared<TXMLNode>(document, node.append_child(name));
}

QString TXMLNode::Attribute(const char* name) {
  return XMLRead::Attribute(node, name);
}

void TXMLNode::SetAttribute(const char* name, const QString& value) {
  pugi::xml_attribute a = node.attribute(name);
  if (!a)
    a = node.append_attribute(name);
  a.set_value(Utf8(value).constData());
}

// Holds a string even for a missing attribute, which Attribute adds as empty; NodeValue, by
// contrast, can return an invalid QVariant.
QVariant TXMLNode::GetAttributeValue(const char* name) {
  return QVariant(Attribute(name));
}

// --- TXMLNodeCollection ---

TXMLNodeCollection::TXMLNodeCollection(XMLDocumentData document, pugi::xml_node node, const char* itemTag)
    : TXMLNode(std::move(document), node), itemTag(itemTag) {}

// Counts by walking all children on each call. An empty tag stands for a collection without items.
int TXMLNodeCollection::Count() const {
  if (!*itemTag)
    return 0;
  int n = 0;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
    n += IsItem(child, itemTag) ? 1 : 0;
  return n;
}

// Resumes from the item found last, so a loop over rising indexes takes one step per call instead
// of starting over. After index 5, index 6 is one step away, while 4 is counted again from the
// first item. This holds only while the remembered item keeps its position, so methods that add or
// remove items set cursorIndex to -1.
pugi::xml_node TXMLNodeCollection::ItemElement(int index) {
  if (index >= 0 && *itemTag) {
    pugi::xml_node item;
    int at = 0;
    if (cursorIndex >= 0 && cursorIndex <= index) {
      item = cursor;
      at = cursorIndex;
    } else {
      item = FirstChildElement(node, itemTag);
    }
    while (item && at < index) {
      item = NextItem(item, itemTag);
      ++at;
    }
    // A walk past the end leaves the cursor as it was and falls through to the error, as a
    // negative index and an empty tag do.
    if (item) {
      cursor = item;
      cursorIndex = index;
      return item;
    }
  }
  throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

std::shared_ptr<IXMLNode> TXMLNodeCollection::Node(int index) {
  return std::make_shared<TXMLNode>(document, ItemElement(index));
}

pugi::xml_node TXMLNodeCollection::AddItem() {
  if (!*itemTag)
    throw EXMLDocError("Collection has no item tag");
  cursorIndex = -1;
  return node.append_child(itemTag);
}

pugi::xml_node TXMLNodeCollection::InsertItem(int index) {
  if (!*itemTag)
    throw EXMLDocError("Collection has no item tag");
  const int count = Count();
  // There is no item to insert before at this position; this also covers index 0 in an empty
  // collection.
  if (index == count)
    return AddItem();
  pugi::xml_node before = ItemElement(index);  // raises outside 0..count
  // Must follow ItemElement, which sets the cursor to the item at `index`. After an insertion at 2
  // that item is number 3, and a cursor left at 2 would return the wrong one.
  cursorIndex = -1;
  return node.insert_child_before(itemTag, before);
}

void TXMLNodeCollection::Delete(int index) {
  pugi::xml_node item = ItemElement(index);
  // The cursor now points at the item about to be destroyed and must be dropped. Other handles to
  // that item or its descendants also become invalid with the removal.
  cursorIndex = -1;
  node.remove_child(item);
}

// --- XMLAppend ---

pugi::xml_node XMLAppend::TextChild(pugi::xml_node parent, const char* name, const QString& text) {
  // Appends without looking for an existing child of that name, so a second call gives a second
  // element.
  pugi::xml_node child = parent.append_child(name);
  child.text().set(Utf8(text).constData());
  return child;
}

pugi::xml_node XMLAppend::TextChild(pugi::xml_node parent, const char* name, int32_t value) {
  // The longest value, -2147483648, takes 11 characters. to_chars writes no NUL, so one is set
  // behind the digits, in the place its range leaves free.
  char digits[16];
  *std::to_chars(digits, digits + sizeof digits - 1, value).ptr = '\0';
  pugi::xml_node child = parent.append_child(name);
  child.text().set(digits);
  return child;
}

void XMLAppend::Attribute(pugi::xml_node node, const char* name, const QString& value) {
  // No search for an existing attribute: calling this twice with one name would write it twice,
  // which is not well-formed XML. TXMLNode::SetAttribute is the one that replaces.
  node.append_attribute(name).set_value(Utf8(value).constData());
}

// --- XMLRead ---

void XMLRead::Children(pugi::xml_node item, const char* const* names, size_t count, pugi::xml_node* found) {
  for (size_t k = 0; k < count; ++k)
    found[k] = pugi::xml_node();
  // Children in the order of `names` are matched with one comparison each; others cost a search.
  // With names a, b, c and children a, c: a matches at once, c is searched for and found at 2, and
  // b is appended at the end.
  size_t next = 0;  // the name expected next
  for (pugi::xml_node child = item.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element)
      continue;
    const char* name = child.name();
    size_t k = next < count && std::strcmp(name, names[next]) == 0 ? next : count;
    for (size_t i = 0; k == count && i < count; ++i)
      if (std::strcmp(name, names[i]) == 0)
        k = i;
    if (k == count)
      continue;
    // Of several children with the same name the first counts.
    if (!found[k])
      found[k] = child;
    // Can reach `count` after the last name, which is why the comparison above tests `next` first.
    next = k + 1;
  }
  // Missing elements are added empty, so no entry of `found` stays an empty handle for want of a
  // child.
  for (size_t k = 0; k < count; ++k)
    if (!found[k])
      found[k] = item.append_child(names[k]);
}

// Takes the first text or CDATA child wherever it stands among the children, and gives "" when
// there is none.
QString XMLRead::Text(pugi::xml_node element) {
  return QString::fromUtf8(element.text().get());
}

// Looks at the very first child only, so an empty element gives an invalid QVariant, where Text
// gives "". A comment before the text has the same effect.
QVariant XMLRead::Value(pugi::xml_node element) {
  pugi::xml_node first = element.first_child();
  if (first.type() != pugi::node_pcdata && first.type() != pugi::node_cdata)
    return QVariant();
  return QVariant(QString::fromUtf8(first.value()));
}

QString XMLRead::Attribute(pugi::xml_node node, const char* name) {
  // A missing attribute is created empty, so merely reading it makes it appear in the saved file.
  pugi::xml_attribute a = node.attribute(name);
  if (!a)
    a = node.append_attribute(name);
  return QString::fromUtf8(a.value());
}

// --- TXMLDocument ---

void TXMLDocument::Parse(const QByteArray& bytes, const QString& origin) {
  // Built apart from `data`, which is replaced only at the end: when parsing throws, the document
  // loaded before stays.
  auto parsed = std::make_shared<pugi::xml_document>();
  // A file without a byte-order mark that declares a Windows or Latin-1
  // code page is read in it; the document is Unicode from then on and is
  // saved as UTF-8, so its declaration says so.
  QByteArray source = bytes;
  pugi::xml_encoding encoding = pugi::encoding_auto;
  const bool hasMark =
      bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
  const QString declared = DeclaredEncoding(bytes);
  // A byte-order mark outweighs whatever the declaration names.
  bool singleByte = !hasMark && IsWindows1252Family(declared);
  // A file that is UTF-8 by its mark or its declaration (or by having none)
  // but holds bytes that are not: a code-page file saved under the wrong
  // declaration. Read as the Windows code page, its letters stay what
  // they were; a mixture of both cannot be told apart and is refused
  // rather than read with letters replaced.
  const bool utf8Mark = bytes.startsWith("\xEF\xBB\xBF");
  // A zero among the first two bytes points to wider units, as in 3C 00 for '<'. Such input skips
  // the UTF-8 check and is left to pugixml's own detection.
  const bool utf16WithoutMark = bytes.size() >= 2 && (bytes[0] == '\0' || bytes[1] == '\0');
  if (utf8Mark ||
      (!hasMark && !utf16WithoutMark && (declared.isEmpty() || declared == "utf-8" || declared == "utf8"))) {
    bool multiByte = false;
    const qsizetype bad = TextFile::FirstNonUtf8(bytes, utf8Mark ? 3 : 0, multiByte);
    if (bad >= 0 && multiByte)
      throw EXMLDocError(QStringLiteral("%1: byte %2 is not UTF-8, as the file declares, and the file holds "
                                        "UTF-8 letters too")
                             .arg(origin)
                             .arg(qint64(bad)));
    // Overwrites nothing: in this branch there is either a mark or no code-page name, so
    // singleByte was false.
    singleByte = bad >= 0;
  }
  if (singleByte) {
    // The mark goes before decoding, since its three bytes would otherwise become three letters
    // ahead of the XML.
    source = TextFile::DecodeWindows1252(utf8Mark ? bytes.mid(3) : bytes).toUtf8();
    encoding = pugi::encoding_utf8;
  }
  const pugi::xml_parse_result result =
      parsed->load_buffer(source.constData(), size_t(source.size()), ParseOptions, encoding);
  if (!result)
    throw EXMLDocError(QStringLiteral("%1: %2 at offset %3")
                           .arg(origin, QString::fromUtf8(result.description()))
                           .arg(qint64(result.offset)));
  if (singleByte)
    for (pugi::xml_node child = parsed->first_child(); child; child = child.next_sibling())
      if (child.type() == pugi::node_declaration && child.attribute("encoding"))
        child.attribute("encoding").set_value("UTF-8");
  data = std::move(parsed);
  // Only the UTF-8 mark is remembered, because SaveToXML writes UTF-8 whatever was read.
  byteOrderMark = bytes.startsWith("\xEF\xBB\xBF");
}

// Activating an active document does nothing, so its edits survive. Deactivating drops the tree
// without saving, and the next activation reads the file again or, without a FileName, starts an
// empty document.
void TXMLDocument::SetActive(bool active) {
  if (!active) {
    data.reset();
    return;
  }
  if (data)
    return;
  if (FileName.isEmpty()) {
    data = std::make_shared<pugi::xml_document>();
    byteOrderMark = false;
    return;
  }
  QFile file(FileName);
  if (!file.open(QIODevice::ReadOnly))
    throw EXMLDocError(QStringLiteral("Cannot open %1: %2").arg(FileName, file.errorString()));
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    throw EXMLDocError(QStringLiteral("Cannot read %1: %2").arg(FileName, file.errorString()));
  Parse(bytes, FileName);
}

void TXMLDocument::LoadFromXML(const QByteArray& xml) {
  // Replaces a loaded document, unlike SetActive; "XML" takes the place of the file name in
  // errors.
  Parse(xml, QStringLiteral("XML"));
}

QByteArray TXMLDocument::SaveToXML() const {
  if (!data)
    return {};
  QByteArray bytes;
  ByteArrayWriter out(bytes);
  // Raw output adds no indentation to the whitespace kept from loading. The second flag stops
  // pugixml from adding a declaration of its own; one in the tree is still written.
  unsigned flags = pugi::format_raw | pugi::format_no_declaration;
  if (byteOrderMark)
    flags |= pugi::format_write_bom;
  data->save(out, "", flags, pugi::encoding_utf8);
  // The declaration stands on a line of its own.
  const qsizetype start = byteOrderMark ? 3 : 0;
  if (bytes.mid(start, 5) == "<?xml") {
    const qsizetype end = bytes.indexOf("?>", start);
    // Breaks the line only where a tag follows directly, so an existing break is not doubled and a
    // declaration at the very end gets none.
    if (end >= 0 && end + 2 < bytes.size() && bytes[end + 2] == '<')
      bytes.insert(end + 2, '\n');
  }
  return bytes;
}

void TXMLDocument::SaveToFile(const QString& path) const {
  const QString target = path.isEmpty() ? FileName : path;
  SafeFile::Write(target, SaveToXML());
}

// Loads the file first if the document is inactive, so it can throw the errors of SetActive. The
// last element at the top level counts as the root; without one, a new element is added under the
// given name.
pugi::xml_node TXMLDocument::DocumentElement(const char* nameIfNone) {
  SetActive(true);
  pugi::xml_node last;
  for (pugi::xml_node child = data->first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element)
      last = child;
  if (!last)
    last = data->append_child(nameIfNone);
  return last;
}
