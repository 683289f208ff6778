// The settings file (lmox_settings.ini) as the start of the program loads
// it, with the older registry store imported when it is due.
#include "FuzzSupport.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "settings/SettingsCore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = Fuzz::WriteInput(QStringLiteral("lmox_settings.ini"), data, size);
  Fuzz::Refusable([&] {
    TIniFile ini(path);
    TRegistry registry(Fuzz::WorkFolder() + QStringLiteral("/no-registry.ini"));
    SettingsValues values;
    (void)LoadSettingsValues(ini, registry, Fuzz::WorkFolder(), Fuzz::WorkFolder() + "/Projects", values);
  });
  return 0;
}
