// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QList>
#include <QLocale>
#include <QString>

#include <string>

#include "report/TimeText.h"

namespace zenthra {
namespace {

// Checks how a locale's time pattern becomes the settings that the report's dates and times are
// written with. Tables of patterns first go straight to the two text functions, one dropping the
// zone letters and the other finding the separator. RegionalSettingsFromLocale is then run on real
// QLocale objects, and the settings it returns are passed on to the text functions to see them in
// use. A last sweep over the locales Qt knows checks rules instead of fixed texts, so it also
// covers patterns that the tables lack.
struct PatternCase {
  const char* format;
  const char* want;
  // Some rows hold a note on the rule they test instead; the text is printed when the row fails.
  const char* source;  // the locale of Qt 6.4's data whose long time format this is
};

TEST(WithoutZoneDesignation, RemovesTheZoneAndWhatSetsItOff) {
  const PatternCase cases[] = {
      {"HH:mm:ss t", "HH:mm:ss", "de_DE"},
      {"h:mm:ss AP t", "h:mm:ss AP", "en_US"},
      {"H:mm:ss (t)", "H:mm:ss", "ca_ES"},
      {"APh:mm:ss [t]", "APh:mm:ss", "yue_HK"},
      {"HH:mm:ss, t", "HH:mm:ss", "be_BY"},
      {"h:mm:ss AP, t", "h:mm:ss AP", "sq_AL"},
      {"t APh:mm:ss", "APh:mm:ss", "zh_HK"},
      {"t HH:mm:ss", "HH:mm:ss", "my_MM"},
      {"'Klock' H.mm:ss (t)", "'Klock' H.mm:ss", "nds_DE"},
      {"HH.mm:ss 'h' t", "HH.mm:ss 'h'", "fr_CH"},
      {"H 'h' mm 'min' ss 's' t", "H 'h' mm 'min' ss 's'", "fr_BE: quoted letters stay"},
      {"'kl'. HH:mm:ss t", "'kl'. HH:mm:ss", "nn_NO"},
      {"HH:mm 'at' ss t", "HH:mm 'at' ss", "a quoted t stays"},
      {"HH:mm t ss", "HH:mm ss", "a zone inside leaves one blank"},
      {"HH:mm:ss tttt", "HH:mm:ss", "a run of zone letters"},
      {"h:mm:ss AP", "h:mm:ss AP", "no zone: unchanged"},
      {"HH:mm:ss\xE2\x80\xAF" "t", "HH:mm:ss", "a narrow no-break space before the zone"},
  };
  for (const PatternCase& c : cases) {
    EXPECT_EQ(WithoutZoneDesignation(c.format), c.want) << c.format << " (" << c.source << ")";
  }
}

// Quoted text is passed over in the search for the hour, so 'Klock' H.mm:ss gives the dot after H.
// The result is a whole UTF-8 character, three bytes in the Korean row, and a colon when there is
// no hour or nothing follows it.
TEST(TimeSeparatorOf, TheCharacterAfterTheHour) {
  const PatternCase cases[] = {
      {"h:mm:ss AP", ":", "C"},
      {"HH.mm.ss", ".", "da_DK"},
      {"'Klock' H.mm:ss", ".", "nds_DE: the quoted k is no hour"},
      {"H 'h' mm 'min' ss 's'", " ", "fr_CA"},
      {"H'h'mm", "h", "a quoted separator counts by its first character"},
      {"AP h\xEC\x8B\x9C m\xEB\xB6\x84", "\xEC\x8B\x9C", "ko_KR"},
      {"mm:ss", ":", "no hour"},
      {"HH", ":", "nothing after the hour"},
  };
  for (const PatternCase& c : cases) {
    EXPECT_EQ(TimeSeparatorOf(c.format), c.want) << c.format << " (" << c.source << ")";
  }
}

TEST(RegionalSettingsFromLocale, TheCLocaleHasFixedSettings) {
  for (const QLocale& locale : {QLocale::c(), QLocale(QStringLiteral("C")),
                                QLocale(QStringLiteral("POSIX"))}) {
    const TRegionalSettings r = RegionalSettingsFromLocale(locale);
    EXPECT_EQ(r.DecimalSeparator, ".");
    EXPECT_EQ(r.TimeSeparator, ":");
    EXPECT_EQ(r.ShortDateFormat, "M/d/yyyy");
    EXPECT_EQ(r.LongTimeFormat, "h:mm:ss AP");
    EXPECT_EQ(r.LocaleName, "C");
    // The report's examples are written in these settings.
    EXPECT_EQ(DateText(37027, r), "5/16/2001");
    // The time is a fraction of a day, so 0.5 is noon.
    EXPECT_EQ(LongTimeText(0.5L, r), "12:00:00 PM");
  }
}

TEST(RegionalSettingsFromLocale, OtherLocalesKeepTheirOwnFormatsWithoutTheZone) {
  const TRegionalSettings german = RegionalSettingsFromLocale(QLocale(QStringLiteral("de_DE")));
  EXPECT_EQ(german.DecimalSeparator, ",");
  EXPECT_EQ(german.TimeSeparator, ":");
  EXPECT_EQ(german.ShortDateFormat, "dd.MM.yy");
  EXPECT_EQ(german.LongTimeFormat, "HH:mm:ss");
  EXPECT_EQ(german.LocaleName, "de_DE");
  // 13:05:09 is 47109 seconds, divided by 86400 to give the fraction of a day.
  EXPECT_EQ(LongTimeText((13 * 3600 + 5 * 60 + 9) / 86400.0L, german), "13:05:09");

  const TRegionalSettings danish = RegionalSettingsFromLocale(QLocale(QStringLiteral("da_DK")));
  EXPECT_EQ(danish.TimeSeparator, ".");
  // ClockText takes hours, not a fraction of a day: 6.25 is a quarter past six. The locale changes
  // the separator, while AM stays.
  EXPECT_EQ(ClockText(6.25L, danish), "06.15 AM");
}

// No locale's long time text may carry a zone: the report's times are the entered zone's.
TEST(RegionalSettingsFromLocale, NoLocaleKeepsAZoneDesignation) {
  const QList<QLocale> locales =
      QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
  // Without this an empty or tiny list would let the loop pass with next to nothing checked.
  ASSERT_GT(locales.size(), 100);
  for (const QLocale& locale : locales) {
    const TRegionalSettings r = RegionalSettingsFromLocale(locale);
    const QString format = QString::fromStdString(r.LongTimeFormat);
    bool quoted = false;
    for (QChar c : format) {
      // A doubled quote flips the flag twice and so leaves it as it was.
      if (c == u'\'') quoted = !quoted;
      EXPECT_FALSE(!quoted && c == u't') << r.LocaleName << ": " << r.LongTimeFormat;
    }
    // Removing a bracketed zone must take its brackets along.
    EXPECT_FALSE(format.contains(QStringLiteral("()")) || format.contains(QStringLiteral("[]")))
        << r.LocaleName << ": " << r.LongTimeFormat;
    // Must stop the test here, since front() and back() below need at least one character.
    ASSERT_FALSE(format.isEmpty()) << r.LocaleName;
    EXPECT_FALSE(format.front().isSpace() || format.back().isSpace() || format.back() == u',')
        << r.LocaleName << ": '" << r.LongTimeFormat << "'";
    EXPECT_FALSE(r.DecimalSeparator.empty()) << r.LocaleName;
    EXPECT_FALSE(r.TimeSeparator.empty()) << r.LocaleName;
  }
}

}  // namespace
}  // namespace zenthra
