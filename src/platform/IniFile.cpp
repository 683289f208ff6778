#include "platform/IniFile.h"

#include "platform/Exception.h"
#include "platform/FormatSettings.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>

#include <QHash>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// What identifies one state of the file on disk: every save replaces it
// (a new inode, a new change time), so an unchanged stamp means unchanged
// contents.
struct FileStamp {
  bool Exists = false;
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  int64_t ModifiedNs = 0;
  int64_t ChangedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const QString& fileName) {
  FileStamp stamp;
  struct stat st{};
  if (::stat(QFile::encodeName(fileName).constData(), &st) != 0)
    return stamp;
  stamp.Exists = true;
  stamp.Device = st.st_dev;
  stamp.Inode = st.st_ino;
  stamp.Size = st.st_size;
  stamp.ModifiedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp.ChangedNs = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return stamp;
}

enum class ReadOutcome { Read, Missing, Failed };

std::optional<QString> SectionOfLine(const QString& line) {
  const QString t = line.trimmed();
  if (!t.startsWith(QLatin1Char('[')))
    return std::nullopt;
  const qsizetype close = t.indexOf(QLatin1Char(']'));
  if (close < 0)
    return std::nullopt;
  return t.mid(1, close - 1).trimmed();
}

// Key and value of a Key=Value line; comments and other lines give nothing.
bool SplitKeyLine(const QString& line, QString& key, QString& value) {
  const QString t = line.trimmed();
  if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')) ||
      t.startsWith(QLatin1Char('[')))
    return false;
  const qsizetype eq = t.indexOf(QLatin1Char('='));
  if (eq <= 0)
    return false;
  key = t.left(eq).trimmed();
  value = t.mid(eq + 1).trimmed();
  return !key.isEmpty();
}

[[noreturn]] void ThrowWriteError(const QString& fileName, const QString& reason = QString()) {
  if (reason.isEmpty())
    throw EFileError(QStringLiteral("Unable to write to %1").arg(fileName));
  throw EFileError(QStringLiteral("Unable to write to %1: %2").arg(fileName, reason));
}

}  // namespace

// The file as lines, cut into blocks at its [Section] lines, with what is
// needed to write it back the way it came. A block keeps its encoded bytes,
// so a write re-encodes only the block it changed, and a new key goes to the
// end of its own block without moving the lines of any other.
struct TIniFile::Document {
  struct Block {
    QStringList Lines;  // the [Section] line first, except in the lines before any section
    QByteArray Encoded;
    bool EncodedValid = false;
    // Lower-case key -> line, first key of a name; made when first needed.
    QHash<QString, qsizetype> Keys;
    bool KeysValid = false;
  };
  std::vector<Block> Blocks;
  // Lower-case section name -> its block; only the first section of a name.
  QHash<QString, size_t> Sections;
  bool CrLf = false;
  bool Bom = false;
  FileStamp Stamp;

  void Clear() { *this = Document(); }

  // Splits the text into blocks.
  void Parse(const QString& text) {
    Blocks.clear();
    Sections.clear();
    Blocks.emplace_back();
    qsizetype from = 0;
    while (from < text.size()) {
      qsizetype end = text.indexOf(QLatin1Char('\n'), from);
      if (end < 0)
        end = text.size();
      QString line = text.mid(from, end - from);
      from = end + 1;
      if (line.contains(QLatin1Char('['))) {
        if (const auto name = SectionOfLine(line)) {
          Blocks.emplace_back();
          // Only the first section of a name counts.
          const QString lower = name->toLower();
          if (!Sections.contains(lower))
            Sections.insert(lower, Blocks.size() - 1);
        }
      }
      Blocks.back().Lines.append(line);
    }
  }

  std::optional<size_t> SectionBlock(const QString& section) const {
    const auto it = Sections.constFind(section.toLower());
    if (it == Sections.constEnd())
      return std::nullopt;
    return *it;
  }

  const QHash<QString, qsizetype>& KeysOf(size_t b) {
    Block& block = Blocks[b];
    if (!block.KeysValid) {
      block.Keys.clear();
      QString k, v;
      for (qsizetype i = 1; i < block.Lines.size(); ++i)
        if (SplitKeyLine(block.Lines.at(i), k, v)) {
          const QString lower = k.toLower();
          if (!block.Keys.contains(lower))
            block.Keys.insert(lower, i);
        }
      block.KeysValid = true;
    }
    return block.Keys;
  }

  // The line of the key in its section, or -1; the block through `b`.
  qsizetype KeyLine(const QString& section, const QString& key, size_t& b) {
    const auto found = SectionBlock(section);
    if (!found)
      return -1;
    b = *found;
    return KeysOf(b).value(key.toLower(), -1);
  }

  QByteArray Bytes() {
    const QByteArray eol = CrLf ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    qsizetype total = Bom ? 3 : 0;
    for (Block& block : Blocks) {
      if (!block.EncodedValid) {
        block.Encoded.clear();
        for (const QString& line : block.Lines) {
          block.Encoded.append(line.toUtf8());
          block.Encoded.append(eol);
        }
        block.EncodedValid = true;
      }
      total += block.Encoded.size();
    }
    QByteArray bytes;
    bytes.reserve(total);
    if (Bom)
      bytes.append("\xEF\xBB\xBF");
    for (const Block& block : Blocks)
      bytes.append(block.Encoded);
    return bytes;
  }
};

namespace {

ReadOutcome LoadDocument(const QString& fileName, TIniFile::Document& doc) {
  doc.Clear();
  QFile file(fileName);
  // A symbolic link to a file not there yet counts as missing: the write
  // makes that file.
  if (!file.exists() || QFileInfo(fileName).canonicalFilePath().isEmpty())
    return ReadOutcome::Missing;
  const FileStamp before = StampOf(fileName);
  if (!file.open(QIODevice::ReadOnly))
    return ReadOutcome::Failed;
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    return ReadOutcome::Failed;
  if (bytes.startsWith("\xEF\xBB\xBF")) {
    doc.Bom = true;
    bytes.remove(0, 3);
  }
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (utf8.hasError())
    text = QString::fromLatin1(bytes);
  bytes = QByteArray();

  const qsizetype firstEnd = text.indexOf(QLatin1Char('\n'));
  doc.CrLf = firstEnd > 0 && text.at(firstEnd - 1) == QLatin1Char('\r');
  if (text.contains(QLatin1Char('\r'))) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  }
  doc.Parse(text);
  doc.Stamp = before;
  return ReadOutcome::Read;
}

}  // namespace

TIniFile::TIniFile(const QString& fileName) : fileName(fileName) {}
TIniFile::~TIniFile() = default;

TIniFile::Document* TIniFile::Current() const {
  // Another object or another program may have replaced the file since it
  // was read: read again only then.
  if (doc && pending)
    return doc.get();
  const FileStamp stamp = StampOf(fileName);
  if (doc && doc->Stamp == stamp && stamp.Exists)
    return doc.get();
  auto fresh = std::make_unique<Document>();
  if (LoadDocument(fileName, *fresh) != ReadOutcome::Read) {
    doc.reset();
    return nullptr;
  }
  doc = std::move(fresh);
  return doc.get();
}

std::optional<QString> TIniFile::LookUp(const QString& section, const QString& key) const {
  Document* d = Current();
  if (!d)
    return std::nullopt;
  size_t b = 0;
  const qsizetype line = d->KeyLine(section, key, b);
  if (line < 0)
    return std::nullopt;
  QString k, v;
  SplitKeyLine(d->Blocks[b].Lines.at(line), k, v);
  return v;
}

void TIniFile::Store(const QString& section, const QString& key, const QString& value) {
  // A file that exists but cannot be read must not be replaced by one that
  // holds only this key.
  Document* d = Current();
  if (!d) {
    doc.reset();
    Document empty;
    if (LoadDocument(fileName, empty) == ReadOutcome::Failed)
      ThrowWriteError(fileName,
                      QFileInfo(fileName).isDir() ? QString::fromLocal8Bit(std::strerror(EISDIR)) : QString());
    doc = std::make_unique<Document>();
    doc->Blocks.emplace_back();
    d = doc.get();
  }
  if (held)
    CheckWritable();
  QString clean = value;
  clean.replace(QLatin1String("\r\n"), QLatin1String(" "));
  clean.replace(QLatin1Char('\r'), QLatin1Char(' '));
  clean.replace(QLatin1Char('\n'), QLatin1Char(' '));

  size_t b = 0;
  const qsizetype keyLine = d->KeyLine(section, key, b);
  if (keyLine >= 0) {
    QString k, v;
    SplitKeyLine(d->Blocks[b].Lines.at(keyLine), k, v);
    const QString line = k + QLatin1Char('=') + clean;
    if (line == d->Blocks[b].Lines.at(keyLine) && (d->Stamp.Exists || pending)) {
      // The file holds this line already: writing it again would change
      // nothing but cost a whole rewrite. A file that could not take the
      // write still says so (a held write has asked already).
      if (!held)
        CheckWritable();
      return;
    }
    d->Blocks[b].Lines[keyLine] = line;
    d->Blocks[b].EncodedValid = false;
  } else if (const auto found = d->SectionBlock(section)) {
    // After the section's last line that is not blank.
    auto& block = d->Blocks[*found];
    qsizetype lastFilled = block.Lines.size() - 1;
    while (lastFilled > 0 && block.Lines.at(lastFilled).trimmed().isEmpty())
      --lastFilled;
    block.Lines.insert(lastFilled + 1, key + QLatin1Char('=') + clean);
    block.Keys.insert(key.toLower(), lastFilled + 1);
    block.EncodedValid = false;
  } else {
    auto& last = d->Blocks.back();
    if (!last.Lines.isEmpty() && !last.Lines.last().trimmed().isEmpty()) {
      last.Lines.append(QString());
      last.EncodedValid = false;
    }
    Document::Block block;
    block.Lines = {QLatin1Char('[') + section + QLatin1Char(']'), key + QLatin1Char('=') + clean};
    block.Keys.insert(key.toLower(), 1);
    block.KeysValid = true;
    d->Blocks.push_back(std::move(block));
    d->Sections.insert(section.toLower(), d->Blocks.size() - 1);
  }
  if (held)
    pending = true;
  else
    Save(*d);
}

TIniFile::HeldWrites::HeldWrites(TIniFile& ini) : ini(ini) {
  ini.held = true;
  ini.pending = false;
}

TIniFile::HeldWrites::~HeldWrites() {
  if (!done && ini.pending)
    ini.doc.reset();  // the held values never reached the file
  ini.held = false;
  ini.pending = false;
}

void TIniFile::HeldWrites::Commit() {
  done = true;
  ini.held = false;
  if (!ini.pending)
    return;
  ini.pending = false;
  if (ini.doc)
    ini.Save(*ini.doc);
}

void TIniFile::CheckWritable() const {
  // access() asks the system, which knows of read-only file systems too.
  const QByteArray file = QFile::encodeName(fileName);
  const QByteArray folder = QFile::encodeName(QFileInfo(fileName).absolutePath());
  // A file not made yet needs only its folder.
  if ((::access(file.constData(), W_OK) != 0 && errno != ENOENT) || ::access(folder.constData(), W_OK) != 0)
    ThrowWriteError(fileName, QString::fromLocal8Bit(std::strerror(errno)));
}

void TIniFile::Save(Document& d) {
  const QFileInfo info(fileName);
  const auto forget = [this] { doc.reset(); };
  if (info.exists() && !info.isWritable()) {
    forget();
    ThrowWriteError(fileName, QString::fromLocal8Bit(std::strerror(EACCES)));
  }
  const QByteArray bytes = d.Bytes();
  // No sync to disk: the program writes every key on its own, and dozens of
  // syncs at start and close would be felt; the rename still never leaves a
  // half-written file.
  try {
    SafeFile::Write(fileName, bytes, false);
  } catch (const SafeFile::EWriteError& e) {
    // The lines in memory hold a change the file did not take.
    forget();
    ThrowWriteError(fileName, e.Reason);
  }
  // The file now is what was written, unless another program replaced it
  // in the meantime: then it is read again at the next use.
  d.Stamp = StampOf(fileName);
  if (!d.Stamp.Exists || d.Stamp.Size != bytes.size())
    forget();
}

bool IniTextToInteger(const QString& text, int32_t& value) {
  const QString t = text.trimmed();
  if (t.size() > 2 && t.at(0) == QLatin1Char('0') &&
      (t.at(1) == QLatin1Char('x') || t.at(1) == QLatin1Char('X'))) {
    uint64_t n = 0;
    for (qsizetype i = 2; i < t.size(); ++i) {
      const char16_t c = t.at(i).unicode();
      const int digit = c >= u'0' && c <= u'9'   ? c - u'0'
                        : c >= u'a' && c <= u'f' ? c - u'a' + 10
                        : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                                 : -1;
      if (digit < 0)
        return false;
      n = n * 16 + static_cast<uint64_t>(digit);
      if (n > 0xFFFFFFFFull)
        return false;
    }
    value = static_cast<int32_t>(static_cast<uint32_t>(n));
    return true;
  }
  qsizetype i = 0;
  bool negative = false;
  if (i < t.size() && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-'))) {
    negative = t.at(i) == QLatin1Char('-');
    ++i;
  }
  if (i >= t.size())
    return false;
  int64_t n = 0;
  for (; i < t.size(); ++i) {
    const char16_t c = t.at(i).unicode();
    if (c < u'0' || c > u'9')
      return false;
    n = n * 10 + (c - u'0');
    if (n > 2147483648LL)
      return false;
  }
  if (negative)
    n = -n;
  if (n > INT32_MAX || n < INT32_MIN)
    return false;
  value = static_cast<int32_t>(n);
  return true;
}

QChar TIniFile::DecimalSeparator() const {
  return decimalSeparator.value_or(FormatSettings::Current().DecimalSeparator);
}

TFormatSettings TIniFile::NumberFormat() const {
  TFormatSettings format = FormatSettings::Current();
  format.DecimalSeparator = DecimalSeparator();
  return format;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
  return LookUp(section, key).value_or(defaultValue);
}

int32_t TIniFile::ReadInteger(const QString& section, const QString& key, int32_t defaultValue) const {
  int32_t value = 0;
  const auto text = LookUp(section, key);
  return text && IniTextToInteger(*text, value) ? value : defaultValue;
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(const QString& section, const QString& key, double defaultValue) const {
  double value = 0;
  const auto text = LookUp(section, key);
  // A file written under either decimal separator reads the same.
  return text && TryFileStrToFloat(*text, value) ? value : defaultValue;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  Store(section, key, value);
}

void TIniFile::WriteInteger(const QString& section, const QString& key, int32_t value) {
  Store(section, key, QString::number(value));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
  Store(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TIniFile::WriteFloat(const QString& section, const QString& key, double value) {
  Store(section, key, FloatToStr(value, NumberFormat()));
}

bool TIniFile::SectionExists(const QString& section) const {
  const Document* d = Current();
  return d && d->SectionBlock(section).has_value();
}

bool TIniFile::ValueExists(const QString& section, const QString& key) const {
  return LookUp(section, key).has_value();
}

QString TIniFile::PeekString(const QString& fileName, const QString& section, const QString& key) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly) || file.size() <= 0)
    return {};
  const uchar* bytes = file.map(0, file.size());
  if (!bytes)
    return {};
  const char* at = reinterpret_cast<const char*>(bytes);
  const char* const end = at + file.size();
  if (end - at >= 3 && std::memcmp(at, "\xEF\xBB\xBF", 3) == 0)
    at += 3;
  const QString wantedSection = section.toLower(), wantedKey = key.toLower();
  const QByteArray keyStart = wantedKey.toUtf8();
  bool inSection = false;
  QString k, v;
  while (at < end) {
    const char* next = static_cast<const char*>(std::memchr(at, '\n', size_t(end - at)));
    if (!next)
      next = end;
    const QByteArray line = QByteArray::fromRawData(at, next - at).trimmed();
    at = next + 1;
    // Only the lines that may be a section or the key are decoded, as the
    // read decodes them: a large file is mostly other keys.
    if (line.startsWith('[')) {
      if (const auto name = SectionOfLine(QString::fromUtf8(line))) {
        if (inSection)
          break;  // only the first section of a name counts
        inSection = name->toLower() == wantedSection;
      }
      continue;
    }
    if (inSection && line.size() > keyStart.size() && line.left(keyStart.size()).toLower() == keyStart &&
        SplitKeyLine(QString::fromUtf8(line), k, v) && k.toLower() == wantedKey)
      return v;  // the first line of the key counts
  }
  return {};
}
