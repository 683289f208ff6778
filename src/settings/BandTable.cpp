// The edge-band types of the band file.
#include "app/Dimension_tools.h"
#include "app/LanguageFile.h"
#include "app/lmoxMain.h"
#include "platform/Dialogs.h"
#include "settings/BandFile.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <algorithm>

void TMainForm::LoadBandTable(int32_t unit) {
  const QString path = BandFile::PathIn(ConfigDir);
  // A file that cannot be read leaves the table and the lists as they were.
  // The lengths are read in the unit they were written in.
  const int32_t tableUnit = unit < 0 ? DimStyle : unit;
  const BandFile::Contents contents = BandFile::ReadInUnit(path, tableUnit);
  BandTableUnit = tableUnit;
  const int count = int(std::min<qsizetype>(contents.Bands.size(), MaxBandTypes));
  // Entries past the last band type are emptied: readers stop at the first
  // empty code and must not see band types of an earlier load.
  for (int i = 0; i < MaxBandTypes; ++i)
    for (int f = 0; f < BandFile::LinesPerBand; ++f)
      BandTable[i][f] = i < count ? contents.Bands[i].Fields[f] : QString();

  // The part grid's in-place band editor, and the band choice of part entry.
  QComboBox* editor = findChild<QComboBox*>(QStringLiteral("ComboBox1"));
  for (QComboBox* box : {editor, ComboBox2}) {
    if (!box)
      continue;
    // Refilling is no choice of the user's: no change handler runs.
    const QSignalBlocker quiet(box);
    box->clear();
    for (int j = 0; j < count; ++j)
      box->addItem(BandTable[j][0]);
    box->setCurrentIndex(box == ComboBox2 && count > 0 ? 0 : -1);
  }

  TellBandFileUnit(path, contents, tableUnit);
  if (contents.IncompleteLines > 0)
    Dialogs::ShowMessage(
        LanguageText(42, QStringLiteral("The edge band file '%1' ends with an incomplete band type (%2 of %3 "
                                        "lines); it has been left out."))
            .arg(path)
            .arg(contents.IncompleteLines)
            .arg(BandFile::LinesPerBand));
  if (contents.Bands.size() > MaxBandTypes)
    Dialogs::ShowMessage(
        LanguageText(
            43, QStringLiteral("The edge band file '%1' holds %2 band types; only the first %3 are used."))
            .arg(path)
            .arg(contents.Bands.size())
            .arg(MaxBandTypes));
}

void TMainForm::TellBandFileUnit(const QString& path, const BandFile::Contents& contents, int32_t unit) {
  const QByteArray& fingerprint = contents.Fingerprint;
  const bool known = unit >= DimensionUnit::Millimetre && unit <= DimensionUnit::FeetAndInches;
  if (!contents.UnitKeptForOtherBytes || fingerprint.isEmpty() || fingerprint == BandFileUnitTold || !known)
    return;
  BandFileUnitTold = fingerprint;
  // The unit's name as the settings dialog offers it.
  const QString unitName = LanguageText(297 + unit, LengthUnitSuffix(unit, false));
  Dialogs::ShowMessage(
      LanguageText(550, QStringLiteral("The edge band file '%1' has been changed outside the "
                                       "program, so the unit of its lengths is not known: "
                                       "they are read in %2. If they were written in "
                                       "another unit, correct them in the edge band types."))
          .arg(path, unitName));
  // Read so from now on, and not told again at the next start; a record
  // that cannot be written leaves it told again then.
  try {
    BandFile::KeepUnit(path, fingerprint, unit);
  } catch (const std::exception&) {
  }
}
