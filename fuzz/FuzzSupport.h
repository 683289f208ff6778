#pragma once
// What the fuzz targets share. Every target defines LLVMFuzzerTestOneInput;
// built with libFuzzer it is fuzzed, built without it ReplayMain.cpp runs
// the checked-in corpus through it.
#include "platform/Exception.h"
#include "platform/TextFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace Fuzz {

inline QByteArray Bytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The input as a file would give it: BOM detection, Windows-1252 otherwise.
// A text the decoder refuses (marked UTF-8, holding UTF-8 letters and bytes
// that are not) reaches no reader, as in the program: no lines.
inline QStringList Lines(const uint8_t* data, size_t size) {
  try {
    return TextFile::SplitLines(TextFile::Decode(Bytes(data, size)));
  } catch (const EFileError&) {
    return {};
  }
}

// One private folder per run, for the readers that take a file name.
inline QString WorkFolder() {
  static QTemporaryDir dir;
  return dir.path();
}

inline QString WriteInput(const QString& name, const uint8_t* data, size_t size) {
  const QString path = WorkFolder() + QLatin1Char('/') + name;
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    file.write(reinterpret_cast<const char*>(data), qint64(size));
  return path;
}

// Reads of outside input refuse bad files with the program's exceptions;
// anything else (a crash, a sanitizer report, another exception) is a find.
template <class F>
void Refusable(F&& f) {
  try {
    f();
  } catch (const Exception&) {
  }
}

}  // namespace Fuzz
