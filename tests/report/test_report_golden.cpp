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

INSTANTIATE_TEST_SUITE_P(TwoResults, ReportGolden, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
