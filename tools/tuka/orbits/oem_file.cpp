/*
 * Turns the keyword text of an ephemeris message into segments in SI units, or throws at the first
 * line it cannot accept. The text is first cut into trimmed lines that keep their file numbers,
 * and one index then walks them: ParseOem hands it by reference to ReadMetadata and
 * ReadCovariances, which start on their section's opening line and leave it on the closing one.
 * Once a segment's lines are read, its degree is settled, its states are counted against that
 * degree and their times are tabulated. The interpolation relies on these checks.
 */
#include "orbits/oem_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "io/input_error.h"

namespace tuka_tool {
namespace {

// The number is that of the line in the file, 1-based, so messages stay right although blank and
// comment lines are dropped.
struct Line {
  int number;
  std::string text;  // trimmed
};

std::string Trim(const std::string& s) {
  // The cast is needed because isspace is undefined for negative char values. Trimming also
  // removes the carriage return that getline leaves on files with CRLF line ends.
  std::size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

bool IsComment(const std::string& text) { return text.rfind("COMMENT", 0) == 0; }

// Non-blank, non-comment lines, trimmed.
std::vector<Line> Lines(const std::string& text) {
  std::vector<Line> out;
  std::istringstream in(text);
  std::string raw;
  for (int n = 1; std::getline(in, raw); ++n) {
    const std::string t = Trim(raw);
    if (!t.empty() && !IsComment(t)) out.push_back({n, t});
  }
  return out;
}

// Holds a reference, so the source name must outlive it. Fail never returns, which lets callers
// use an optional's value right after their check. ParseOemText takes the SOURCE:LINE: start of
// the message apart again, so that layout must stay.
struct Reader {
  const std::string& source;
  [[noreturn]] void Fail(const Line& line, const std::string& key, const std::string& what) const {
    throw InputError(source + ":" + std::to_string(line.number) + ": " + key + ": " + what);
  }
};

// "KEY = VALUE": false when the line is not of that form.
bool KeyValue(const Line& line, std::string& key, std::string& value) {
  // Splits at the first '=', so "A = B = C" gives key "A" and value "B = C". The value may be
  // empty, the key may not.
  const std::size_t eq = line.text.find('=');
  if (eq == std::string::npos) return false;
  key = Trim(line.text.substr(0, eq));
  value = Trim(line.text.substr(eq + 1));
  return !key.empty();
}

double Number(const Reader& reader, const Line& line, const std::string& key,
              const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The whole text must be consumed, so "12km" fails at the 'k'. The test for empty text is needed
  // because strtod then stops on the terminator as it does after a good number. Infinities, NaN
  // and overflow such as 1e999 fail the finite test.
  if (text.empty() || end == nullptr || *end != '\0' || !std::isfinite(value))
    reader.Fail(line, key, "\"" + text + "\" is not a number");
  return value;
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

UtcInstant Epoch(const Reader& reader, const Line& line, const std::string& key,
                 const std::string& text) {
  const std::optional<UtcInstant> epoch = ParseOemEpoch(text);
  if (!epoch)
    reader.Fail(
        line, key,
        "\"" + text + "\" is not an epoch such as 2026-12-22T10:15:30.5 or 2026-356T10:15:30");
  return *epoch;
}

double Seconds(const UtcInstant& from, const UtcInstant& to) { return SecondsBetween(from, to); }

// Points an interpolation of the segment's kind and degree needs.

void ReadMetadata(const Reader& reader, const std::vector<Line>& lines, std::size_t& i,
                  OemSegment& segment) {
  const Line& open = lines[i];
  segment.metaLine = open.number;
  // The flags record what was given, since the fields have defaults: without them a missing
  // REF_FRAME would pass as GCRF. Keywords may come in any order, and one with no branch below is
  // skipped.
  bool usableStart = false, usableStop = false, start = false, stop = false, frame = false,
       scale = false, center = false;
  bool& degreeGiven = segment.degreeGiven;
  for (++i; i < lines.size() && lines[i].text != "META_STOP"; ++i) {
    const Line& line = lines[i];
    std::string key, value;
    if (!KeyValue(line, key, value)) reader.Fail(line, "META", "expected KEY = VALUE or META_STOP");
    if (key == "OBJECT_NAME") {
      segment.objectName = value;
    } else if (key == "OBJECT_ID") {
      segment.objectId = value;
    } else if (key == "CENTER_NAME") {
      center = true;
      if (value != "EARTH") reader.Fail(line, key, "\"" + value + "\": only EARTH is handled");
    } else if (key == "REF_FRAME") {
      const std::optional<ReferenceFrame> parsed = ParseReferenceFrame(value);
      if (!parsed)
        reader.Fail(line, key,
                    "\"" + value + "\": handled frames are EME2000, GCRF, ITRF and TEME");
      segment.frame = *parsed;
      segment.frameName = value;
      frame = true;
    } else if (key == "TIME_SYSTEM") {
      const std::optional<TimeScale> parsed = ParseTimeScale(value);
      if (!parsed)
        reader.Fail(line, key, "\"" + value + "\": handled time systems are UTC, TAI, TT and GPS");
      segment.timeScale = *parsed;
      scale = true;
    } else if (key == "START_TIME") {
      segment.start = Epoch(reader, line, key, value);
      start = true;
    } else if (key == "STOP_TIME") {
      segment.stop = Epoch(reader, line, key, value);
      stop = true;
    } else if (key == "USEABLE_START_TIME") {
      segment.usableStart = Epoch(reader, line, key, value);
      usableStart = true;
    } else if (key == "USEABLE_STOP_TIME") {
      segment.usableStop = Epoch(reader, line, key, value);
      usableStop = true;
    } else if (key == "INTERPOLATION") {
      if (value == "LAGRANGE") {
        segment.interpolation = Interpolation::kLagrange;
      } else if (value == "HERMITE") {
        segment.interpolation = Interpolation::kHermite;
      } else if (value == "LINEAR") {
        segment.interpolation = Interpolation::kLagrange;
        segment.degree = 1;
      } else {
        reader.Fail(line, key, "\"" + value + "\": handled are LAGRANGE, HERMITE and LINEAR");
      }
    } else if (key == "INTERPOLATION_DEGREE") {
      degreeGiven = true;
      const double degree = Number(reader, line, key, value);
      // "5.0" passes and "5.5" does not, so the cast to int below loses nothing.
      if (degree != std::floor(degree) || degree < 1 || degree > 15)
        reader.Fail(line, key, "expected a whole number from 1 to 15");
      segment.degree = static_cast<int>(degree);
    } else if (key == "REF_FRAME_EPOCH") {
      reader.Fail(line, key, "frames of another epoch are not handled");
    }
  }
  // There is no line at i here, so the message points at the opening line.
  if (i >= lines.size()) reader.Fail(open, "META_START", "no META_STOP follows");
  const Line& close = lines[i];
  if (!center) reader.Fail(close, "CENTER_NAME", "missing");
  if (!frame) reader.Fail(close, "REF_FRAME", "missing");
  if (!scale) reader.Fail(close, "TIME_SYSTEM", "missing");
  if (!start) reader.Fail(close, "START_TIME", "missing");
  if (!stop) reader.Fail(close, "STOP_TIME", "missing");
  if (Seconds(segment.start, segment.stop) < 0.0)
    reader.Fail(close, "STOP_TIME", "before START_TIME");
  // Defaults go in before the check below, which can then test START <= usable start <= usable
  // stop <= STOP whatever the file gave. Equal epochs are allowed.
  if (!usableStart) segment.usableStart = segment.start;
  if (!usableStop) segment.usableStop = segment.stop;
  if (Seconds(segment.start, segment.usableStart) < 0.0 ||
      Seconds(segment.usableStart, segment.usableStop) < 0.0 ||
      Seconds(segment.usableStop, segment.stop) < 0.0)
    reader.Fail(close, "USEABLE_START_TIME", "the usable span must lie within START..STOP_TIME");
}

void ReadCovariances(const Reader& reader, const std::vector<Line>& lines, std::size_t& i,
                     OemSegment& segment) {
  const Line& open = lines[i];
  // Points into segment.covariances, which may move its elements when it grows; it is therefore
  // set again right after each push_back.
  OemCovariance* current = nullptr;
  std::vector<double> values;
  // A block has no end mark of its own, so it is completed when the next EPOCH or COVARIANCE_STOP
  // arrives. Only the count matters, not how the numbers are spread over lines. Clearing the
  // values afterwards starts the next block empty.
  auto finish = [&](const Line& line) {
    if (current == nullptr) return;
    if (values.size() != 21)
      reader.Fail(
          line, "COVARIANCE",
          "expected the 21 numbers of the lower triangle, found " + std::to_string(values.size()));
    std::size_t k = 0;
    // Row r holds r + 1 numbers, 21 in all. The fifth, values[4], is row 2, column 1, and goes to
    // elements 13 and 8, which keeps the matrix symmetric.
    for (int row = 0; row < 6; ++row)
      for (int col = 0; col <= row; ++col) {
        // Both factors of an element are in km, hence 1000 * 1000.
        const double v = values[k++] * 1e6;  // km^2, km^2/s, km^2/s^2
        current->covariance[row * 6 + col] = current->covariance[col * 6 + row] = v;
      }
    values.clear();
  };
  for (++i; i < lines.size() && lines[i].text != "COVARIANCE_STOP"; ++i) {
    const Line& line = lines[i];
    std::string key, value;
    if (KeyValue(line, key, value)) {
      if (key == "EPOCH") {
        finish(line);
        // Each block starts in the segment's frame; a COV_REF_FRAME changes only the block it
        // stands in and does not carry over to the next.
        segment.covariances.push_back({Epoch(reader, line, key, value), segment.frameName, {}});
        current = &segment.covariances.back();
      } else if (key == "COV_REF_FRAME") {
        if (current == nullptr) reader.Fail(line, key, "before the block's EPOCH");
        current->frame = value;
      } else {
        reader.Fail(line, key, "unexpected in a covariance block");
      }
      continue;
    }
    if (current == nullptr) reader.Fail(line, "COVARIANCE", "numbers before the block's EPOCH");
    for (const std::string& word : Words(line.text))
      values.push_back(Number(reader, line, "COVARIANCE", word));
  }
  if (i >= lines.size()) reader.Fail(open, "COVARIANCE_START", "no COVARIANCE_STOP follows");
  finish(lines[i]);
}

void ReadState(const Reader& reader, const Line& line, OemSegment& segment) {
  const std::vector<std::string> words = Words(line.text);
  if (words.size() != 7 && words.size() != 10)
    reader.Fail(line, "state",
                "expected an epoch and 6 numbers (X Y Z X_DOT Y_DOT Z_DOT), or 9 with "
                "accelerations");
  OemState state;
  state.epoch = Epoch(reader, line, "state epoch", words[0]);
  double v[9];
  // The check on the word count keeps k - 1 within the nine elements. With seven words v[6] to
  // v[8] stay unset, so accelerations are copied only when there are ten.
  for (std::size_t k = 1; k < words.size(); ++k)
    v[k - 1] = Number(reader, line, "state", words[k]) * 1000.0;  // km, km/s, km/s^2
  for (int k = 0; k < 3; ++k) {
    state.r_m[k] = v[k];
    state.v_m_s[k] = v[3 + k];
    if (words.size() == 10) state.a_m_s2[k] = v[6 + k];
  }
  state.hasAcceleration = words.size() == 10;
  // Epochs must strictly increase: Lagrange divides by their differences, Hermite takes a zero
  // difference as the mark of a doubled node, and the search for the surrounding states needs
  // sorted times.
  if (!segment.states.empty() && !(Seconds(segment.states.back().epoch, state.epoch) > 0.0))
    reader.Fail(line, "state epoch", "not after the previous state's");
  // A microsecond of slack, as in SpanHolds, lets rounded epochs at the ends through.
  if (Seconds(segment.start, state.epoch) < -1e-6 || Seconds(state.epoch, segment.stop) < -1e-6)
    reader.Fail(line, "state epoch", "outside the segment's START_TIME..STOP_TIME");
  segment.states.push_back(state);
}

}  // namespace

void SetStateSeconds(OemSegment& segment) {
  // Starting from empty makes a repeated call harmless. Call it again after changing the states,
  // since the interpolation reads these times and not the epochs.
  segment.seconds.clear();
  for (const OemState& state : segment.states)
    segment.seconds.push_back(SecondsBetween(segment.states.front().epoch, state.epoch));
}

int PointsNeeded(const OemSegment& segment) {
  // Each state gives a position and a velocity, so n states fix degree 2n - 1. Degree 5 gives (5 +
  // 2) / 2 = 3 states, degree 4 also 3, and degree 1 is raised from 1 to 2.
  if (segment.interpolation == Interpolation::kHermite)
    return std::max(2, (segment.degree + 2) / 2);
  return segment.degree + 1;
}

std::optional<UtcInstant> ParseOemEpoch(const std::string& text) {
  std::string t = text;
  // The Z is removed here and added again below, so both spellings take the same path.
  if (!t.empty() && (t.back() == 'Z' || t.back() == 'z')) t.pop_back();
  // Day of the year: YYYY-DDDT...
  if (t.size() > 8 && t[4] == '-' && t[8] == 'T' &&
      std::isdigit(static_cast<unsigned char>(t[5])) &&
      std::isdigit(static_cast<unsigned char>(t[6])) &&
      std::isdigit(static_cast<unsigned char>(t[7]))) {
    const int year = std::atoi(t.substr(0, 4).c_str());
    const int day = std::atoi(t.substr(5, 3).c_str());
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (day < 1 || day > (leap ? 366 : 365)) return std::nullopt;
    // Parses 1 January with the same time of day, then moves on by day - 1: 2026-356 is 355 days
    // later, 22 December. Day 366 gets this far only in a leap year.
    const std::optional<UtcInstant> first =
        ParseUtcInstant(t.substr(0, 4) + "-01-01" + t.substr(8) + "Z");
    if (!first) return std::nullopt;
    return MakeUtcInstant(first->julian_day_whole + (day - 1), first->day_fraction);
  }
  return ParseUtcInstant(t + "Z");
}

bool LooksLikeOem(const std::string& text) {
  // The loop returns in its first pass: only the first line with content decides.
  for (const Line& line : Lines(text)) return line.text.rfind("CCSDS_OEM_VERS", 0) == 0;
  return false;
}

OemFile ParseOem(const std::string& text, const std::string& source) {
  const Reader reader{source};
  const std::vector<Line> lines = Lines(text);
  OemFile file;
  std::size_t i = 0;
  if (lines.empty()) throw InputError(source + ": empty: expected CCSDS_OEM_VERS = 2.0 first");
  std::string key, value;
  if (!KeyValue(lines[0], key, value) || key != "CCSDS_OEM_VERS")
    reader.Fail(lines[0], "CCSDS_OEM_VERS", "expected first (an Orbit Ephemeris Message)");
  file.version = value;
  // Header lines must have the right form, but only the version is kept.
  for (i = 1; i < lines.size() && lines[i].text != "META_START"; ++i) {
    if (!KeyValue(lines[i], key, value))
      reader.Fail(lines[i], "header", "expected KEY = VALUE or META_START");
  }
  while (i < lines.size()) {
    if (lines[i].text != "META_START") reader.Fail(lines[i], "META_START", "expected");
    OemSegment segment;
    ReadMetadata(reader, lines, i, segment);
    // The index stands on META_STOP, and after ReadCovariances on COVARIANCE_STOP, so the
    // increment steps past either. The next META_START ends the loop and is left for the outer
    // one.
    for (++i; i < lines.size() && lines[i].text != "META_START"; ++i) {
      if (lines[i].text == "COVARIANCE_START") {
        ReadCovariances(reader, lines, i, segment);
      } else if (!segment.covariances.empty()) {
        reader.Fail(lines[i], "state", "after the segment's covariance");
      } else {
        ReadState(reader, lines[i], segment);
      }
    }
    const Line& meta = *std::find_if(lines.begin(), lines.end(),
                                     [&](const Line& l) { return l.number == segment.metaLine; });
    // No degree named: Lagrange of degree 5, or less when the segment holds
    // fewer states.
    if (!segment.degreeGiven)
      segment.degree =
          std::max(1, std::min(segment.degree, static_cast<int>(segment.states.size()) - 1));
    // The need is at least two states, so a segment that passes has a first state for other code
    // to measure time from.
    if (static_cast<int>(segment.states.size()) < PointsNeeded(segment))
      reader.Fail(meta, "INTERPOLATION_DEGREE",
                  "the segment holds " + std::to_string(segment.states.size()) +
                      " states; its interpolation needs " + std::to_string(PointsNeeded(segment)));
    SetStateSeconds(segment);
    file.segments.push_back(std::move(segment));
  }
  if (file.segments.empty()) reader.Fail(lines.back(), "META_START", "no segment in the file");
  return file;
}

}  // namespace tuka_tool
