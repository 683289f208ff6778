#include "project/ProjectFile.h"
#include "project/ProjectCountScan.h"
#include "project/ProjectReadGuard.h"

#include "app/Dimension_tools.h"
#include "app/LanguageFile.h"
#include "platform/FormatSettings.h"
#include "platform/SafeFile.h"
#include "platform/Xml.h"
#include "project/lmoxv13.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <limits>

namespace {
QString Int(int32_t value) {
  return QString::number(value);
}

// Removes the items a list already holds, so the list holds only what the
// writer appends after it.
void RemoveItems(IXMLNodeCollection& list) {
  for (int i = list.Count(); i-- > 0;)
    list.Delete(i);
}

using ReadFailure = ProjectReadFailure;

int32_t ReadInt(const QString& text, const char* what) {
  int32_t value = 0;
  if (!TryStrToInt(text, value))
    throw ReadFailure{QStringLiteral("%1 is not a whole number: \"%2\"").arg(QLatin1String(what), text)};
  return value;
}

int32_t ReadCount(const QString& text, const char* what, int32_t limit) {
  const int32_t n = ReadInt(text, what);
  if (n < 0 || n > limit)
    throw ReadFailure{QStringLiteral("%1 %2 is outside 0 to %3").arg(QLatin1String(what)).arg(n).arg(limit)};
  return n;
}

// Files written with a decimal comma and with a decimal point both read
// as thicknesses of the region's format.
QString RegionalThickness(QString text, QChar separator) {
  for (QChar& c : text)
    if (c == QLatin1Char('.') || c == QLatin1Char(','))
      c = separator;
  return text;
}

void CheckTotal(int64_t total, const char* what) {
  if (total > std::numeric_limits<int32_t>::max() || total < std::numeric_limits<int32_t>::min())
    throw ReadFailure{QStringLiteral("the %1 total is beyond the 32-bit range").arg(QLatin1String(what))};
}

// The used sheets a reader rebuilds from the sheet rows of a file: one per
// sheet of each row's quantity, in row order, as many as the table holds.
// A stock of more sheets than one calculation takes is still a job the
// program saved: the first MaxUsedSheets cover every sheet a stored result
// can name.
std::vector<UsedSheetRecord> ExpandSheetRows(const std::vector<SheetRowCells>& rows, int32_t measure) {
  std::vector<UsedSheetRecord> sheets;
  for (size_t r = 0; r < rows.size(); ++r) {
    const SheetRowCells& row = rows[r];
    const int32_t quantity = ReadInt(row[3], "a sheet quantity");
    for (int32_t i = 0; i < quantity && sheets.size() < size_t(MaxUsedSheets); ++i) {
      UsedSheetRecord u;
      u.Length = FileDimensionTextToInternal(measure, row[1]);
      u.Width = FileDimensionTextToInternal(measure, row[2]);
      u.RowQuantity = quantity;
      u.Serial = int32_t(sheets.size()) + 1;
      u.SheetRow = int32_t(r) + 1;
      sheets.push_back(u);
    }
  }
  return sheets;
}

// Whether the result's sheets must be written with it: the sheets it names
// are not the ones its rows expand to.
bool KeepsOwnSheets(const ProjectJob& job) {
  if (job.UsedSheets.empty())
    return false;
  size_t named = 0;
  for (const PlacedPartRecord& p : job.PlacedParts)
    named = std::max(named, size_t(std::max(0, p.SheetNo)));
  for (const OffcutRecord& o : job.Offcuts)
    named = std::max(named, size_t(std::max(0, o.SheetNo)));
  named = std::min(named, job.UsedSheets.size());
  try {
    const std::vector<UsedSheetRecord> rebuilt = ExpandSheetRows(job.Sheets, job.Measure);
    if (rebuilt.size() < named)
      return true;
    for (size_t i = 0; i < named; ++i) {
      const UsedSheetRecord& a = rebuilt[i];
      const UsedSheetRecord& b = job.UsedSheets[i];
      if (a.Length != b.Length || a.Width != b.Width || a.SheetRow != b.SheetRow)
        return true;
    }
    return false;
  } catch (const ReadFailure&) {
    return true;  // a quantity that does not read rebuilds nothing
  }
}

// The result's own sheets under diagrams: `cut_sheets` with a `count`,
// one `sheet` each with `len`, `wid` (in the file's unit), `qty` (its
// row's quantity) and `row` (0 when the list no longer holds it).
constexpr const char* OwnSheetsTag = "cut_sheets";
// The stock updates applied to the result: `stock_updates` with
// `sheets_taken_off` and `offcuts_added`, each "1" or "0".
constexpr const char* StockUpdatesTag = "stock_updates";

// A flag of the file: "0" or "1".
bool ReadFlag(const QString& text, const char* what) {
  const int32_t value = ReadInt(text, what);
  if (value != 0 && value != 1)
    throw ReadFailure{QStringLiteral("%1 is %2, not 0 or 1").arg(QLatin1String(what)).arg(value)};
  return value == 1;
}

// The list a collection binding stands for.
template <class Binding>
TXMLNodeCollection& Items(const std::shared_ptr<Binding>& list) {
  return dynamic_cast<TXMLNodeCollection&>(*list);
}

template <class Binding>
pugi::xml_node ElementOf(const std::shared_ptr<Binding>& node) {
  const auto bound = std::dynamic_pointer_cast<TXMLNode>(node);
  return bound ? bound->Element() : pugi::xml_node();
}
}  // namespace

QString VariantToText(const QVariant& value) {
  return value.isNull() ? QString() : value.toString();
}

std::array<QString, 3> SplitAddress(const QString& text) {
  static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
  const QStringList lines = text.split(lineEnd);
  std::array<QString, 3> out;
  for (int i = 0; i < 3 && i < lines.size(); ++i)
    out[size_t(i)] = lines[i];
  return out;
}

QString ProjectPriceText(float price, const TFormatSettings& format) {
  return FloatToStrF(double(price), TFloatFormat::General, 8, 2, format);
}

// --- Writing ---

namespace {
// One item of a long list each, appended as the bindings' setters would
// create it on a fresh item.
void AppendSheet(pugi::xml_node list, const SheetRowCells& row) {
  pugi::xml_node s = list.append_child("sheet");
  XMLAppend::TextChild(s, "len", row[1]);
  XMLAppend::TextChild(s, "wid", row[2]);
  XMLAppend::TextChild(s, "qty", row[3]);
  XMLAppend::TextChild(s, "descr", row[4]);
}

void AppendPart(pugi::xml_node list, const PartRowCells& row) {
  pugi::xml_node p = list.append_child("part");
  XMLAppend::TextChild(p, "len", row[1]);
  XMLAppend::TextChild(p, "wid", row[2]);
  XMLAppend::TextChild(p, "qty", row[3]);
  XMLAppend::TextChild(p, "ini", row[4]);
  XMLAppend::TextChild(p, "rot", row[5]);
  const pugi::xml_node bands[4] = {p.append_child("bl1"), p.append_child("bl2"), p.append_child("bw1"),
                                   p.append_child("bw2")};
  for (size_t e = 0; e < 4; ++e) {
    XMLAppend::Attribute(bands[e], "val", row[6 + e]);
    XMLAppend::Attribute(bands[e], "th", row[10 + e]);
    XMLAppend::Attribute(bands[e], "sg", row[14 + e]);
  }
}

void AppendPlaced(pugi::xml_node list, const PlacedPartRecord& r) {
  pugi::xml_node e = list.append_child("e");
  XMLAppend::TextChild(e, "tnb", r.SheetNo);
  XMLAppend::TextChild(e, "x", r.X);
  XMLAppend::TextChild(e, "y", r.Y);
  XMLAppend::TextChild(e, "x1", r.X1);
  XMLAppend::TextChild(e, "y1", r.Y1);
  XMLAppend::TextChild(e, "rot", r.Rotated);
  XMLAppend::TextChild(e, "enb", r.PartId);
}

void AppendOffcut(pugi::xml_node list, const OffcutRecord& r) {
  pugi::xml_node o = list.append_child("o");
  XMLAppend::TextChild(o, "tnb", r.SheetNo);
  XMLAppend::TextChild(o, "x", r.X);
  XMLAppend::TextChild(o, "y", r.Y);
  XMLAppend::TextChild(o, "x1", r.X1);
  XMLAppend::TextChild(o, "y1", r.Y1);
}

// The four long lists in the order the writer fills them.
enum LongList { SheetList, PartList, PlacedList, OffcutList, LongListCount };

// The items of the long lists: the job's, with the part rows taken from it
// or asked for one at a time.
struct ListItems {
  const ProjectJob& Job;
  const PartRowSource* Parts = nullptr;  // none: Job.Parts

  size_t Count(int list) const {
    switch (list) {
      case SheetList:
        return Job.Sheets.size();
      case PartList:
        return Parts ? Parts->Count : Job.Parts.size();
      case PlacedList:
        return Job.PlacedParts.size();
      default:
        return Job.Offcuts.size();
    }
  }

  void Append(pugi::xml_node list, int which, size_t k) const {
    switch (which) {
      case SheetList:
        AppendSheet(list, Job.Sheets[k]);
        break;
      case PartList:
        if (Parts) {
          PartRowCells row;
          Parts->Row(k, row);
          AppendPart(list, row);
        } else {
          AppendPart(list, Job.Parts[k]);
        }
        break;
      case PlacedList:
        AppendPlaced(list, Job.PlacedParts[k]);
        break;
      default:
        AppendOffcut(list, Job.Offcuts[k]);
        break;
    }
  }
};

// The instruction that stands for the items of a list in a document whose
// long lists are printed apart ("" to put the items into the document).
QByteArray ItemsMark(const QByteArray& tag, int list) {
  return tag.isEmpty() ? QByteArray() : tag + '-' + QByteArray::number(list);
}

// Removes the list's items, sets its count and appends its items, or the
// mark that stands for them.
void FillList(const std::shared_ptr<IXMLNodeCollection>& binding, const ListItems& items, int which,
              const QByteArray& tag) {
  RemoveItems(*binding);
  const size_t n = items.Count(which);
  binding->SetAttribute("count", Int(int32_t(n)));
  pugi::xml_node list = ElementOf(binding);
  if (n > 0 && !tag.isEmpty()) {
    list.append_child(pugi::node_pi).set_name(ItemsMark(tag, which).constData());
    return;
  }
  for (size_t k = 0; k < n; ++k)
    items.Append(list, which, k);
}

void FillDocument(TXMLDocument& document, const ListItems& items, const QString& dateTime,
                  const TFormatSettings& format, const QByteArray& itemsTag) {
  const ProjectJob& job = items.Job;
  const std::shared_ptr<IXMLlmox_root> root = Getlmox_root(document);
  if (!root)
    throw EXMLDocError(LanguageText(5, QStringLiteral("The project template has no lmox_root element.")));
  const ProjectDetails& d = job.Details;
  root->Set_version(QStringLiteral("1.4"));
  root->Set_type(QString::fromLatin1(ProjectTypeWord));
  root->Set_author(d.Author);
  root->Set_company(job.CompanyName);
  root->Set_date_time(dateTime);

  const std::shared_ptr<IXMLjob> xjob = root->Get_job();
  xjob->Set_measure(Int(job.Measure));
  xjob->Set_cover_title(d.CoverTitle);
  xjob->Set_client_name(d.ClientName);
  xjob->Set_client_surname(d.ClientSurname);
  xjob->Set_client_address(d.ClientAddress1 + QChar(10) + d.ClientAddress2 + QChar(10) + d.ClientAddress3);
  xjob->Set_client_phone(d.ClientPhone);
  xjob->Set_client_note(d.ClientNote);
  xjob->Set_price1(ProjectPriceText(job.Price1, format));
  xjob->Set_price2(ProjectPriceText(job.Price2, format));
  xjob->Set_price3(ProjectPriceText(job.Price3, format));

  const std::shared_ptr<IXMLdata> data = xjob->Get_data();
  const std::shared_ptr<IXMLstats> stats = data->Get_stats();
  stats->Set_parts(job.Stats[0]);
  stats->Set_used_parts(job.Stats[1]);
  stats->Set_used_sheets(job.Stats[2]);
  stats->Set_part_area(job.Stats[3]);
  stats->Set_average_yield(job.Stats[4]);
  stats->Set_last_sheet_yield(job.Stats[5]);
  stats->Set_cut_length(job.Stats[6]);
  stats->Set_banding_length(job.Stats[7]);

  // The long lists are appended item by item in the order the bindings'
  // setters would create their elements and attributes.
  FillList(data->Get_tab_sheets(), items, SheetList, itemsTag);
  FillList(data->Get_tab_parts(), items, PartList, itemsTag);
  const std::shared_ptr<IXMLdiagrams> diagrams = data->Get_diagrams();
  FillList(diagrams->Get_elements(), items, PlacedList, itemsTag);
  FillList(diagrams->Get_offcuts(), items, OffcutList, itemsTag);

  // Filling a file that had them: they go unless this result needs them.
  if (pugi::xml_node element = ElementOf(diagrams))
    for (const char* tag : {OwnSheetsTag, StockUpdatesTag})
      while (element.remove_child(tag)) {
      }
  if (job.SheetsTakenOff || job.OffcutsAdded) {
    const std::shared_ptr<IXMLNode> updates = diagrams->AddChild(StockUpdatesTag);
    updates->SetAttribute("sheets_taken_off", Int(job.SheetsTakenOff ? 1 : 0));
    updates->SetAttribute("offcuts_added", Int(job.OffcutsAdded ? 1 : 0));
  }
  if (KeepsOwnSheets(job)) {
    const std::shared_ptr<IXMLNode> own = diagrams->AddChild(OwnSheetsTag);
    own->SetAttribute("count", Int(int32_t(job.UsedSheets.size())));
    for (const UsedSheetRecord& u : job.UsedSheets) {
      const std::shared_ptr<IXMLNode> sheet = own->AddChild("sheet");
      sheet->AddChild("len")->SetText(ExactLengthText(u.Length, job.Measure));
      sheet->AddChild("wid")->SetText(ExactLengthText(u.Width, job.Measure));
      sheet->AddChild("qty")->SetText(Int(u.RowQuantity));
      sheet->AddChild("row")->SetText(Int(u.SheetRow));
    }
  }
}

// Hands printed items on to the file in pieces of about PieceBytes, one
// buffer serving every piece.
class PieceWriter : public pugi::xml_writer {
 public:
  static constexpr qsizetype PieceBytes = 64 * 1024;
  explicit PieceWriter(const SafeFile::Sink& sink) : sink(sink) { piece.reserve(PieceBytes + 4096); }
  void write(const void* data, size_t size) override {
    piece.append(static_cast<const char*>(data), qsizetype(size));
  }
  // After a whole item: a full piece goes to the file.
  void ItemDone() {
    if (piece.size() >= PieceBytes)
      Flush();
  }
  void Flush() {
    if (!piece.isEmpty())
      sink(piece);
    piece.resize(0);
  }

 private:
  const SafeFile::Sink& sink;
  QByteArray piece;
};

// The items of a list printed as the whole document would print them, a
// batch at a time in a small document of their own: the memory of a batch
// serves the next one, and no node of a 10,000-row list is held at once.
void PrintItems(const ListItems& items, int which, PieceWriter& out) {
  constexpr size_t Batch = 64;
  pugi::xml_document scratch;
  pugi::xml_node holder = scratch.append_child("items");
  const size_t n = items.Count(which);
  for (size_t first = 0; first < n; first += Batch) {
    for (size_t k = first; k < std::min(n, first + Batch); ++k)
      items.Append(holder, which, k);
    for (pugi::xml_node item = holder.first_child(); item; item = item.next_sibling()) {
      item.print(out, "", pugi::format_raw, pugi::encoding_utf8);
      out.ItemDone();
    }
    holder.remove_children();
  }
}

// Fills the loaded document and writes it to path. The long lists are
// printed apart, into the places their marks hold in the rest of the
// document, and go to the file as they are printed: saving a large job
// costs a few hundred kilobytes of memory rather than tens of megabytes,
// for the same bytes as the whole document printed at once. `reload` loads
// the document afresh for that whole printing, should the rest of the
// document hold a mark's text of its own.
void WriteDocument(const QString& path, TXMLDocument& document, const ListItems& items,
                   const QString& dateTime, const TFormatSettings& format,
                   const std::function<void()>& reload) {
  const QByteArray tag = "lumora-items-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
  FillDocument(document, items, dateTime, format, tag);
  const QByteArray rest = document.SaveToXML();
  struct Place {
    qsizetype At;
    qsizetype Size;
    int List;
  };
  std::vector<Place> places;
  for (int list = 0; list < LongListCount; ++list) {
    if (items.Count(list) == 0)
      continue;
    const QByteArray mark = "<?" + ItemsMark(tag, list) + "?>";
    const qsizetype at = rest.indexOf(mark);
    if (at < 0 || rest.indexOf(mark, at + 1) >= 0) {
      reload();
      FillDocument(document, items, dateTime, format, QByteArray());
      document.SaveToFile(path);
      return;
    }
    places.push_back({at, mark.size(), list});
  }
  std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.At < b.At; });
  document.SetActive(false);
  SafeFile::Write(path, [&](const SafeFile::Sink& sink) {
    PieceWriter out(sink);
    qsizetype from = 0;
    for (const Place& place : places) {
      out.write(rest.constData() + from, size_t(place.At - from));
      PrintItems(items, place.List, out);
      from = place.At + place.Size;
    }
    out.write(rest.constData() + from, size_t(rest.size() - from));
    out.Flush();
  });
}
}  // namespace

void FillProjectDocument(TXMLDocument& document, const ProjectJob& job, const QString& dateTime,
                         const TFormatSettings& format) {
  FillDocument(document, ListItems{job}, dateTime, format, QByteArray());
}

void WriteProjectFile(const QString& path, const ProjectJob& job, const QString& dateTime,
                      const TFormatSettings& format) {
  TXMLDocument document;
  document.FileName = path;
  document.SetActive(true);
  WriteDocument(path, document, ListItems{job}, dateTime, format, [&] {
    document.SetActive(false);
    document.SetActive(true);
  });
}

void WriteProjectFile(const QString& path, const QByteArray& templateXml, const ProjectJob& job,
                      const QString& dateTime, const TFormatSettings& format) {
  TXMLDocument document;
  document.LoadFromXML(templateXml);
  WriteDocument(path, document, ListItems{job}, dateTime, format, [&] { document.LoadFromXML(templateXml); });
}

void WriteProjectFile(const QString& path, const QByteArray& templateXml, const ProjectJob& job,
                      const PartRowSource& parts, const QString& dateTime, const TFormatSettings& format) {
  TXMLDocument document;
  document.LoadFromXML(templateXml);
  WriteDocument(path, document, ListItems{job, &parts}, dateTime, format,
                [&] { document.LoadFromXML(templateXml); });
}

// --- Reading ---

namespace {
void ReadInto(TXMLDocument& document, const ProjectReadLimits& limits, QChar separator, ProjectRead& out) {
  const std::shared_ptr<IXMLlmox_root> root = Getlmox_root(document);
  if (!root)
    throw ReadFailure{QStringLiteral("the document element is not lmox_root")};
  ProjectJob& job = out.Job;
  ProjectDetails& d = job.Details;
  d.Author = VariantToText(root->Get_author());

  const std::shared_ptr<IXMLjob> xjob = root->Get_job();
  job.Measure = ReadInt(xjob->Get_measure(), "measure");
  if (job.Measure < DimensionUnit::Millimetre || job.Measure > DimensionUnit::FeetAndInches)
    throw ReadFailure{QStringLiteral("measure %1 names no display unit").arg(job.Measure)};
  d.CoverTitle = VariantToText(xjob->Get_cover_title());
  d.ClientName = VariantToText(xjob->Get_client_name());
  d.ClientSurname = VariantToText(xjob->Get_client_surname());
  const std::array<QString, 3> address = SplitAddress(VariantToText(xjob->Get_client_address()));
  d.ClientAddress1 = address[0];
  d.ClientAddress2 = address[1];
  d.ClientAddress3 = address[2];
  d.ClientPhone = VariantToText(xjob->Get_client_phone());
  d.ClientNote = VariantToText(xjob->Get_client_note());

  const std::shared_ptr<IXMLdata> data = xjob->Get_data();
  const std::shared_ptr<IXMLstats> stats = data->Get_stats();
  job.Stats = {VariantToText(stats->Get_parts()),         VariantToText(stats->Get_used_parts()),
               VariantToText(stats->Get_used_sheets()),   VariantToText(stats->Get_part_area()),
               VariantToText(stats->Get_average_yield()), VariantToText(stats->Get_last_sheet_yield()),
               VariantToText(stats->Get_cut_length()),    VariantToText(stats->Get_banding_length())};

  const std::shared_ptr<IXMLtab_sheetsType> sheets = data->Get_tab_sheets();
  const int32_t sheetCount = ReadCount(sheets->Get_count(), "the sheet count", limits.SheetRows);
  int64_t sheetTotal = limits.SheetTotal;
  job.Sheets.resize(size_t(sheetCount));
  for (int32_t k = 0; k < sheetCount; ++k) {
    const std::shared_ptr<IXMLsheetType> s = sheets->Get_sheet(k);
    SheetRowCells& row = job.Sheets[size_t(k)];
    row[1] = s->Get_len();
    row[2] = s->Get_wid();
    row[3] = s->Get_qty();
    row[4] = VariantToText(s->Get_descr());
    sheetTotal += ReadInt(row[3], "a sheet quantity");
  }
  CheckTotal(sheetTotal, "sheet");

  const std::shared_ptr<IXMLtab_partsType> parts = data->Get_tab_parts();
  const int32_t partCount = ReadCount(parts->Get_count(), "the part count", limits.PartRows);
  int64_t partsToPlace = 0;
  job.Parts.resize(size_t(partCount));
  // The long lists are read a whole item at a time, with what the bindings'
  // getters give for each field.
  TXMLNodeCollection& partItems = Items(parts);
  for (int32_t k = 0; k < partCount; ++k) {
    static constexpr const char* names[] = {"len", "wid", "qty", "ini", "rot", "bl1", "bl2", "bw1", "bw2"};
    pugi::xml_node field[std::size(names)];
    XMLRead::Children(partItems.ItemElement(k), names, std::size(names), field);
    PartRowCells& row = job.Parts[size_t(k)];
    row[1] = XMLRead::Text(field[0]);
    row[2] = XMLRead::Text(field[1]);
    row[3] = XMLRead::Text(field[2]);
    partsToPlace += ReadInt(row[3], "a part quantity");
    row[4] = VariantToText(XMLRead::Value(field[3]));
    row[5] = XMLRead::Text(field[4]);
    for (size_t e = 0; e < 4; ++e) {
      const pugi::xml_node band = field[5 + e];
      row[6 + e] = XMLRead::Attribute(band, "val");
      row[10 + e] = RegionalThickness(XMLRead::Attribute(band, "th"), separator);
      row[14 + e] = VariantToText(QVariant(XMLRead::Attribute(band, "sg")));
    }
  }
  CheckTotal(partsToPlace, "part quantity");
  CheckTotal(limits.PartTotal + partsToPlace, "part");
  out.PartsToPlace = int32_t(partsToPlace);

  if (!limits.Result)
    return;
  const std::shared_ptr<IXMLdiagrams> diagrams = data->Get_diagrams();
  const std::shared_ptr<IXMLelementsType> elements = diagrams->Get_elements();
  const int32_t placedCount = ReadCount(elements->Get_count(), "the placed part count", MaxPlacedParts);
  job.PlacedParts.resize(size_t(placedCount));
  TXMLNodeCollection& elementItems = Items(elements);
  for (int32_t k = 0; k < placedCount; ++k) {
    static constexpr const char* names[] = {"tnb", "x", "y", "x1", "y1", "rot", "enb"};
    pugi::xml_node field[std::size(names)];
    XMLRead::Children(elementItems.ItemElement(k), names, std::size(names), field);
    PlacedPartRecord& r = job.PlacedParts[size_t(k)];
    r.SheetNo = ReadInt(XMLRead::Text(field[0]), "tnb");
    r.X = ReadInt(XMLRead::Text(field[1]), "x");
    r.Y = ReadInt(XMLRead::Text(field[2]), "y");
    r.X1 = ReadInt(XMLRead::Text(field[3]), "x1");
    r.Y1 = ReadInt(XMLRead::Text(field[4]), "y1");
    r.Rotated = ReadInt(XMLRead::Text(field[5]), "rot");
    r.PartId = ReadInt(XMLRead::Text(field[6]), "enb");
  }
  const std::shared_ptr<IXMLoffcutsType> offcuts = diagrams->Get_offcuts();
  const int32_t offcutCount = ReadCount(offcuts->Get_count(), "the offcut count", MaxOffcuts);
  job.Offcuts.resize(size_t(offcutCount));
  TXMLNodeCollection& offcutItems = Items(offcuts);
  for (int32_t k = 0; k < offcutCount; ++k) {
    static constexpr const char* names[] = {"tnb", "x", "y", "x1", "y1"};
    pugi::xml_node field[std::size(names)];
    XMLRead::Children(offcutItems.ItemElement(k), names, std::size(names), field);
    OffcutRecord& r = job.Offcuts[size_t(k)];
    r.SheetNo = ReadInt(XMLRead::Text(field[0]), "tnb");
    r.X = ReadInt(XMLRead::Text(field[1]), "x");
    r.Y = ReadInt(XMLRead::Text(field[2]), "y");
    r.X1 = ReadInt(XMLRead::Text(field[3]), "x1");
    r.Y1 = ReadInt(XMLRead::Text(field[4]), "y1");
  }

  if (const pugi::xml_node updates = ElementOf(diagrams).child(StockUpdatesTag)) {
    job.SheetsTakenOff =
        ReadFlag(QString::fromUtf8(updates.attribute("sheets_taken_off").value()), "sheets_taken_off");
    job.OffcutsAdded =
        ReadFlag(QString::fromUtf8(updates.attribute("offcuts_added").value()), "offcuts_added");
  }

  // One used sheet per physical sheet of the rows read, in the file's unit,
  // unless the result came with the sheets it was cut from.
  const std::vector<UsedSheetRecord> rebuilt = ExpandSheetRows(job.Sheets, job.Measure);
  const pugi::xml_node ownElement = ElementOf(diagrams).child(OwnSheetsTag);
  if (!ownElement) {
    out.UsedSheets = rebuilt;
    return;
  }
  TXMLNodeCollection own(document.Data(), ownElement, "sheet");
  const int32_t ownCount = ReadCount(own.Attribute("count"), "the used sheet count", MaxUsedSheets);
  if (ownCount > own.Count())
    throw ReadFailure{
        QStringLiteral("the used sheet count %1 is larger than its %2 items").arg(ownCount).arg(own.Count())};
  out.UsedSheets.resize(size_t(ownCount));
  for (int32_t k = 0; k < ownCount; ++k) {
    const std::shared_ptr<IXMLNode> item = own.Node(k);
    UsedSheetRecord& u = out.UsedSheets[size_t(k)];
    u.Length = FileDimensionTextToInternal(job.Measure, item->ChildNode("len")->Text());
    u.Width = FileDimensionTextToInternal(job.Measure, item->ChildNode("wid")->Text());
    if (u.Length <= 0 || u.Width <= 0)
      throw ReadFailure{QStringLiteral("used sheet %1 has no valid size").arg(k + 1)};
    u.RowQuantity = ReadInt(item->ChildNode("qty")->Text(), "a used sheet quantity");
    u.Serial = k + 1;
    // Its row only while the rows read still hold a sheet of its size.
    const int32_t row = ReadInt(item->ChildNode("row")->Text(), "a used sheet row");
    const bool held = row >= 1 && size_t(row) <= job.Sheets.size() &&
                      FileDimensionTextToInternal(job.Measure, job.Sheets[size_t(row) - 1][1]) == u.Length &&
                      FileDimensionTextToInternal(job.Measure, job.Sheets[size_t(row) - 1][2]) == u.Width;
    u.SheetRow = held ? row : 0;
  }
}

// The counts a pass over the file found, checked as the read checks them.
void CheckCounts(const ProjectFileCounts& counts, const ProjectReadLimits& limits) {
  if (counts.Sheets)
    ReadCount(*counts.Sheets, "the sheet count", limits.SheetRows);
  if (counts.Parts)
    ReadCount(*counts.Parts, "the part count", limits.PartRows);
  if (!limits.Result)
    return;
  if (counts.PlacedParts)
    ReadCount(*counts.PlacedParts, "the placed part count", MaxPlacedParts);
  if (counts.Offcuts)
    ReadCount(*counts.Offcuts, "the offcut count", MaxOffcuts);
  if (counts.UsedSheets)
    ReadCount(*counts.UsedSheets, "the used sheet count", MaxUsedSheets);
}
}  // namespace

ProjectRead ReadProjectDocument(TXMLDocument& document, const ProjectReadLimits& limits,
                                QChar decimalSeparator) {
  return GuardedRead([&](ProjectRead& out) {
    ReadInto(document, limits, decimalSeparator, out);
    out.HasResult = limits.Result;
    out.ClearsReport = true;
  });
}

ProjectRead ReadProjectFile(const QString& path, const ProjectReadLimits& limits, QChar decimalSeparator) {
  // A count beyond what the lists hold is refused before the document is
  // built: a damaged file may ask for millions of rows.
  try {
    CheckCounts(ScanProjectFileCounts(path), limits);
  } catch (const ReadFailure& f) {
    ProjectRead failed;
    failed.Error = f.Reason;
    return failed;
  }
  TXMLDocument document;
  document.FileName = path;
  try {
    document.SetActive(true);
  } catch (const std::exception& e) {
    ProjectRead failed;
    failed.Error = QString::fromLocal8Bit(e.what());
    return failed;
  }
  return ReadProjectDocument(document, limits, decimalSeparator);
}
