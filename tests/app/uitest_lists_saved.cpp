// A job saved as a project and exported as XML in every display unit under
// one regional format, opened under the other in the same unit and in
// millimetres: every length comes back exactly, is shown in the region's
// format, and the optimiser input is the same.
#include "ListsSavedJob.h"

#include "support/RegionalFormat.h"

#include <QTemporaryDir>
#include <optional>

namespace {
struct RoundTrip {
  int32_t unit;
  char writtenWith;  // decimal separator of the region that saves
};
void PrintTo(const RoundTrip& trip, std::ostream* out) {
  *out << "unit " << trip.unit << ", written with '" << trip.writtenWith << "'";
}

std::string Name(const ::testing::TestParamInfo<RoundTrip>& info) {
  return "Unit" + std::to_string(info.param.unit) + (info.param.writtenWith == '.' ? "Dot" : "Comma");
}

std::vector<RoundTrip> AllRoundTrips() {
  std::vector<RoundTrip> all;
  for (int32_t unit = 0; unit <= 5; ++unit)
    for (char separator : {'.', ','})
      all.push_back({unit, separator});
  return all;
}
}  // namespace

class ListsSavedTest : public ListsSavedJob, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(ListsSavedTest, EveryLengthComesBackExactlyInTheOtherRegion) {
  const RoundTrip trip = GetParam();
  QTemporaryDir dir;
  const QString project = dir.filePath("job.lmj");
  const QString xml = dir.filePath("job.xml");
  std::vector<int32_t> lengths;
  QString input;
  {
    RegionalFormat written(trip.writtenWith);
    EnterJob();
    ShowIn(trip.unit);
    ASSERT_EQ(Lengths(), (std::vector<int32_t>{28000, 20700, 12200, 6011, 7200, 500, 12345, 3333, 6011, 95,
                                               2540, 1275}));
    input = OptimizerInputText();  // orders the rows, as a calculation does
    lengths = Lengths();
    SaveAs(project);
    // The lists and the job the save wrote give one digest.
    EXPECT_FALSE(f->JobModified());
    ExportXml(xml);
    ASSERT_TRUE(QFileInfo::exists(project) && QFileInfo::exists(xml));
    const QStringList shown = ShownMessages();
    ASSERT_TRUE(shown.isEmpty()) << shown.join(" | ").toStdString();
  }
  RegionalFormat read(trip.writtenWith == '.' ? ',' : '.');
  for (const int32_t unit : {trip.unit, int32_t(DimensionUnit::Millimetre)}) {
    for (const bool asXml : {false, true}) {
      SCOPED_TRACE(
          QString("opened in unit %1 from the %2").arg(unit).arg(asXml ? "XML" : "project").toStdString());
      f->DimStyle = unit;
      f->MarkJobSaved();  // the unit change alone is nothing to ask about
      asXml ? ImportXml(xml) : Open(project);
      EXPECT_EQ(Lengths(), lengths);
      ExpectShownInTheRegion();
      EXPECT_EQ(OptimizerInputText(), input);
      EXPECT_TRUE(ShownMessages().isEmpty());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryUnitBothRegions, ListsSavedTest, ::testing::ValuesIn(AllRoundTrips()), Name);
