#include "orbits/tle_file.h"

#include <cctype>
#include <cmath>
#include <optional>

#include "io/input_error.h"
#include "orbits/tle_fields.h"

namespace tuka_tool {
namespace {

struct SourceLine {
  std::string text;
  int number = 0;  // 1-based line of the file
};

// Holds references, so the source name and the line must outlive it; the parser builds one just
// for each call. Its methods decode a column range and turn an empty result into an error naming
// that range.
struct LineReader {
  const std::string& source;
  const SourceLine& line;

  [[noreturn]] void Fail(const std::string& field, int first, int last,
                         const std::string& what) const {
    throw InputError(source + ":" + std::to_string(line.number) + ": " + field + " (columns " +
                     std::to_string(first) + "-" + std::to_string(last) + "): " + what);
  }
  std::string Columns(int first, int last) const {
    // Columns are 1-based and inclusive, as the format is usually described: 3 to 7 becomes
    // substr(2, 5). substr throws its own exception if the start lies past the end of the text, so
    // CheckShape has to run first.
    return line.text.substr(static_cast<size_t>(first - 1), static_cast<size_t>(last - first + 1));
  }
  double Decimal(const std::string& field, int first, int last) const {
    const std::optional<double> value = DecodeDecimalField(Columns(first, last));
    if (!value) Fail(field, first, last, "not a number: \"" + Columns(first, last) + "\"");
    return *value;
  }
  double Exponent(const std::string& field, int first, int last) const {
    const std::optional<double> value = DecodeExponentField(Columns(first, last));
    if (!value) Fail(field, first, last, "not a number of the form \" 12345-3\"");
    return *value;
  }
  double InRange(const std::string& field, int first, int last, double low, double high) const {
    const double value = Decimal(field, first, last);
    if (!(value >= low && value <= high))
      Fail(field, first, last, "outside " + std::to_string(low) + " to " + std::to_string(high));
    return value;
  }
  // Requires 69 columns, which makes every later column range valid. A longer line passes, and
  // what follows column 69 is not looked at.
  void CheckShape(char line_digit) const {
    if (line.text.size() < 69)
      Fail("line " + std::string(1, line_digit), 1, 69,
           "too short (" + std::to_string(line.text.size()) + " columns)");
    const int checksum = TleChecksum(line.text);
    if (line.text[68] != static_cast<char>('0' + checksum))
      Fail(
          "checksum", 69, 69,
          "is " + std::string(1, line.text[68]) + ", the line sums to " + std::to_string(checksum));
  }
  long Count(const std::string& field, int first, int last) const {
    const std::optional<long> value = DecodeCountField(Columns(first, last));
    if (!value) Fail(field, first, last, "not a whole number: \"" + Columns(first, last) + "\"");
    return *value;
  }
  long Catalogue() const {
    const std::optional<long> number = DecodeCatalogueNumber(Columns(3, 7));
    if (!number) Fail("catalogue number", 3, 7, "not five digits or alpha-5");
    return *number;
  }
};

// Digits only, read from the right so that a long fraction keeps its last
// place: "78495062" -> 0.78495062. Nothing when a character is not a digit.
std::optional<double> FractionOfDigits(const std::string& digits) {
  // "25" goes 5 / 10 = 0.5, then (0.5 + 2) / 10 = 0.25. An empty string gives 0, so a day ending
  // in its decimal point is accepted.
  double value = 0.0;
  for (size_t i = digits.size(); i-- > 0;) {
    if (!std::isdigit(static_cast<unsigned char>(digits[i]))) return std::nullopt;
    value = (value + (digits[i] - '0')) / 10.0;
  }
  return value;
}

// Epoch: two-digit year (57 and above is 19xx) and day of the year with its
// fraction, the fraction kept apart from the day so that microseconds survive.
UtcInstant ReadEpoch(const LineReader& reader) {
  const std::string year_text = reader.Columns(19, 20);
  if (!std::isdigit(static_cast<unsigned char>(year_text[0])) ||
      !std::isdigit(static_cast<unsigned char>(year_text[1])))
    reader.Fail("epoch year", 19, 20, "not two digits");
  const int two_digit = (year_text[0] - '0') * 10 + (year_text[1] - '0');
  const int year = two_digit >= 57 ? 1900 + two_digit : 2000 + two_digit;
  const std::string day_text = reader.Columns(21, 32);
  const size_t point = day_text.find('.');
  // With no point in the field, substr(0, npos) takes all of it as the day and the fraction is 0.
  const std::optional<double> whole = DecodeDecimalField(day_text.substr(0, point));
  const std::optional<double> fraction =
      point == std::string::npos ? 0.0 : FractionOfDigits(day_text.substr(point + 1));
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // Day 366 is accepted in leap years alone. Day 0 is refused because the count starts at 1 on 1
  // January.
  if (!whole || !fraction || *whole < 1 || *whole >= (leap ? 367 : 366) ||
      *whole != std::floor(*whole))
    reader.Fail("epoch day", 21, 32, "not a day of the year: \"" + day_text + "\"");
  // Day 1 is 1 January itself, hence the 1 taken off: day 264.5 lies 263 whole days after it, with
  // 0.5 passed separately.
  return MakeUtcInstant(JulianDayOfDate(year, 1, 1) + (*whole - 1.0), *fraction);
}

// Fills the catalogue fields that ReadSecondLine compares against. The number is kept both as
// written and decoded, so messages can quote the text while comparisons use the value.
void ReadFirstLine(const LineReader& reader, ElementSet& set) {
  reader.CheckShape('1');
  set.catalogue = reader.Columns(3, 7);
  set.catalogue_number = reader.Catalogue();
  set.classification = reader.line.text[7];
  set.international_designator = reader.Columns(10, 17);
  const size_t end = set.international_designator.find_last_not_of(' ');
  // Drops the padding on the right; a blank designator becomes an empty string.
  set.international_designator.erase(end == std::string::npos ? 0 : end + 1);
  set.epoch = ReadEpoch(reader);
  set.mean_motion_dot_rev_day2 = reader.Decimal("first derivative of mean motion", 34, 43);
  set.mean_motion_ddot_rev_day3 = reader.Exponent("second derivative of mean motion", 45, 52);
  set.bstar_per_earth_radius = reader.Exponent("drag term B*", 54, 61);
  // Four columns hold at most 9999, so the narrowing to int loses nothing.
  set.element_number = static_cast<int>(reader.Count("element set number", 65, 68));
}

// Expects the same set that ReadFirstLine filled. The catalogue numbers are compared decoded, so "
// 5" and "00005" agree.
void ReadSecondLine(const LineReader& reader, ElementSet& set) {
  reader.CheckShape('2');
  if (reader.Catalogue() != set.catalogue_number)
    reader.Fail("catalogue number", 3, 7, "differs from line 1's " + set.catalogue);
  set.inclination_deg = reader.InRange("inclination", 9, 16, 0.0, 180.0);
  set.right_ascension_deg = reader.InRange("right ascension of the node", 18, 25, 0.0, 360.0);
  // The seven digits have no written point: "0001765" is 0.0001765. A blank within them is an
  // error here, unlike in the count fields.
  const std::optional<double> eccentricity = DecodeImpliedFraction(reader.Columns(27, 33));
  if (!eccentricity) reader.Fail("eccentricity", 27, 33, "not seven digits");
  set.eccentricity = *eccentricity;
  set.argument_of_perigee_deg = reader.InRange("argument of perigee", 35, 42, 0.0, 360.0);
  set.mean_anomaly_deg = reader.InRange("mean anomaly", 44, 51, 0.0, 360.0);
  set.mean_motion_rev_day = reader.Decimal("mean motion", 53, 63);
  set.revolution_number = reader.Count("revolution number", 64, 68);
}

// The number advances for blank and comment lines too, so that error messages point at the right
// line of the file. '#' marks a comment only in the first column.
std::vector<SourceLine> MeaningfulLines(const std::string& text) {
  std::vector<SourceLine> lines;
  size_t start = 0;
  // Text ending in a newline yields one last empty piece, which is dropped. Without a final
  // newline, end becomes the text's size and the next start passes it, ending the loop.
  for (int number = 1; start <= text.size(); ++number) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.pop_back();
    if (!line.empty() && line[0] != '#') lines.push_back({line, number});
    start = end + 1;
  }
  return lines;
}

bool LooksLikeLine(const SourceLine& line, char digit) {
  return line.text.size() >= 2 && line.text[0] == digit && line.text[1] == ' ';
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// Each turn of the loop consumes an optional name line and then exactly two data lines, or throws.
// The returned list is never empty.
std::vector<ElementSet> ParseElementSets(const std::string& text, const std::string& source) {
  const std::vector<SourceLine> lines = MeaningfulLines(text);
  std::vector<ElementSet> sets;
  for (size_t i = 0; i < lines.size();) {
    ElementSet set;
    set.first_line = lines[i].number;
    if (!LooksLikeLine(lines[i], '1')) {
      const std::string& name = lines[i].text;
      // A name line may carry its own line number: "0 NAME" is stored as "NAME".
      set.name =
          Trimmed(name.size() > 2 && name[0] == '0' && name[1] == ' ' ? name.substr(2) : name);
      ++i;
    }
    // After a name the index may have run off the end, so the bound is tested first; the message
    // then gives the last line kept.
    if (i >= lines.size() || !LooksLikeLine(lines[i], '1'))
      throw InputError(source + ":" +
                       std::to_string(i < lines.size() ? lines[i].number : lines.back().number) +
                       ": line 1 (column 1): expected a line starting \"1 \"");
    ReadFirstLine({source, lines[i]}, set);
    if (i + 1 >= lines.size() || !LooksLikeLine(lines[i + 1], '2'))
      throw InputError(source + ":" + std::to_string(lines[i].number + 1) +
                       ": line 2 (column 1): expected a line starting \"2 \"");
    ReadSecondLine({source, lines[i + 1]}, set);
    sets.push_back(set);
    i += 2;
  }
  if (sets.empty()) throw InputError(source + ": no element set in the file");
  return sets;
}

// Returns a reference into `sets`, which must therefore outlive it. An empty selector is accepted
// when the list covers a single satellite; `sets` must not be empty then, as ParseElementSets
// ensures.
const ElementSet& SelectElementSet(const std::vector<ElementSet>& sets, const std::string& selector,
                                   const std::string& source) {
  const std::string wanted = Trimmed(selector);
  // Two sets of one satellite (two epochs, say) would leave the choice to
  // the order of the file.
  const auto unique = [&](const ElementSet& chosen) -> const ElementSet& {
    // Identity is told by address, so `chosen` has to be an element of `sets`; a copy would be
    // reported as a duplicate of itself.
    for (const ElementSet& set : sets)
      if (&set != &chosen && set.catalogue_number == chosen.catalogue_number)
        throw InputError(source + ":" + std::to_string(set.first_line) +
                         ": a second element set of " +
                         (chosen.name.empty() ? "catalogue number" : chosen.name + ",") + " " +
                         std::to_string(chosen.catalogue_number) + " (the first at line " +
                         std::to_string(chosen.first_line) +
                         "): keep the one for the time wanted, in a file of its own");
    return chosen;
  };
  if (wanted.empty()) {
    if (sets.size() == 1) return sets.front();
    bool one_satellite = true;
    for (const ElementSet& set : sets)
      one_satellite = one_satellite && set.catalogue_number == sets.front().catalogue_number;
    // Several sets of one satellite get here, and `unique` then throws, naming the second one's
    // line.
    if (one_satellite) return unique(sets.front());
    throw InputError(source + ": holds " + std::to_string(sets.size()) +
                     " satellites: choose one by name or catalogue number");
  }
  std::optional<long> number;
  // Nine digits at most keep stol within the range of long. Other five-character selectors are
  // tried as alpha-5, so "A0001" finds 100001; if that fails, the name alone decides.
  if (wanted.find_first_not_of("0123456789") == std::string::npos && wanted.size() <= 9)
    number = std::stol(wanted);
  else if (wanted.size() == 5)
    number = DecodeCatalogueNumber(wanted);
  // Number and name are tried together, and the first set in file order that matches either is
  // taken. Names compare without regard to case.
  for (const ElementSet& set : sets)
    if ((number && set.catalogue_number == *number) || Lowered(set.name) == Lowered(wanted))
      return unique(set);
  throw InputError(source + ": no satellite \"" + wanted + "\" in the file");
}

}  // namespace tuka_tool
