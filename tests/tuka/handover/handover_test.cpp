// The pieces of a report that must be exactly right: the inputs' digests,
// the positions in the notations analysts exchange, and numbers a reader
// takes at their word.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "campaign/campaign_fixtures.h"
#include "campaign/fuse_campaign.h"
#include "campaign/simulate_campaign.h"
#include "handover/campaign_handover.h"
#include "handover/position_notation.h"
#include "handover/print_pdf.h"
#include "handover/sha256.h"
#include "io/readable_number.h"
#include "reports/campaign_report.h"

namespace tuka_tool {
namespace {

TEST(Sha256, KnownDigests) {
  // FIPS 180-4's examples, and messages whose padding takes one or two blocks.
  const struct {
    std::string message;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) EXPECT_EQ(Sha256Hex(c.message), c.digest) << c.message.size();
}

TEST(Sha256, FileReadInPiecesGivesTheDigestOfItsBytes) {
  // Longer than one piece (1 MiB), not a whole number of blocks.
  std::string bytes((1 << 20) + 77, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<char>(i * 2654435761u >> 13);
  const std::string path = testing::TempDir() + "sha256_pieces.bin";
  std::ofstream(path, std::ios::binary) << bytes;
  std::uintmax_t size = 0;
  EXPECT_EQ(Sha256OfFile(path, size), Sha256Hex(bytes));
  EXPECT_EQ(size, bytes.size());
  std::remove(path.c_str());
  EXPECT_ANY_THROW(Sha256OfFile(path, size));
}

TEST(ReadableNumber, NoNegativeZeroAndMetresUnderAKilometre) {
  const struct {
    double value;
    int decimals;
    const char* text;
  } fixed[] = {{-1e-10, 6, "0.000000"}, {-0.0, 3, "0.000"}, {-0.0004, 3, "0.000"},
               {-0.0006, 3, "-0.001"},  {12.5, 1, "12.5"},  {-104.25, 2, "-104.25"}};
  for (const auto& c : fixed) EXPECT_EQ(SignedFixed(c.value, c.decimals), c.text) << c.value;
  const struct {
    double metres;
    const char* text;
  } distances[] = {{0.4249, "0.42 m"},     {-0.001, "0.00 m"}, {9.994, "9.99 m"},
                   {16.0, "16 m"},         {999.4, "999 m"},   {999.6, "1.000 km"},
                   {14401.2, "14.401 km"}, {1.0 / 0.0, "n/a"}};
  for (const auto& c : distances) EXPECT_EQ(DistanceText(c.metres), c.text) << c.metres;
}

// What GeoConvert (geographiclib-tools) prints for (lat, lon) with `flags`.
std::string GeoConvert(const std::string& flags, double lat, double lon) {
  char command[200];
  std::snprintf(command, sizeof command, "echo '%.12f %.12f' | GeoConvert %s", lat, lon,
                flags.c_str());
  FILE* pipe = popen(command, "r");
  if (pipe == nullptr) return "(GeoConvert did not run)";
  char line[200] = {};
  const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
  pclose(pipe);
  std::string text = read ? line : "(GeoConvert printed nothing)";
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

TEST(PositionNotation, AgreesWithGeoConvert) {
  // Both hemispheres, the antimeridian, UTM zone edges and the Norway and
  // Svalbard exceptions, and UPS at both poles.
  const struct {
    double lat, lon;
  } points[] = {{22.0835873, 103.9888541},
                {-33.8688, 151.2093},
                {0.0000003, -0.0000004},
                {64.5, 4.5},
                {78.2, 15.6},
                {-12.5, 179.9999999},
                {-12.5, -179.9999999},
                {84.2, -120.0},
                {-85.5, 45.0},
                {89.99999, 10.0},
                {-80.0001, 0.0},
                {45.75, 364.25}};
  for (const auto& p : points) {
    const PositionNotation n = PositionNotations(p.lat, p.lon);
    const double lon = p.lon > 180 ? p.lon - 360 : p.lon;
    SCOPED_TRACE(n.decimal);
    EXPECT_EQ(n.dms, GeoConvert("-d -p 1", p.lat, lon));
    EXPECT_EQ(n.mgrs, GeoConvert("-m", p.lat, lon));
    EXPECT_EQ(n.utm, GeoConvert("-u", p.lat, lon));
  }
  // A decimal coordinate that rounds to zero has no sign (GeoConvert itself
  // writes "-0.000000").
  EXPECT_EQ(PositionNotations(-1e-9, -1e-9).decimal, "0.000000 0.000000");
  EXPECT_THROW(PositionNotations(90.5, 0.0), std::invalid_argument);
}

// A campaign with reference emitters: its page gives each corrected state
// with the size of the offset the fusion found, as the record says it.
// The PDF's private folder goes, with the profile the browser filled, when
// the print ends and when an interrupt cuts it short; the browser goes too.
TEST(PrintPdf, LeavesNoFolderWhenDoneOrInterrupted) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(testing::TempDir()) / "print_pdf_interrupted";
  fs::remove_all(dir);
  fs::create_directories(dir / "tmp");
  // A stand-in for Chromium: fills its profile and a folder of its own in
  // $TMPDIR, prints, and when told to, waits to be interrupted.
  const fs::path browser = dir / "browser";
  std::ofstream(browser) << R"(#!/bin/sh
for a in "$@"; do
  case "$a" in
    --user-data-dir=*) profile="${a#--user-data-dir=}" ;;
    --print-to-pdf=*) pdf="${a#--print-to-pdf=}" ;;
  esac
done
mkdir -p "$profile/Default/Cache/Data" && echo x > "$profile/Default/Cache/Data/f_000001"
echo "%PDF-1.4" > "$pdf" && mkdir "$TMPDIR/own" && echo x > "$TMPDIR/own/socket"
[ -n "$WAIT" ] || exit 0
echo $$ > "$profile/ready.tmp" && mv "$profile/ready.tmp" "$profile/ready"
exec sleep 60
)";
  fs::permissions(browser, fs::perms::owner_all);
  for (const int signal : {0, SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      setenv("TMPDIR", (dir / "tmp").c_str(), 1);
      if (signal) setenv("WAIT", "1", 1);
      try {
        _exit(PrintPdf(browser.string(), "<html></html>", "out.pdf").rfind("%PDF", 0) == 0 ? 0 : 3);
      } catch (...) {
        _exit(4);
      }
    }
    if (signal) {
      fs::path ready;
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (ready.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        for (const auto& folder : fs::directory_iterator(dir / "tmp"))
          if (fs::exists(folder.path() / "profile" / "ready"))
            ready = folder.path() / "profile" / "ready";
      }
      ASSERT_FALSE(ready.empty()) << "the browser never started";
      pid_t browser_pid = 0;
      std::ifstream(ready) >> browser_pid;
      kill(child, signal);
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
      EXPECT_TRUE(browser_pid > 0 && kill(browser_pid, 0) != 0 && errno == ESRCH) << browser_pid;
    } else {
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    EXPECT_TRUE(fs::is_empty(dir / "tmp"));
  }
  fs::remove_all(dir);
}

TEST(CampaignReport, ShowsTheSatellitesCorrections) {
  const Campaign campaign =
      SimulateCampaign(WithReferences({{98.0, 30.0, 0.0}, {112.0, 30.0, 0.0}, {100.0, 14.0, 0.0}}));
  const CampaignFusion fusion = FuseCampaign(campaign, {}, "c.json");
  ASSERT_FALSE(fusion.fix.corrections.empty());
  const nlohmann::ordered_json record =
      nlohmann::ordered_json::parse(CampaignJsonReport(campaign, fusion, 3.0));
  const CampaignHandover handover{campaign, fusion, record, "given", {WindowMode::Auto, 0.0},
                                  "c.json"};
  const ReportPage page = CampaignReportPage(handover, {});
  const ReportTable* corrections = nullptr;
  for (const ReportSection& section : page.sections)
    if (section.heading == "Satellite corrections from reference emitters")
      corrections = &section.tables.at(0);
  ASSERT_NE(corrections, nullptr);
  ASSERT_EQ(corrections->rows.size(), fusion.fix.corrections.size());
  for (std::size_t i = 0; i < fusion.fix.corrections.size(); ++i) {
    const auto& offset = fusion.fix.corrections[i].offset;
    const ReportCell& shown = corrections->rows[i][1];
    EXPECT_EQ(shown.figure,
              "correction-" + record["references"]["corrections"][i]["state"].get<std::string>());
    EXPECT_EQ(shown.text, DistanceText(std::sqrt(offset[0] * offset[0] + offset[1] * offset[1] +
                                                 offset[2] * offset[2])));
  }
}

}  // namespace
}  // namespace tuka_tool
