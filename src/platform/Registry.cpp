#include "platform/Registry.h"

#include "platform/Shell.h"

#include <QFile>
#include <QStringList>

#include <cstring>

namespace {

QString storeOverride;

QString NormalKey(const QString& key) {
  QString k = key.trimmed();
  while (k.startsWith(QLatin1Char('\\')))
    k.remove(0, 1);
  while (k.endsWith(QLatin1Char('\\')))
    k.chop(1);
  return k;
}

bool SameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool ParseHex(const QString& text, uint32_t& value) {
  const QString t = text.trimmed();
  if (t.isEmpty() || t.size() > 8)
    return false;
  bool ok = false;
  value = t.toUInt(&ok, 16);
  return ok;
}

TRegistry::Value ParseValue(const QString& name, const QString& data) {
  TRegistry::Value v;
  v.Name = name;
  const qsizetype colon = data.indexOf(QLatin1Char(':'));
  if (colon < 0)
    return v;
  const QString type = data.left(colon).trimmed().toLower();
  const QString rest = data.mid(colon + 1);
  if (type == QLatin1String("sz") || type == QLatin1String("expand_sz")) {
    v.Type = type == QLatin1String("sz") ? TRegistry::DataType::String : TRegistry::DataType::ExpandString;
    v.Text = rest;
  } else if (type == QLatin1String("dword")) {
    if (ParseHex(rest, v.Dword))
      v.Type = TRegistry::DataType::Integer;
  } else if (type == QLatin1String("hex")) {
    const QString bytes = rest.trimmed();
    bool ok = true;
    if (!bytes.isEmpty()) {
      for (const QString& part : bytes.split(QLatin1Char(','))) {
        uint32_t b = 0;
        if (!ParseHex(part, b) || b > 0xFF) {
          ok = false;
          break;
        }
        v.Bytes.append(static_cast<char>(b));
      }
    }
    if (ok)
      v.Type = TRegistry::DataType::Binary;
    else
      v.Bytes.clear();
  }
  return v;
}

}  // namespace

TRegistry::TRegistry(const QString& storeFile) {
  QFile file(storeFile);
  if (!file.open(QIODevice::ReadOnly))
    return;
  QString text = QString::fromUtf8(file.readAll());
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  Key* key = nullptr;
  for (const QString& raw : text.split(QLatin1Char('\n'))) {
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
      continue;
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
      const QString path = NormalKey(line.mid(1, line.size() - 2));
      key = nullptr;
      for (Key& k : keys)
        if (SameName(k.Path, path))
          key = &k;
      if (!key) {
        keys.push_back(Key{path, {}});
        key = &keys.back();
      }
      continue;
    }
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (!key || eq <= 0)
      continue;
    const QString name = line.left(eq).trimmed();
    bool known = false;
    for (const Value& v : key->Values)
      known = known || SameName(v.Name, name);
    if (!known)
      key->Values.push_back(ParseValue(name, raw.mid(raw.indexOf(QLatin1Char('=')) + 1)));
  }
}

QString TRegistry::DefaultStoreFile() {
  if (!storeOverride.isEmpty())
    return storeOverride;
  return Shell::UserConfigDir() + QStringLiteral("/Lumora/registry.ini");
}

void TRegistry::SetDefaultStoreFile(const QString& file) {
  storeOverride = file;
}

bool TRegistry::KeyExists(const QString& key) const {
  const QString path = NormalKey(key);
  if (path.isEmpty())
    return false;
  for (const Key& k : keys)
    if (SameName(k.Path, path) || k.Path.startsWith(path + QLatin1Char('\\'), Qt::CaseInsensitive))
      return true;
  return false;
}

bool TRegistry::OpenKeyReadOnly(const QString& key) {
  current = -1;
  const QString path = NormalKey(key);
  for (size_t i = 0; i < keys.size() && current < 0; ++i)
    if (SameName(keys[i].Path, path))
      current = static_cast<qsizetype>(i);
  // A key that only has subkeys exists but holds no values.
  return current >= 0 || KeyExists(key);
}

void TRegistry::CloseKey() {
  current = -1;
}

const TRegistry::Value* TRegistry::Find(const QString& name) const {
  if (current < 0)
    return nullptr;
  for (const Value& v : keys[static_cast<size_t>(current)].Values)
    if (SameName(v.Name, name))
      return &v;
  return nullptr;
}

bool TRegistry::ValueExists(const QString& name) const {
  return Find(name) != nullptr;
}

static ERegistryException Missing(const QString& name) {
  return ERegistryException(QStringLiteral("Failed to get data for '%1'").arg(name));
}

static ERegistryException WrongType(const QString& name) {
  return ERegistryException(QStringLiteral("Invalid data type for '%1'").arg(name));
}

QString TRegistry::ReadString(const QString& name) const {
  const Value* v = Find(name);
  if (!v)
    return QString();
  if (v->Type != DataType::String && v->Type != DataType::ExpandString)
    throw WrongType(name);
  const qsizetype nul = v->Text.indexOf(QChar(0));
  return nul < 0 ? v->Text : v->Text.left(nul);
}

int32_t TRegistry::ReadInteger(const QString& name) const {
  const Value* v = Find(name);
  if (!v)
    throw Missing(name);
  if (v->Type != DataType::Integer)
    throw WrongType(name);
  return static_cast<int32_t>(v->Dword);
}

bool TRegistry::ReadBool(const QString& name) const {
  return ReadInteger(name) != 0;
}

double TRegistry::ReadFloat(const QString& name) const {
  const Value* v = Find(name);
  if (!v)
    throw Missing(name);
  if (v->Type != DataType::Binary || v->Bytes.size() != static_cast<qsizetype>(sizeof(double)))
    throw WrongType(name);
  // The bytes are the little-endian double as the older version stored it.
  unsigned char raw[sizeof(double)];
  for (size_t i = 0; i < sizeof raw; ++i)
    raw[i] = static_cast<unsigned char>(v->Bytes.at(static_cast<qsizetype>(i)));
  uint64_t bits = 0;
  for (size_t i = sizeof raw; i-- > 0;)
    bits = (bits << 8) | raw[i];
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
