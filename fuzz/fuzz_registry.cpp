// The file-backed registry store and the import of the older settings from
// it into a fresh settings file.
#include "FuzzSupport.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "settings/SettingsCore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString store = Fuzz::WriteInput(QStringLiteral("registry.ini"), data, size);
  const QString settings = Fuzz::WorkFolder() + QStringLiteral("/imported.ini");
  QFile::remove(settings);
  Fuzz::Refusable([&] {
    TRegistry registry(store);
    TIniFile ini(settings);
    SettingsValues values;
    if (RegistryImportDue(registry, settings))
      ImportRegistrySettings(registry, ini, values);
    (void)LoadSettingsValues(ini, registry, Fuzz::WorkFolder(), Fuzz::WorkFolder() + "/Projects", values);
  });
  return 0;
}
