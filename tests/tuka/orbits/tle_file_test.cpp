// Two- and three-line element files: the fixed columns, the selection of a
// satellite, and the errors that name the file, the line and the field.
#include "orbits/tle_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "io/input_error.h"
#include "orbits/tle_fields.h"
#include "orbits/tle_writer.h"

namespace tuka_tool {
namespace {

// The cases below overwrite fields of these two lines by position, so each must stay exactly 69
// characters wide with its checksum digit last.
const std::string kIssLine1 =
    "1 25544U 98067A   08264.51782528 -.00002182  00000-0 -11606-4 0  2927";
const std::string kIssLine2 =
    "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.72125391563537";

// A file with a name-line record, a two-line record and an alpha-5 one.
std::string MixedFile() {
  return "0 ISS (ZARYA)\n" + kIssLine1 + "\n" + kIssLine2 + "\r\n\n" +
         "1 00005U 58002B   00179.78495062  .00000023  00000-0  28098-4 0  4753\n"
         "2 00005  34.2682 348.7242 1859667 331.7664  19.3264 10.82419157413667\n"
         "SOME ALPHA SAT\n"
         "1 A0001U 57001A   57001.00000000  .00000000  00000+0  12345+1 0  9990\n"
         "2 A0001  10.0000  20.0000 0000001  30.0000  40.0000  1.00000000    01\n";
}

// Puts a correct checksum in column 69.
std::string Checked(std::string line) {
  // Index 68 is column 69. The digit is overwritten, not appended, so the line must already be at
  // least 69 characters long.
  line[68] = static_cast<char>('0' + TleChecksum(line));
  return line;
}

TEST(TleFile, ReadsTheFixedColumns) {
  const std::string text = MixedFile();
  // The alpha-5 lines above are written without their checksums: add them.
  std::string fixed;
  std::istringstream lines(text);
  // getline strips only the newline, so the carriage return after the second ISS line still
  // reaches the parser. The rfind calls with position 0 test for a prefix.
  for (std::string line; std::getline(lines, line);)
    fixed +=
        (line.rfind("1 A0001", 0) == 0 || line.rfind("2 A0001", 0) == 0 ? Checked(line) : line) +
        "\n";
  const std::vector<ElementSet> sets = ParseElementSets(fixed, "mixed.tle");
  ASSERT_EQ(sets.size(), 3u);
  const ElementSet& iss = sets[0];
  EXPECT_EQ(iss.name, "ISS (ZARYA)");
  EXPECT_EQ(iss.catalogue_number, 25544);
  EXPECT_EQ(iss.international_designator, "98067A");
  // Day 264 of the leap year 2008 is 20 September, and 0.51782528 of a day is 44740.104192 s,
  // which is 12:25:40.104192.
  EXPECT_EQ(FormatUtcInstant(iss.epoch), "2008-09-20T12:25:40.104192Z");
  EXPECT_DOUBLE_EQ(iss.mean_motion_dot_rev_day2, -0.00002182);
  EXPECT_DOUBLE_EQ(iss.bstar_per_earth_radius, -0.11606e-4);
  EXPECT_DOUBLE_EQ(iss.eccentricity, 0.0006703);
  // The line's tail 15.72125391563537 has no separators: columns 53-63 hold the mean motion
  // 15.72125391, columns 64-68 the revolution number 56353 and column 69 the checksum 7.
  EXPECT_DOUBLE_EQ(iss.mean_motion_rev_day, 15.72125391);
  EXPECT_EQ(iss.revolution_number, 56353);
  EXPECT_EQ(iss.first_line, 1);
  EXPECT_EQ(sets[1].name, "");
  EXPECT_EQ(sets[1].first_line, 5);
  EXPECT_EQ(FormatUtcInstant(sets[1].epoch).substr(0, 10), "2000-06-27");
  // In the alpha-5 form the letter stands for the leading two digits: A is 10, so A0001 is 10 *
  // 10000 + 1 = 100001.
  EXPECT_EQ(sets[2].catalogue_number, 100001);
  EXPECT_EQ(FormatUtcInstant(sets[2].epoch), "1957-01-01T00:00:00Z");  // 57 is 1957
  // The field 12345+1 has an implied leading decimal point: 0.12345 * 10^1 = 1.2345. The
  // eccentricity 0000001 is read the same way, as 0.0000001.
  EXPECT_DOUBLE_EQ(sets[2].bstar_per_earth_radius, 1.2345);
  EXPECT_DOUBLE_EQ(sets[2].eccentricity, 1e-7);

  // A selector matches a name regardless of case and trailing blanks, or a catalogue number with
  // or without leading zeros, in alpha-5 or plain decimal form. An empty one is refused here,
  // where the file holds three satellites.
  EXPECT_EQ(SelectElementSet(sets, "iss (zarya) ", "f").catalogue_number, 25544);
  EXPECT_EQ(SelectElementSet(sets, "5", "f").catalogue_number, 5);
  EXPECT_EQ(SelectElementSet(sets, "00005", "f").catalogue_number, 5);
  EXPECT_EQ(SelectElementSet(sets, "A0001", "f").name, "SOME ALPHA SAT");
  EXPECT_EQ(SelectElementSet(sets, "100001", "f").name, "SOME ALPHA SAT");
  EXPECT_THROW(SelectElementSet(sets, "", "f"), InputError);
  EXPECT_THAT(
      [&] { SelectElementSet(sets, "NOAA 19", "sats.tle"); },
      testing::ThrowsMessage<InputError>(testing::HasSubstr("sats.tle: no satellite \"NOAA 19\"")));
}

TEST(TleFile, TwoDigitYearsBelow57AreThisCentury) {
  std::string line1 = kIssLine1;
  // Offset 18 is columns 19-20, the two-digit year. Together with the 57 read as 1957 above, this
  // pins the turn of the century between 56 and 57.
  line1.replace(18, 2, "56");
  const ElementSet set = ParseElementSets(Checked(line1) + "\n" + kIssLine2, "f").front();
  EXPECT_EQ(FormatUtcInstant(set.epoch).substr(0, 4), "2056");
}

TEST(TleFile, ErrorsNameTheFileTheLineAndTheField) {
  struct Case {
    std::string line1, line2;
    const char* message;
  };
  // Columns are counted from 1, as in the messages. The text replaces as many characters as it
  // has, so the line keeps its width. With fix set the checksum is recomputed, so that the parser
  // complains of the damaged field and not of the checksum.
  auto with = [](std::string line, size_t column, const std::string& text, bool fix) {
    line.replace(column - 1, text.size(), text);
    return fix ? Checked(line) : line;
  };
  const Case cases[] = {
      {with(kIssLine1, 69, "8", false), kIssLine2, "f.tle:2: checksum (columns 69-69)"},
      {kIssLine1.substr(0, 60), kIssLine2, "f.tle:2: line 1 (columns 1-69): too short"},
      {with(kIssLine1, 34, " .0000x182", true), kIssLine2,
       "f.tle:2: first derivative of mean motion (columns 34-43)"},
      {with(kIssLine1, 54, "-116x6-4", true), kIssLine2, "f.tle:2: drag term B* (columns 54-61)"},
      {with(kIssLine1, 21, "400.51782528", true), kIssLine2, "f.tle:2: epoch day (columns 21-32)"},
      {kIssLine1, with(kIssLine2, 3, "25545", true), "f.tle:3: catalogue number (columns 3-7)"},
      {kIssLine1, with(kIssLine2, 9, " 191.6416", true), "f.tle:3: inclination (columns 9-16)"},
      {kIssLine1, with(kIssLine2, 27, "00067a3", true), "f.tle:3: eccentricity (columns 27-33)"},
      {kIssLine1, "", "f.tle:3: line 2 (column 1): expected a line starting \"2 \""},
      // Counts: digits or blank, nothing else.
      {kIssLine1, with(kIssLine2, 64, "abcde", true),
       "f.tle:3: revolution number (columns 64-68): not a whole number: \"abcde\""},
      {kIssLine1, with(kIssLine2, 64, "56.53", true), "f.tle:3: revolution number (columns 64-68)"},
      {with(kIssLine1, 65, " 2x2", true), kIssLine2, "f.tle:2: element set number (columns 65-68)"},
      {kIssLine1, with(kIssLine2, 53, "15.72.25391", true), "f.tle:3: mean motion (columns 53-63)"},
  };
  for (const Case& c : cases)
    EXPECT_THAT([&] { ParseElementSets("# header\n" + c.line1 + "\n" + c.line2 + "\n", "f.tle"); },
                testing::ThrowsMessage<InputError>(testing::HasSubstr(c.message)))
        << c.message;
  // Text holding only blanks and comments is an error, not an empty list.
  EXPECT_THROW(ParseElementSets("\n# nothing\n", "f.tle"), InputError);
}

// Two sets of one satellite (a later epoch appended, say): refused, naming
// both lines, whether the satellite is chosen by name, number or not at all.
TEST(TleFile, TwoSetsOfOneSatelliteAreRefused) {
  std::string later = kIssLine1;
  // Offset 20 is columns 21-23, the day of the year: 264 becomes 300, a later epoch of the same
  // satellite.
  later.replace(20, 3, "300");
  const std::string text = "0 ISS (ZARYA)\n" + kIssLine1 + "\n" + kIssLine2 + "\n0 ISS (ZARYA)\n" +
                           Checked(later) + "\n" + kIssLine2 + "\n";
  const std::vector<ElementSet> sets = ParseElementSets(text, "twice.tle");
  for (const char* selector : {"", "25544", "iss (zarya)"})
    EXPECT_THAT(
        [&] { SelectElementSet(sets, selector, "twice.tle"); },
        testing::ThrowsMessage<InputError>(testing::HasSubstr(
            "twice.tle:4: a second element set of ISS (ZARYA), 25544 (the first at line 1)")))
        << selector;
}

// The comparison is of whole strings, so signs, blanks, implied decimals and checksums must all
// come back exactly. The input also ends without a newline, which the parser has to accept.
TEST(TleFile, WriterGivesBackTheLines) {
  const std::vector<ElementSet> sets = ParseElementSets(kIssLine1 + "\n" + kIssLine2, "f");
  const TleLines lines = FormatElementSet(sets.front());
  EXPECT_EQ(lines.line1, kIssLine1);
  EXPECT_EQ(lines.line2, kIssLine2);
}

TEST(TleFields, ImpliedDecimalsAndExponents) {
  EXPECT_DOUBLE_EQ(*DecodeExponentField(" 12345-3"), 0.12345e-3);
  EXPECT_DOUBLE_EQ(*DecodeExponentField("-11606-4"), -0.11606e-4);
  EXPECT_DOUBLE_EQ(*DecodeExponentField("+12345+1"), 1.2345);
  EXPECT_DOUBLE_EQ(*DecodeExponentField(" 00000-0"), 0.0);
  // Blanks ahead of the digits count as zeros: 00012 is 0.00012, then scaled by 10^-5.
  EXPECT_DOUBLE_EQ(*DecodeExponentField("    12-5"), 0.00012e-5);  // leading blanks
  EXPECT_FALSE(DecodeExponentField(" 12345-"));
  EXPECT_FALSE(DecodeExponentField(" 12a45-3"));
  // Five mantissa digits are kept, hence the relative tolerance of 1e-5; for 0.0 the tolerance is
  // zero and the result must be exact. 9.99995e-9 is 0.999995e-8, where rounding to five digits
  // can carry into the exponent.
  for (const double value : {0.12345e-3, -0.11606e-4, 1.2345, 0.0, 9.99995e-9})
    EXPECT_NEAR(*DecodeExponentField(EncodeExponentField(value)), value, std::fabs(value) * 1e-5)
        << EncodeExponentField(value);
  // The numbers sit on the edges of the scheme: 99999 is the last in plain digits, 100000 the
  // first with a letter, 179999 is H9999 and 339999 is Z9999.
  for (const long number : {0L, 5L, 99999L, 100000L, 100001L, 179999L, 339999L})
    EXPECT_EQ(DecodeCatalogueNumber(*EncodeCatalogueNumber(number)), number);
  EXPECT_EQ(*EncodeCatalogueNumber(180000), "J0000");  // I is skipped
  EXPECT_FALSE(DecodeCatalogueNumber("I0000"));
  EXPECT_FALSE(DecodeCatalogueNumber("O0000"));
  // Z stands for 33, so 339999 is the highest number five characters can hold.
  EXPECT_FALSE(EncodeCatalogueNumber(340000));
}

}  // namespace
}  // namespace tuka_tool
