// The whole report, bill and statistics captions of two hand-made results,
// in millimetres and inches, with a decimal point and a decimal comma.
#include "support_report.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

struct GoldenCase {
  const char* name;
  ReportInput (*job)(int32_t, int32_t);
  int32_t dimStyle;
  int32_t areaStyle;
  char separator;
};

const GoldenCase Cases[] = {
    {"plain_mm_point", PlainJob, 0, 2, '.'},     {"plain_mm_comma", PlainJob, 0, 2, ','},
    {"plain_inch_point", PlainJob, 3, 3, '.'},   {"plain_inch_comma", PlainJob, 3, 3, ','},
    {"banded_mm_point", BandedJob, 0, 2, '.'},   {"banded_mm_comma", BandedJob, 0, 2, ','},
    {"banded_inch_point", BandedJob, 4, 4, '.'}, {"banded_inch_comma", BandedJob, 4, 4, ','},
};

class ReportGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(ReportGolden, EveryLineOfReportBillAndCaptions) {
  const GoldenCase& c = GetParam();
  RegionalFormat scope(c.separator);
  TestSource source;
  source.input = c.job(c.dimStyle, c.areaStyle);
  ReportWriter writer(source);
  writer.Build();
  ASSERT_TRUE(source.statisticsShown);
  const QString actual = RenderReport(source);

  const QString path = QString(LUMORA_TEST_DATA) + "/" + c.name + ".txt";
  QFile file(path);
  if (qEnvironmentVariableIsSet("LUMORA_UPDATE_GOLDENS")) {
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(actual.toUtf8());
    return;
  }
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  const QString expected = QString::fromUtf8(file.readAll());
  const QStringList want = expected.split('\n');
  const QStringList got = actual.split('\n');
  for (qsizetype i = 0; i < std::max(want.size(), got.size()); ++i)
    EXPECT_EQ(got.value(i).toStdString(), want.value(i).toStdString()) << c.name << " line " << i + 1;
}

// Without text the writer leaves both boxes alone and still gives the
// same count and the same captions, which a results display shows at once.
TEST_P(ReportGolden, TheNumbersWithoutTheTextAreTheSame) {
  const GoldenCase& c = GetParam();
  RegionalFormat scope(c.separator);
  TestSource full;
  full.input = c.job(c.dimStyle, c.areaStyle);
  TestSource numbers;
  numbers.input = full.input;
  numbers.report.lines.push_back({"kept", {}});
  numbers.bill.lines.push_back({"kept", {}});
  ReportWriter withText(full);
  withText.Build();
  ReportWriter withoutText(numbers);
  withoutText.WithText = false;
  withoutText.Build();
  ASSERT_TRUE(numbers.statisticsShown);
  EXPECT_EQ(withoutText.PlacedCount, withText.PlacedCount);
  const auto captions = [](const ReportStatistics& s) {
    return QStringList{s.Label34, s.Label33, s.Label32, s.Label31, s.Label26, s.Label30, s.Label27,
                       s.Label29, s.Label28, s.Label41, s.Label40, s.Label55, s.Label54};
  };
  EXPECT_EQ(captions(numbers.statistics), captions(full.statistics));
  EXPECT_EQ(numbers.report.Texts(), QStringList{"kept"});
  EXPECT_EQ(numbers.bill.Texts(), QStringList{"kept"});
}

INSTANTIATE_TEST_SUITE_P(TwoResults, ReportGolden, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
