#include "export/HolzherCounter.h"

#include "platform/FileLock.h"
#include "platform/IniFile.h"

#include <algorithm>
#include <limits>

namespace {
const QString Section = QStringLiteral("Report");
const QString Key = QStringLiteral("PrnCounter");

// The file's counter; `fallback` when it holds none that reads.
int32_t StoredCounter(const TIniFile& settings, int32_t fallback) {
  return settings.ReadInteger(Section, Key, fallback);
}
}  // namespace

std::optional<int32_t> TakeJobCounter(TIniFile& settings, int32_t own) {
  // The lock every copy of the program takes to change the settings file.
  const FileLock lock(settings.FileName());
  // A counter below 0 (a file edited by hand) starts again at 1.
  const int32_t highest = std::max({StoredCounter(settings, 0), own, 0});
  if (highest == std::numeric_limits<int32_t>::max())
    return std::nullopt;
  const int32_t next = highest + 1;
  settings.WriteInteger(Section, Key, next);
  return next;
}

int32_t StoreJobCounter(TIniFile& settings, int32_t counter) {
  const FileLock lock(settings.FileName());
  const int32_t stored = StoredCounter(settings, counter);
  if (stored > counter)
    return stored;
  settings.WriteInteger(Section, Key, counter);
  return counter;
}
