// Loading the settings at start and writing them back when the window closes.
// The file work is SettingsCore's; here the values move between the file and
// the main form's fields, and the keys that act on the window take effect.
#include "app/Dimension_tools.h"
#include "app/lmoxMain.h"
#include "platform/Dialogs.h"
#include "platform/Exception.h"
#include "platform/FileLock.h"
#include "platform/IniFile.h"
#include "platform/LanguageText.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "settings/BandFile.h"
#include "settings/SettingsCore.h"
#include "settings/UserFolders.h"

#include <QDir>
#include <QFileInfo>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>

#include <memory>
#include <optional>

TIniFile* SettingsIni = nullptr;

namespace {

// Every settings field of the form, by its name, so that one list serves
// both directions of the copy.
template <class Form, class Values, class F>
void ForEachSetting(Form& f, Values& v, F&& copy) {
  copy(f.Language, v.Language);
  copy(f.Theme, v.Theme);
  copy(f.DimStyle, v.DimStyle);
  copy(f.AreaStyle, v.AreaStyle);
  copy(f.ProjectPath, v.ProjectPath);
  copy(f.frmpos, v.frmpos);
  copy(f.frmtop, v.frmtop);
  copy(f.frmleft, v.frmleft);
  copy(f.frmwidth, v.frmwidth);
  copy(f.frmheight, v.frmheight);
  copy(f.frmstate, v.frmstate);
  copy(f.DefFont, v.DefFont);
  copy(f.StatFontSize, v.StatFontSize);
  copy(f.PrintCover, v.PrintCover);
  copy(f.PrintReport, v.PrintReport);
  copy(f.PrintDuplicate, v.PrintDuplicate);
  copy(f.PrnCounter, v.PrnCounter);
  copy(f.Price1, v.Price1);
  copy(f.Price2, v.Price2);
  copy(f.Price3, v.Price3);
  copy(f.Price4, v.Price4);
  copy(f.CompanyName, v.CompanyName);
  copy(f.CompanyDetails, v.CompanyDetails);
  copy(f.DateFormat, v.DateFormat);
  copy(f.LayoutSrafura, v.LayoutSrafura);
  copy(f.manparam, v.manparam);
  copy(f.autoparam, v.autoparam);
  copy(f.ManualDuplicate, v.ManualDuplicate);
  copy(f.NotificationSound, v.NotificationSound);
  copy(f.SoundPath, v.SoundPath);
  copy(f.BladeWith, v.BladeWith);
  copy(f.EdgeBanding, v.EdgeBanding);
  copy(f.UsableOffcutMinLength, v.UsableOffcutMinLength);
  copy(f.UsableOffcutMinWidth, v.UsableOffcutMinWidth);
  copy(f.NADMERA, v.NADMERA);
  copy(f.DefSheetWidth, v.DefSheetWidth);
  copy(f.DefSheetHeight, v.DefSheetHeight);
  copy(f.LoadSema, v.LoadSema);
  copy(f.LoadReport, v.LoadReport);
  static_assert(RecentFileCount == SettingsRecentFileCount);
  for (int i = 0; i < RecentFileCount; ++i)
    copy(f.RecentFiles[i], v.RecentFiles[i]);
  copy(f.XlConvComma, v.XlConvComma);
  copy(f.XlAutoPref, v.XlAutoPref);
  copy(f.XlAppend, v.XlAppend);
}

SettingsValues ValuesOfForm(const TMainForm& form) {
  SettingsValues values;
  ForEachSetting(form, values, [](const auto& field, auto& value) { value = field; });
  return values;
}

void ValuesToForm(const SettingsValues& values, TMainForm& form) {
  ForEachSetting(form, values, [](auto& field, const auto& value) { field = value; });
}

// The window's state as the settings file numbers it.
int32_t WindowStateCode(const QWidget& window) {
  const Qt::WindowStates state = window.windowState();
  if (state & Qt::WindowMinimized)
    return 1;
  if (state & Qt::WindowMaximized)
    return 2;
  return 0;
}

// Where the settings file keeps the display unit.
const QString DisplayUnitSection = QStringLiteral("General");
const QString DisplayUnitKey = QStringLiteral("DimStyle");

// Brings the band file into the display unit of a settings file made at this
// start, or (when that cannot be done) the display unit to the band file's.
void BandFileToDisplayUnit(TMainForm& form, bool settingsWritten) {
  const QString path = BandFile::PathIn(form.ConfigDir);
  if (!QFileInfo::exists(path) || form.DimStyle < DimensionUnit::Millimetre ||
      form.DimStyle > DimensionUnit::FeetAndInches)
    return;
  // The unit kept with the band file; a file with none (the shipped one, or
  // one from a version that kept none) is in the shipped unit, as the
  // settings that came with it.
  int32_t fileUnit = BandFile::ShippedUnit;
  BandFile::Contents contents;
  bool read = false;
  try {
    contents = BandFile::Read(path);
    read = true;
    if (contents.Unit != BandFile::NoUnit)
      fileUnit = contents.Unit;
  } catch (const std::exception&) {
    // The band table's load says what is wrong with the file.
  }
  // A file written over behind the program's back: its unit is a guess,
  // and the conversion below would keep the guess without a word.
  if (read)
    form.TellBandFileUnit(path, contents, fileUnit);
  if (form.DimStyle == fileUnit)
    return;
  // A file the band table's load will complain of is left as it is.
  if (settingsWritten && read && contents.IncompleteLines == 0) {
    try {
      BandFile::ConvertUnit(contents.Bands, fileUnit, form.DimStyle);
      BandFile::Write(path, contents.Bands, form.DimStyle);
      return;
    } catch (const std::exception&) {
      // The band file stays as it is and the display unit follows it below.
    }
  }
  // The band file could not follow the settings (or the settings will not
  // be kept, and the next start would convert it once more): the settings
  // follow the band file.
  form.DimStyle = fileUnit;
  try {
    form.StoreDisplayUnit(form.DimStyle);
  } catch (const std::exception&) {
    // Reported with the load's write error.
  }
}

// What the first start of a user did with the program folder's files.
std::optional<UserFolders> userFoldersNews;
// The first start made the settings file from the older settings store; a
// retry of the load finds the file there and must still know.
bool olderSettingsImported = false;

void TellUserFolders(const UserFolders& folders) {
  const auto native = [](const QString& path) { return QDir::toNativeSeparators(path); };
  QStringList lines;
  if (!folders.SettingsTakenFrom.isEmpty())
    lines << LanguageText(531,
                          QStringLiteral("Your settings, band types and label styles are now kept in %1. "
                                         "They were copied there from %2, which a rebuild or a "
                                         "reinstall replaces."))
                 .arg(native(folders.ConfigDir), native(folders.SettingsTakenFrom));
  if (!folders.ProjectsTakenFrom.isEmpty())
    lines << LanguageText(532, QStringLiteral("Your projects are now kept in %1. They were copied there from "
                                              "%2, which a rebuild or a reinstall replaces."))
                 .arg(native(Shell::ProjectsDir()), native(folders.ProjectsTakenFrom));
  if (!folders.FailedFile.isEmpty())
    lines << LanguageText(533,
                          QStringLiteral("%1 cannot be copied to %2: %3. Until it can, your settings stay "
                                         "in the program folder %4, which a rebuild or a reinstall "
                                         "replaces."))
                 .arg(native(folders.FailedFile), native(folders.FailedTarget), folders.FailureReason,
                      native(folders.ConfigDir));
  Dialogs::ShowMessage(lines.join(QLatin1Char('\n')));
}

// A settings file this large (grown by hand, or damaged) takes seconds to
// read before the window can show: the user is told meanwhile.
constexpr qint64 LargeSettingsFileBytes = 4 * 1000 * 1000;

// A word in the user's language of what the program does while it reads a
// large settings file, shown before the read; gone when it is dropped.
std::unique_ptr<QLabel> ShowReadingWord(TMainForm& form, const QString& path) {
  const qint64 size = QFileInfo(path).size();
  if (size < LargeSettingsFileBytes || !qobject_cast<QApplication*>(QCoreApplication::instance()))
    return {};
  const QString language = TIniFile::PeekString(path, QStringLiteral("General"), QStringLiteral("Language"));
  try {
    form.LoadLanguageFile(language.isEmpty() ? QStringLiteral("English") : language);
  } catch (const std::exception&) {
    // The load says what is wrong with the language; the word is English.
  }
  auto word =
      std::make_unique<QLabel>(LanguageText(565, QStringLiteral("Reading the settings file %1 (%2 MB)..."))
                                   .arg(QDir::toNativeSeparators(path))
                                   .arg((size + 500000) / 1000000));
  word->setObjectName(QStringLiteral("SettingsReadingWord"));
  word->setWindowFlags(Qt::SplashScreen | Qt::WindowStaysOnTopHint);
  word->setWindowTitle(QStringLiteral("Lumora"));
  word->setMargin(24);
  word->setFrameStyle(QFrame::Box | QFrame::Plain);
  word->show();
  // Painted now: the read that follows takes the program until it ends.
  word->repaint();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  return word;
}

}  // namespace

void TMainForm::ApplyReportFontSize() {
  // A size no font can have would only draw nothing readable: the default
  // serves where it is used, while the field and the file keep the value.
  constexpr int32_t DefaultSize = 8;
  constexpr int32_t LargestSize = 512;
  const int32_t size = StatFontSize >= 1 && StatFontSize <= LargestSize ? StatFontSize : DefaultSize;
  for (QTextEdit* box : {RichEdit1, RichEdit2}) {
    QFont font = box->font();
    font.setPointSize(size);
    box->setFont(font);
  }
}

void TMainForm::EnableBandEntry() {
  ComboBox2->setEnabled(EdgeBanding);
  Edit16->setEnabled(EdgeBanding);
  Edit17->setEnabled(EdgeBanding);
}

void TMainForm::LoadSettings() {
  const QString programDir = Shell::ProgramDir();
  const QString projectsDir = Shell::ProjectsDir();
  ConfigDir = programDir + "/Config";
  // Throws when there is no configuration folder and nothing to make one
  // from. What a first start did is told once the language is known; a
  // retry of the load finds the folder made and keeps the first run's news.
  // The older version's settings store lies in the user folder the first
  // start makes: it is read while that folder is made.
  const UserFolders folders =
      SetUpUserFolders(programDir, Shell::UserConfigDir(), projectsDir, TRegistry::DefaultStoreFile());
  ConfigDir = folders.ConfigDir;
  if (!folders.SettingsTakenFrom.isEmpty() || !folders.ProjectsTakenFrom.isEmpty() ||
      !folders.FailedFile.isEmpty())
    userFoldersNews = folders;
  if (folders.OlderSettingsImported)
    olderSettingsImported = true;

  // A second run (the constructor's retry) replaces the object of the first.
  delete SettingsIni;
  SettingsIni = new TIniFile(SettingsFilePath(ConfigDir));
  TRegistry registry;

  // A settings file made now (a first start, or the older settings
  // imported; or none that can be made) names a display unit the band file
  // was not written in.
  const bool created = !QFileInfo(SettingsIni->FileName()).isFile() || olderSettingsImported;
  SettingsValues values = ValuesOfForm(*this);
  // The keys that act on the window do so as soon as they are read, the
  // language first of all so that every later step speaks it.
  const auto afterKey = [this](const SettingKey& key, SettingsValues& read) {
    if (key.Key == QLatin1String("Language")) {
      Language = read.Language;
      LoadStartLanguage(Language);
      ApplyLanguage(1);
    } else if (key.Key == QLatin1String("StatFontSize")) {
      StatFontSize = read.StatFontSize;
      ApplyReportFontSize();
    } else if (key.Key == QLatin1String("EdgeBanding")) {
      EdgeBanding = read.EdgeBanding;
      EnableBandEntry();
    }
  };
  SettingsLoadResult result;
  {
    const std::unique_ptr<QLabel> reading = ShowReadingWord(*this, SettingsIni->FileName());
    // Another copy of the program closing meanwhile would have its keys
    // written over by the values read before.
    const FileLock lock(SettingsIni->FileName());
    result = LoadSettingsValues(*SettingsIni, registry, programDir, projectsDir, values, afterKey);
  }
  ValuesToForm(values, *this);
  // What the file holds now, whatever the corrections below make of the
  // fields: the close writes what differs.
  SettingsStored = std::make_shared<SettingsValues>(values);
  // A display unit the program does not have (a hand-edited file) would
  // show every length empty, and a save would write them so: millimetres
  // stand in for it.
  if (DimStyle < 0 || DimStyle > 5)
    DimStyle = 0;
  if (created)
    BandFileToDisplayUnit(*this, result.WriteError.isEmpty());
  olderSettingsImported = false;
  DimStyleStored = DimStyle;

  if (userFoldersNews) {
    TellUserFolders(*userFoldersNews);
    userFoldersNews.reset();
  }
  // A file that cannot be written still gives its values (or the defaults);
  // the user learns that changes will not be kept.
  if (!result.WriteError.isEmpty())
    Dialogs::ShowMessage(result.WriteError);
}

void TMainForm::StoreDisplayUnit(int32_t unit) {
  if (!SettingsIni)
    return;
  const FileLock lock(SettingsIni->FileName());
  SettingsIni->WriteInteger(DisplayUnitSection, DisplayUnitKey, unit);
  DimStyleStored = unit;
  if (SettingsStored)
    SettingsStored->DimStyle = unit;
}

void TMainForm::FormClose() {
  if (!SettingsIni)
    return;
  SettingsValues values = ValuesOfForm(*this);
  // The geometry of the window as it is now, in the terms that
  // RestoreWindowGeometry takes back.
  values.frmtop = y();
  values.frmleft = x();
  values.frmwidth = width();
  values.frmheight = height();
  values.frmstate = WindowStateCode(*this);
  try {
    // Another copy of the program may have written its own settings since
    // this one read them: only what this copy changed goes to the file,
    // the rest stays as the other copy left it.
    const FileLock lock(SettingsIni->FileName());
    {
      TIniFile::HeldWrites held(*SettingsIni);
      if (SettingsStored)
        SaveChangedSettingsValues(*SettingsIni, values, *SettingsStored);
      else
        SaveSettingsValues(*SettingsIni, values);
      held.Commit();
    }
    delete SettingsIni;
    SettingsIni = nullptr;
  } catch (const std::exception&) {
    // The file keeps what it held; the window closes all the same.
    Dialogs::ShowMessage(SettingsSaveErrorMessage);
  }
}
