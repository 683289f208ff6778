#include "settings/SettingsCore.h"

#include "export/HolzherCounter.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <limits>

namespace {

using V = SettingsValues;

SettingKey Make(const char* section, const char* key, SettingType type, SettingMember member) {
  SettingKey k;
  k.Section = QString::fromLatin1(section);
  k.Key = QString::fromLatin1(key);
  k.Type = type;
  k.Field = k.Key;
  k.Member = member;
  return k;
}

SettingKey Str(const char* section, const char* key, QString V::*member, const char* def,
               bool inProgramDir = false) {
  SettingKey k = Make(section, key, SettingType::String, member);
  k.DefaultText = QString::fromLatin1(def);
  k.DefaultInProgramDir = inProgramDir;
  return k;
}

// A path default that is the user's projects folder itself.
SettingKey ProjectsFolder(const char* section, const char* key, QString V::*member) {
  SettingKey k = Make(section, key, SettingType::String, member);
  k.DefaultIsProjectsDir = true;
  return k;
}

template <typename Field>
SettingKey Int(const char* section, const char* key, Field V::*member, int32_t def) {
  SettingKey k = Make(section, key, SettingType::Integer, member);
  k.DefaultInteger = def;
  return k;
}

SettingKey Bool(const char* section, const char* key, bool V::*member, bool def) {
  SettingKey k = Make(section, key, SettingType::Bool, member);
  k.DefaultInteger = def ? 1 : 0;
  return k;
}

SettingKey Float(const char* section, const char* key, float V::*member, double def) {
  SettingKey k = Make(section, key, SettingType::Float, member);
  k.DefaultFloat = def;
  return k;
}

SettingKey Recent(int index) {
  const QByteArray key = QByteArray("rp") + QByteArray::number(index + 1);
  SettingKey k = Make("IO", key.constData(), SettingType::String, &V::RecentFiles);
  k.Field = QStringLiteral("RecentFiles[%1]").arg(index);
  k.RecentIndex = index;
  return k;
}

std::vector<SettingKey> BuildTable() {
  std::vector<SettingKey> t;
  SettingKey language = Str("General", "Language", &V::Language, "English");
  language.EmptyTakesDefault = true;
  t.push_back(language);
  t.push_back(Str("General", "Theme", &V::Theme, "Windows"));
  t.push_back(Int("General", "DimStyle", &V::DimStyle, 1));
  t.push_back(Int("General", "AreaStyle", &V::AreaStyle, 1));
  t.push_back(ProjectsFolder("General", "ProjectPath", &V::ProjectPath));
  t.push_back(Bool("General", "frmpos", &V::frmpos, true));
  t.push_back(Int("General", "frmtop", &V::frmtop, 10));
  t.push_back(Int("General", "frmleft", &V::frmleft, 10));
  t.push_back(Int("General", "frmwidth", &V::frmwidth, 0));
  t.push_back(Int("General", "frmheight", &V::frmheight, 0));
  t.push_back(Int("General", "frmstate", &V::frmstate, 0));
  t.push_back(Str("Report", "DefFont", &V::DefFont, "Arial"));
  t.push_back(Int("Report", "StatFontSize", &V::StatFontSize, 8));
  t.push_back(Bool("Report", "PrintCover", &V::PrintCover, false));
  t.push_back(Bool("Report", "PrintReport", &V::PrintReport, false));
  t.push_back(Bool("Report", "PrintDuplicate", &V::PrintDuplicate, true));
  t.push_back(Int("Report", "PrnCounter", &V::PrnCounter, 1));
  t.push_back(Float("Report", "Price1", &V::Price1, 0.0));
  t.push_back(Float("Report", "Price2", &V::Price2, 0.0));
  t.push_back(Float("Report", "Price3", &V::Price3, 0.0));
  t.push_back(Float("Report", "Price4", &V::Price4, 0.0));
  t.push_back(Str("Report", "CompanyName", &V::CompanyName, "Company name"));
  t.push_back(Str("Report", "CompanyDetails", &V::CompanyDetails, "Company details"));
  t.push_back(Str("Report", "DateFormat", &V::DateFormat, "dd/mm/yyyy"));
  t.push_back(Int("Report", "LayoutSrafura", &V::LayoutSrafura, 30));
  t.push_back(Int("Calculation", "manparam", &V::manparam, 2));
  t.push_back(Int("Calculation", "autoparam", &V::autoparam, 2));
  t.push_back(Bool("Calculation", "ManualDuplicate", &V::ManualDuplicate, true));
  t.push_back(Bool("Calculation", "NotificationSound", &V::NotificationSound, true));
  t.push_back(Str("Calculation", "SoundPath", &V::SoundPath, "sound.wav", true));
  t.push_back(Int("Calculation", "BladeWith", &V::BladeWith, 4));
  t.push_back(Bool("Calculation", "EdgeBanding", &V::EdgeBanding, false));
  t.push_back(Int("Calculation", "UsableOffcutMinLength", &V::UsableOffcutMinLength, 60));
  t.push_back(Int("Calculation", "UsableOffcutMinWidth", &V::UsableOffcutMinWidth, 60));
  t.push_back(Int("Calculation", "NADMERA", &V::NADMERA, 40));
  t.push_back(Int("Calculation", "DefSheetWidth", &V::DefSheetWidth, 270));
  t.push_back(Int("Calculation", "DefSheetHeight", &V::DefSheetHeight, 190));
  t.push_back(Bool("IO", "LoadSema", &V::LoadSema, true));
  t.push_back(Bool("IO", "LoadReport", &V::LoadReport, true));
  for (int i = 0; i < SettingsRecentFileCount; ++i)
    t.push_back(Recent(i));
  t.push_back(Bool("ImportExcel", "XlConvComma", &V::XlConvComma, true));
  t.push_back(Int("ImportExcel", "XlAutoPref", &V::XlAutoPref, 2));
  t.push_back(Bool("ImportExcel", "XlAppend", &V::XlAppend, true));
  return t;
}

const SettingKey& KeyNamed(const QString& key) {
  for (const SettingKey& k : SettingsKeyTable())
    if (k.Key == key)
      return k;
  throw Exception(QStringLiteral("Unknown setting %1").arg(key));
}

// The field of a key as a reference of its own type.
template <typename Values, typename F>
void WithField(const SettingKey& key, Values& values, F&& f) {
  std::visit(
      [&](auto member) {
        using M = decltype(member);
        if constexpr (std::is_same_v<M, QString(SettingsValues::*)[SettingsRecentFileCount]>)
          f((values.*member)[key.RecentIndex]);
        else
          f(values.*member);
      },
      key.Member);
}

void ReadKey(const TIniFile& ini, const SettingKey& key, const QString& programDir,
             const QString& projectsDir, SettingsValues& values) {
  WithField(key, values, [&](auto& field) {
    using T = std::remove_reference_t<decltype(field)>;
    if constexpr (std::is_same_v<T, QString>) {
      const QString def = SettingDefaultText(key, programDir, projectsDir);
      field = ini.ReadString(key.Section, key.Key, def);
      if (key.EmptyTakesDefault && field.isEmpty())
        field = def;
    } else if constexpr (std::is_same_v<T, bool>) {
      field = ini.ReadBool(key.Section, key.Key, key.DefaultInteger != 0);
    } else if constexpr (std::is_same_v<T, float>) {
      double d = ini.ReadFloat(key.Section, key.Key, key.DefaultFloat);
      // A price too large for the 32-bit field is no valid price.
      if (std::fabs(d) > std::numeric_limits<float>::max())
        d = key.DefaultFloat;
      field = static_cast<float>(d);
    } else {
      // BladeWith keeps the low 16 bits of what was read.
      field = static_cast<T>(ini.ReadInteger(key.Section, key.Key, key.DefaultInteger));
    }
  });
}

void WriteKey(TIniFile& ini, const SettingKey& key, const SettingsValues& values) {
  // Other windows on the same file count saw jobs on from it: the counter
  // is never written back lower than the file holds.
  if (key.Section == QLatin1String("Report") && key.Key == QLatin1String("PrnCounter")) {
    StoreJobCounter(ini, values.PrnCounter);
    return;
  }
  WithField(key, values, [&](const auto& field) {
    using T = std::remove_cvref_t<decltype(field)>;
    if constexpr (std::is_same_v<T, QString>)
      ini.WriteString(key.Section, key.Key, field);
    else if constexpr (std::is_same_v<T, bool>)
      ini.WriteBool(key.Section, key.Key, field);
    else if constexpr (std::is_same_v<T, float>)
      ini.WriteFloat(key.Section, key.Key, static_cast<double>(field));
    else
      ini.WriteInteger(key.Section, key.Key, static_cast<int32_t>(field));
  });
}

// The older values: registry name, its read, and the key it goes to.
struct OlderValue {
  const char* Name;
  SettingType Type;
  const char* Section;
  const char* Key;
};

const OlderValue OlderValues[] = {
    {"Jezik", SettingType::String, "General", "Language"},
    {"JedMere", SettingType::Integer, "General", "DimStyle"},
    {"AreaStyle", SettingType::Integer, "General", "AreaStyle"},
    {"ProjectPath", SettingType::String, "General", "ProjectPath"},
    {"frmpos", SettingType::Bool, "General", "frmpos"},
    {"frmtop", SettingType::Integer, "General", "frmtop"},
    {"frmleft", SettingType::Integer, "General", "frmleft"},
    {"frmwidth", SettingType::Integer, "General", "frmwidth"},
    {"frmheight", SettingType::Integer, "General", "frmheight"},
    {"frmstate", SettingType::Integer, "General", "frmstate"},
    {"DefFont", SettingType::String, "Report", "DefFont"},
    {"StatFontSize", SettingType::Integer, "Report", "StatFontSize"},
    {"PrintCover", SettingType::Bool, "Report", "PrintCover"},
    {"PrintReport", SettingType::Bool, "Report", "PrintReport"},
    {"PrintDuplicate", SettingType::Bool, "Report", "PrintDuplicate"},
    {"PrnCounter", SettingType::Integer, "Report", "PrnCounter"},
    {"CENA1", SettingType::Float, "Report", "Price1"},
    {"CENA2", SettingType::Float, "Report", "Price2"},
    {"CENA3", SettingType::Float, "Report", "Price3"},
    {"CENA4", SettingType::Float, "Report", "Price4"},
    {"CompanyName", SettingType::String, "Report", "CompanyName"},
    {"CompanyDetails", SettingType::String, "Report", "CompanyDetails"},
    {"DateFormat", SettingType::String, "Report", "DateFormat"},
    {"LayoutSrafura", SettingType::Integer, "Report", "LayoutSrafura"},
    {"manparam", SettingType::Integer, "Calculation", "manparam"},
    {"autoparam", SettingType::Integer, "Calculation", "autoparam"},
    {"ManualDuplicate", SettingType::Bool, "Calculation", "ManualDuplicate"},
    {"Zvuk", SettingType::Bool, "Calculation", "NotificationSound"},
    {"SoundPath", SettingType::String, "Calculation", "SoundPath"},
    {"Testera", SettingType::Integer, "Calculation", "BladeWith"},
    {"Kantiranje", SettingType::Bool, "Calculation", "EdgeBanding"},
    {"Visak", SettingType::Integer, "Calculation", "UsableOffcutMinLength"},
    {"Visak2", SettingType::Integer, "Calculation", "UsableOffcutMinWidth"},
    {"NADMERA", SettingType::Integer, "Calculation", "NADMERA"},
    {"DefSheetWidth", SettingType::Integer, "Calculation", "DefSheetWidth"},
    {"DefSheetHeight", SettingType::Integer, "Calculation", "DefSheetHeight"},
    {"LoadSema", SettingType::Bool, "IO", "LoadSema"},
    {"LoadReport", SettingType::Bool, "IO", "LoadReport"},
    {"rp1", SettingType::String, "IO", "rp1"},
    {"rp2", SettingType::String, "IO", "rp2"},
    {"rp3", SettingType::String, "IO", "rp3"},
    {"rp4", SettingType::String, "IO", "rp4"},
    {"rp5", SettingType::String, "IO", "rp5"},
};

}  // namespace

const std::vector<SettingKey>& SettingsKeyTable() {
  static const std::vector<SettingKey> table = BuildTable();
  return table;
}

const std::vector<const SettingKey*>& SettingsSaveOrder() {
  static const std::vector<const SettingKey*> order = [] {
    // One line per section.
    const QString keys = QStringLiteral(
        "Language DimStyle AreaStyle ProjectPath Theme frmpos frmtop frmleft frmwidth frmheight frmstate "
        "Price1 Price2 Price3 Price4 PrnCounter CompanyName CompanyDetails DateFormat DefFont StatFontSize "
        "PrintDuplicate PrintCover PrintReport LayoutSrafura "
        "UsableOffcutMinLength BladeWith UsableOffcutMinWidth NADMERA EdgeBanding NotificationSound "
        "SoundPath "
        "DefSheetWidth DefSheetHeight manparam ManualDuplicate autoparam "
        "LoadSema LoadReport rp1 rp2 rp3 rp4 rp5 "
        "XlConvComma XlAutoPref XlAppend");
    std::vector<const SettingKey*> o;
    for (const QString& k : keys.split(QLatin1Char(' ')))
      o.push_back(&KeyNamed(k));
    return o;
  }();
  return order;
}

QString SettingDefaultText(const SettingKey& key, const QString& programDir, const QString& projectsDir) {
  if (key.DefaultIsProjectsDir)
    return projectsDir;
  if (!key.DefaultInProgramDir)
    return key.DefaultText;
  QString dir = programDir;
  if (!dir.endsWith(QLatin1Char('/')))
    dir += QLatin1Char('/');
  return dir + key.DefaultText;
}

QString SettingsFilePath(const QString& configDir) {
  return configDir + QLatin1Char('/') + SettingsFileName;
}

bool RegistryImportDue(const TRegistry& registry, const QString& settingsFile) {
  return registry.KeyExists(OlderSettingsKey) && !QFileInfo::exists(settingsFile);
}

void ImportRegistrySettings(TRegistry& registry, TIniFile& ini, SettingsValues& values) {
  registry.OpenKeyReadOnly(OlderSettingsKey);
  struct CloseOnExit {
    TRegistry& r;
    ~CloseOnExit() { r.CloseKey(); }
  } closer{registry};
  for (const OlderValue& v : OlderValues) {
    const QString name = QString::fromLatin1(v.Name);
    const QString section = QString::fromLatin1(v.Section);
    const QString key = QString::fromLatin1(v.Key);
    switch (v.Type) {
      case SettingType::String:
        ini.WriteString(section, key, registry.ReadString(name));
        break;
      case SettingType::Integer:
        ini.WriteInteger(section, key, registry.ReadInteger(name));
        break;
      case SettingType::Bool:
        ini.WriteBool(section, key, registry.ReadBool(name));
        break;
      case SettingType::Float:
        ini.WriteFloat(section, key, registry.ReadFloat(name));
        break;
    }
  }
  // The older version had no Excel import settings: they take their
  // defaults, as the load gives them.
  for (const char* k : {"XlConvComma", "XlAutoPref", "XlAppend"}) {
    const SettingKey& key = KeyNamed(QString::fromLatin1(k));
    ReadKey(ini, key, QString(), QString(), values);
    WriteKey(ini, key, values);
  }
}

SettingsLoadResult LoadSettingsValues(TIniFile& ini, TRegistry& registry, const QString& programDir,
                                      const QString& projectsDir, SettingsValues& values,
                                      const SettingsKeyHook& afterKey) {
  SettingsLoadResult result;
  // Every key missing from the file is written back: in one rewrite, which
  // a large file needs.
  TIniFile::HeldWrites held(ini);
  if (RegistryImportDue(registry, ini.FileName())) {
    result.Imported = true;
    try {
      ImportRegistrySettings(registry, ini, values);
    } catch (const std::exception&) {
      // What was imported before the failure stays; the load below gives the
      // rest their defaults.
    }
  }
  for (const SettingKey& key : SettingsKeyTable()) {
    ReadKey(ini, key, programDir, projectsDir, values);
    if (result.WriteError.isEmpty()) {
      try {
        WriteKey(ini, key, values);
      } catch (const EFileError& e) {
        result.WriteError = e.Message;
      }
    }
    if (afterKey)
      afterKey(key, values);
  }
  if (result.WriteError.isEmpty()) {
    try {
      held.Commit();
    } catch (const EFileError& e) {
      result.WriteError = e.Message;
    }
  }
  return result;
}

void SaveSettingsValues(TIniFile& ini, const SettingsValues& values) {
  for (const SettingKey* key : SettingsSaveOrder())
    WriteKey(ini, *key, values);
}

bool SettingChanged(const SettingKey& key, const SettingsValues& values, const SettingsValues& stored) {
  bool changed = false;
  WithField(key, values, [&](const auto& field) {
    WithField(key, stored, [&](const auto& was) {
      if constexpr (std::is_same_v<decltype(field), decltype(was)>)
        changed = !(field == was);
    });
  });
  return changed;
}

int SaveChangedSettingsValues(TIniFile& ini, const SettingsValues& values, SettingsValues& stored) {
  int written = 0;
  for (const SettingKey* key : SettingsSaveOrder()) {
    if (!SettingChanged(*key, values, stored))
      continue;
    WriteKey(ini, *key, values);
    WithField(*key, values, [&](const auto& field) {
      WithField(*key, stored, [&](auto& was) {
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, std::remove_cvref_t<decltype(was)>>)
          was = field;
      });
    });
    ++written;
  }
  return written;
}

int32_t EffectiveHatchSpacing(int32_t layoutSrafura) {
  return layoutSrafura >= 1 ? layoutSrafura : 30;
}

int32_t EffectiveAutoParam(int32_t autoparam) {
  return autoparam >= 0 && autoparam <= 2 ? autoparam : 2;
}

int32_t EffectiveManParam(int32_t manparam) {
  return manparam >= 0 && manparam <= 2 ? manparam : 2;
}
