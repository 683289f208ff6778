// The program under real C library locales: a job saved under one region
// opens and calculates under the other with the same optimiser input. Each
// side is a child process of this test program, started with LC_ALL and the
// generated locales; the child runs the disabled test below.
#include "ListsSavedJob.h"

#include "support/RealLocale.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

namespace {
QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
void Store(const QString& path, const QString& text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(text.toUtf8());
}
}  // namespace

// One side of the round trip, as the parent test names it in the
// environment: "save" types the job in millimetres, shows it in fractional
// inches and saves it; "open" opens it in millimetres and calculates.
class ListsLocaleChild : public ListsSavedJob {};

TEST_F(ListsLocaleChild, DISABLED_Side) {
  const QString role = qEnvironmentVariable("LUMORA_LOCALE_ROLE");
  const QString dir = qEnvironmentVariable("LUMORA_LOCALE_DIR");
  // The region's format came from the C library locale the child runs in.
  ASSERT_EQ(QString(FormatSettings::Current().DecimalSeparator),
            qEnvironmentVariable("LUMORA_LOCALE_SEPARATOR"));
  if (role == "save") {
    EnterJob();
    ShowIn(DimensionUnit::FractionalInch);
    Store(dir + "/input-saved.txt", OptimizerInputText());
    SaveAs(dir + "/job.lmj");
  } else {
    f->DimStyle = DimensionUnit::Millimetre;
    Open(dir + "/job.lmj");
    ExpectShownInTheRegion();
    Store(dir + "/input-opened.txt", OptimizerInputText());
    f->BStartAutoCalculation->click();
    EXPECT_GT(f->PlacedPartCount, 0);
  }
  EXPECT_TRUE(ShownMessages().isEmpty());
}

TEST(ListsLocale, AJobSavedUnderOneLocaleOpensAndCalculatesUnderTheOther) {
  RealLocale::SaveUnderOneOpenUnderTheOther("LUMORA_LOCALE_", "ListsLocaleChild.DISABLED_Side",
                                            [](const QString& dir) {
                                              const QByteArray saved = Contents(dir + "/input-saved.txt");
                                              EXPECT_FALSE(saved.isEmpty());
                                              EXPECT_EQ(Contents(dir + "/input-opened.txt"), saved);
                                            });
}
