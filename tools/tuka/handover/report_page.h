// A report as one self-contained HTML page: headings, tables of figures and
// pictures, all inline, under a content security policy that lets the page
// load nothing. It prints as it reads (headless Chromium makes the PDF).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tuka_tool {

// One cell of a table; `figure`, when given, names it for whoever reads the
// page by program (data-figure="..."), so that a figure can be found without
// parsing its row.
struct ReportCell {
  ReportCell(std::string cell_text, std::string figure_name = {})  // NOLINT: cells from text
      : text(std::move(cell_text)), figure(std::move(figure_name)) {}
  ReportCell(const char* cell_text) : text(cell_text) {}  // NOLINT: cells from text
  std::string text;
  std::string figure;
};

using ReportRow = std::vector<ReportCell>;

struct ReportTable {
  std::vector<std::string> header;
  std::vector<ReportRow> rows;
};

// A picture: the SVG text, shown as an image (its ids stay its own), with a
// caption.
struct ReportPicture {
  std::string svg;
  std::string caption;
  std::string inset_svg;  // drawn small over the picture's corner, when given
};

struct ReportSection {
  std::string heading;
  std::vector<std::string> paragraphs;  // plain text, escaped here
  std::vector<ReportTable> tables;
  std::vector<ReportPicture> pictures;
};

struct ReportPage {
  std::string title;
  std::vector<ReportSection> sections;
};

// The page's text; every text is escaped, whatever the files named in it
// hold.
std::string ReportPageHtml(const ReportPage& page);

}  // namespace tuka_tool
