#pragma once
// A profile file of [Section] and Key=Value lines. Every write goes to the
// file at once: the file is changed and replaced through a temporary file,
// so a write that fails leaves the previous file as it was. The file is read
// once and kept; it is read again only when it has been replaced since (by
// another object or another program), so each sees the other's writes
// without a large file being read once per key. Sections and keys keep their
// order, and lines the program does not know (other keys, comments) are kept
// as they are. A write that would leave the file as it is does not rewrite
// it, but still fails where the file cannot be written.
//
// Value texts: integers in decimal ("0x" begins a hexadecimal value on
// reading), Booleans "1" and "0" (any integer but 0 reads as true), floats in
// the regional format with up to 15 significant digits, strings as they are.
// Section and key names match without regard to case; values are trimmed of
// surrounding blanks on reading. The file is UTF-8 (a file that is not valid
// UTF-8 is read as Latin-1); a new file gets LF line ends, an existing file
// keeps its CR LF.
#include "platform/FormatSettingsFwd.h"

#include <QChar>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class TIniFile {
 public:
  // The lines of the file, as the object keeps them.
  struct Document;

  // Opening the object does not create the file; the first write does.
  explicit TIniFile(const QString& fileName);
  ~TIniFile();
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const QString& FileName() const { return fileName; }
  // The decimal separator of the float values: the regional one
  // (FormatSettings::Current()) unless one is set here.
  QChar DecimalSeparator() const;
  void SetDecimalSeparator(QChar separator) { decimalSeparator = separator; }

  // The default comes back only when the key is missing: a key with an
  // empty value reads as the empty text.
  QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
  // A value that is missing or not a whole 32-bit number gives the default.
  int32_t ReadInteger(const QString& section, const QString& key, int32_t defaultValue) const;
  bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;
  // A value that is missing, not a number in the regional format, or not
  // finite gives the default.
  double ReadFloat(const QString& section, const QString& key, double defaultValue) const;

  // Each write throws EFileError("Unable to write to <file>") when the file
  // cannot be read back or replaced; the file is then unchanged. Line breaks
  // in a string value are written as blanks, since they would end the line.
  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, int32_t value);
  void WriteBool(const QString& section, const QString& key, bool value);
  void WriteFloat(const QString& section, const QString& key, double value);

  bool SectionExists(const QString& section) const;
  bool ValueExists(const QString& section, const QString& key) const;

  // One value straight from the file named, as a read of it gives it,
  // without the file's lines being taken in and kept: a glance at a file
  // too large to read at once. Empty when the file, the section or the key
  // is not there.
  static QString PeekString(const QString& fileName, const QString& section, const QString& key);

  // Holds the writes made while it lives in memory and gives them to the
  // file in one rewrite at Commit(), where dozens of keys written one by one
  // would each rewrite a large file. A write while held still throws where
  // the file cannot be written, and reads see the held values. Commit()
  // throws as a write does, and the file is then unchanged; a scope left
  // without Commit() (by an exception) writes nothing and forgets the held
  // values. The caller keeps other writers away meanwhile (a FileLock).
  class HeldWrites {
   public:
    explicit HeldWrites(TIniFile& ini);
    ~HeldWrites();
    HeldWrites(const HeldWrites&) = delete;
    HeldWrites& operator=(const HeldWrites&) = delete;
    void Commit();

   private:
    TIniFile& ini;
    bool done = false;
  };

 private:
  TFormatSettings NumberFormat() const;
  // The file's lines as last read or written; null when not read yet or
  // when the file is missing.
  Document* Current() const;
  std::optional<QString> LookUp(const QString& section, const QString& key) const;
  void Store(const QString& section, const QString& key, const QString& value);
  void Save(Document& d);
  void CheckWritable() const;

  QString fileName;
  std::optional<QChar> decimalSeparator;
  mutable std::unique_ptr<Document> doc;
  bool held = false;
  // Held writes the file has not taken yet.
  bool pending = false;
};

// An integer value text: decimal with an optional sign, or "0x" and up to 8
// hex digits (taken as the 32 bits of the number); blanks around it are
// allowed. False when the text is none of these or beyond 32 bits.
bool IniTextToInteger(const QString& text, int32_t& value);
