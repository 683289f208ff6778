#pragma once
// A small read-only stand-in for the current user's registry: a text file of
// keys and typed values, read when the object is made. The program only reads
// older settings from it, so nothing here writes.
//
// Store format (UTF-8, any line end; lines starting with ';' are comments):
//   [Software\Zelvor\Lumora\1.3]
//   Jezik=sz:English                    REG_SZ
//   SoundPath=expand_sz:C:\a\sound.wav  REG_EXPAND_SZ (never expanded)
//   JedMere=dword:00000003              REG_DWORD, 1 to 8 hex digits
//   CENA1=hex:9a,99,99,99,99,99,b9,3f   REG_BINARY, bytes in hex
// A value whose type or data cannot be read is kept as a value of an unknown
// type. Key paths and value names match without regard to case; a key exists
// when it or one of its subkeys has a [section].
#include "platform/Exception.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// A value that is missing or of another type than the read asks for.
class ERegistryException : public Exception {
 public:
  using Exception::Exception;
};

class TRegistry {
 public:
  enum class DataType { String, ExpandString, Integer, Binary, Unknown };
  struct Value {
    QString Name;
    DataType Type = DataType::Unknown;
    QString Text;        // String, ExpandString
    uint32_t Dword = 0;  // Integer
    QByteArray Bytes;    // Binary
  };

  // A missing store file is an empty registry.
  explicit TRegistry(const QString& storeFile = DefaultStoreFile());

  // <user config folder>/Lumora/registry.ini unless set otherwise.
  static QString DefaultStoreFile();
  static void SetDefaultStoreFile(const QString& file);  // tests; empty restores

  bool KeyExists(const QString& key) const;
  // False when the key does not exist; the reads then find no values.
  bool OpenKeyReadOnly(const QString& key);
  void CloseKey();

  bool ValueExists(const QString& name) const;
  // REG_SZ or REG_EXPAND_SZ, unexpanded; a missing value reads as the empty
  // text. Another type throws.
  QString ReadString(const QString& name) const;
  // Must exist as a REG_DWORD; its 32 bits as a signed number.
  int32_t ReadInteger(const QString& name) const;
  bool ReadBool(const QString& name) const;
  // Must exist as a REG_BINARY of exactly 8 bytes holding a double.
  double ReadFloat(const QString& name) const;

 private:
  struct Key {
    QString Path;
    std::vector<Value> Values;
  };
  const Value* Find(const QString& name) const;
  std::vector<Key> keys;
  qsizetype current = -1;  // index of the open key
};
