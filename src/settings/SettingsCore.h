#pragma once
// The settings file lmox_settings.ini: its keys, the first-start defaults, the
// load with write-back, the save at close and the import of the older
// registry settings. Works on a plain SettingsValues; the main form copies
// between it and its own fields of the same names.
#include <QString>
#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

class TIniFile;
class TRegistry;

inline constexpr int SettingsRecentFileCount = 5;

// The main form's settings fields, with the form's names and types. Values
// before a load are the form's values at construction.
struct SettingsValues {
  // General
  QString Language;
  QString Theme;
  int32_t DimStyle = 0;
  int32_t AreaStyle = 0;
  QString ProjectPath;
  bool frmpos = false;
  int32_t frmtop = 0;
  int32_t frmleft = 0;
  int32_t frmwidth = 0;
  int32_t frmheight = 0;
  int32_t frmstate = 0;
  // Report
  QString DefFont;
  int32_t StatFontSize = 0;
  bool PrintCover = false;
  bool PrintReport = false;
  bool PrintDuplicate = false;
  int32_t PrnCounter = 0;
  float Price1 = 0;
  float Price2 = 0;
  float Price3 = 0;
  float Price4 = 0;
  QString CompanyName;
  QString CompanyDetails;
  QString DateFormat;
  int32_t LayoutSrafura = 0;
  // Calculation
  int32_t manparam = 0;
  int32_t autoparam = 0;
  bool ManualDuplicate = false;
  bool NotificationSound = false;
  QString SoundPath;
  uint16_t BladeWith = 0;
  bool EdgeBanding = false;
  int32_t UsableOffcutMinLength = 0;
  int32_t UsableOffcutMinWidth = 0;
  int32_t NADMERA = 0;
  int32_t DefSheetWidth = 0;
  int32_t DefSheetHeight = 0;
  // IO
  bool LoadSema = false;
  bool LoadReport = false;
  QString RecentFiles[SettingsRecentFileCount];  // [0] the newest
  // ImportExcel
  bool XlConvComma = false;
  int32_t XlAutoPref = 0;
  bool XlAppend = false;
};

enum class SettingType { String, Integer, Bool, Float };

// The field of SettingsValues that a key fills. BladeWith is the one 16-bit
// field; RecentFiles is an array whose entry the key's RecentIndex names.
using SettingMember =
    std::variant<QString SettingsValues::*, int32_t SettingsValues::*, uint16_t SettingsValues::*,
                 bool SettingsValues::*, float SettingsValues::*,
                 QString (SettingsValues::*)[SettingsRecentFileCount]>;

struct SettingKey {
  QString Section;
  QString Key;
  SettingType Type = SettingType::String;
  QString Field;  // the main form's field: "BladeWith", "RecentFiles[2]"
  SettingMember Member;
  int RecentIndex = 0;
  // Default: DefaultText for strings (after the program folder and a '/'
  // when DefaultInProgramDir; the user's projects folder itself when
  // DefaultIsProjectsDir), DefaultInteger for integers and Booleans (0 or
  // 1), DefaultFloat for floats.
  QString DefaultText;
  bool DefaultInProgramDir = false;
  bool DefaultIsProjectsDir = false;
  int32_t DefaultInteger = 0;
  double DefaultFloat = 0;
  // An empty value takes the default too (Language).
  bool EmptyTakesDefault = false;
};

// The 47 keys in the order of the load; a first start writes the file in
// this order: General, Report, Calculation, IO, ImportExcel.
const std::vector<SettingKey>& SettingsKeyTable();
// The same keys in the order of the save at close.
const std::vector<const SettingKey*>& SettingsSaveOrder();
// A string key's default, e.g. "<programDir>/sound.wav" for SoundPath and
// the projects folder for ProjectPath.
QString SettingDefaultText(const SettingKey& key, const QString& programDir, const QString& projectsDir);

// --- Configuration folder -------------------------------------------------

inline const QString SettingsFileName = QStringLiteral("lmox_settings.ini");
inline const QString ConfigDirMissingMessage =
    QStringLiteral("Application data directory is missing! Please repeat installation");
// Shown by the main window when the save at close fails.
inline const QString SettingsSaveErrorMessage = QStringLiteral("Error writting data to config file");

// The settings file of a configuration folder (UserFolders.h chooses it).
QString SettingsFilePath(const QString& configDir);

// --- Older registry settings ----------------------------------------------

inline const QString OlderSettingsKey = QStringLiteral("Software\\Zelvor\\Lumora\\1.3");

// The older settings are imported when their key exists and the settings
// file does not.
bool RegistryImportDue(const TRegistry& registry, const QString& settingsFile);
// Copies the older values into the settings file under their new names, then
// the three Excel import settings with their defaults (which also land in
// values). Throws at the first value that is missing or of the wrong type
// (ERegistryException) or the first refused write (EFileError); what was
// written before stays in the file.
void ImportRegistrySettings(TRegistry& registry, TIniFile& ini, SettingsValues& values);

// --- Load and save ---------------------------------------------------------

// Runs after each key has been read and written back. The main window does
// the keys' extra steps here, in key order:
//   Language     load the language file and apply it to the main form. This
//                is the first key, so every later key is read with the
//                language in force; an exception from the hook ends the load.
//   StatFontSize font size of the report and bill boxes.
//   EdgeBanding  enable the band entry controls.
using SettingsKeyHook = std::function<void(const SettingKey& key, SettingsValues& values)>;

struct SettingsLoadResult {
  bool Imported = false;  // the registry import ran (it may have stopped early)
  // "Unable to write to <file>" when the file could not be written; empty
  // when every write-back reached it.
  QString WriteError;
};

// Imports the older registry settings when due (a failure there is dropped),
// then reads every key in table order into values, each with its default when
// missing or not valid, and writes them back in one rewrite at the end, so a
// first start makes a complete file. BladeWith keeps the low 16 bits of the number read; an empty
// Language becomes "English"; a price outside the 32-bit float range takes
// its default.
// A write that fails does not stop the load: later keys are still read, the
// file is left as it was, and the error comes back in WriteError for the
// caller to show.
SettingsLoadResult LoadSettingsValues(TIniFile& ini, TRegistry& registry, const QString& programDir,
                                      const QString& projectsDir, SettingsValues& values,
                                      const SettingsKeyHook& afterKey = {});

// Writes every key in the save order. The caller puts the live window's
// geometry into frmtop .. frmstate first. Throws EFileError at the first
// write that fails; the keys before it are written, the rest keep their text.
void SaveSettingsValues(TIniFile& ini, const SettingsValues& values);

// Whether the value of the key differs between the two.
bool SettingChanged(const SettingKey& key, const SettingsValues& values, const SettingsValues& stored);
// Where another copy of the program works on the same file: writes, in the
// save order, only the keys whose values differ from `stored` (what this
// copy last read from the file or wrote to it), so what the other copy
// wrote meanwhile stays; `stored` takes each value written. Throws
// EFileError at the first write that fails. Returns how many were written.
int SaveChangedSettingsValues(TIniFile& ini, const SettingsValues& values, SettingsValues& stored);

// --- Values as the later steps use them -----------------------------------
// The file keeps whatever it holds; these give the value to use where a
// stored value would make a later step hang or fail.

// Hatch spacing of the offcuts: at least 1, else the default 30.
int32_t EffectiveHatchSpacing(int32_t layoutSrafura);
// Effort levels 0..2 of the two optimisers; anything else counts as 2.
int32_t EffectiveAutoParam(int32_t autoparam);
int32_t EffectiveManParam(int32_t manparam);
