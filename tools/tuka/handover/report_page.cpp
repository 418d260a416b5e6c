#include "handover/report_page.h"

#include "io/xml_text.h"

namespace tuka_tool {
namespace {

std::string Base64(const std::string& bytes) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                       static_cast<unsigned char>(bytes[i + 1]) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += alphabet[(v >> s) & 63];
  }
  if (i < bytes.size()) {
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string Image(const std::string& svg, const char* css_class) {
  return std::string("<img class=\"") + css_class + "\" alt=\"\" src=\"data:image/svg+xml;base64," +
         Base64(svg) + "\">";
}

std::string Table(const ReportTable& table) {
  std::string html = "<table>\n<thead><tr>";
  for (const std::string& h : table.header) html += "<th>" + XmlEscaped(h) + "</th>";
  html += "</tr></thead>\n<tbody>\n";
  for (const ReportRow& row : table.rows) {
    html += "<tr>";
    for (const ReportCell& cell : row) {
      html += cell.figure.empty() ? "<td>" : "<td data-figure=\"" + XmlEscaped(cell.figure) + "\">";
      html += XmlEscaped(cell.text) + "</td>";
    }
    html += "</tr>\n";
  }
  return html + "</tbody>\n</table>\n";
}

constexpr const char* kStyle =
    R"(body{font-family:sans-serif;margin:2em auto;max-width:60em;color:#222}
h1{font-size:1.5em;margin-bottom:.2em}h2{font-size:1.15em;border-bottom:1px solid #999;margin-top:1.6em;break-after:avoid}
table{border-collapse:collapse;margin:.6em 0;font-size:.9em;break-inside:avoid}
th,td{border:1px solid #bbb;padding:.2em .5em;text-align:left;vertical-align:top}
th{background:#eee}td{font-variant-numeric:tabular-nums}
figure{margin:.8em 0;position:relative;break-inside:avoid}figure img.picture{max-width:100%;border:1px solid #bbb}
figure img.inset{position:absolute;bottom:2.4em;right:8px;width:32%;border:1px solid #666;background:#fff}
figcaption{font-size:.85em;color:#444}p{margin:.4em 0}
td[data-figure=sha256],td[data-figure=input],td[data-figure=command]{word-break:break-all;font-family:monospace;font-size:.85em}
@page{size:A4;margin:14mm}@media print{body{margin:0;max-width:none}})";

}  // namespace

std::string ReportPageHtml(const ReportPage& page) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "style-src 'unsafe-inline'; img-src data:\">\n"
      "<link rel=\"icon\" href=\"data:,\">\n<title>" +
      XmlEscaped(page.title) + "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n<h1>" +
      XmlEscaped(page.title) + "</h1>\n";
  for (const ReportSection& section : page.sections) {
    html += "<section>\n<h2>" + XmlEscaped(section.heading) + "</h2>\n";
    for (const std::string& p : section.paragraphs) html += "<p>" + XmlEscaped(p) + "</p>\n";
    for (const ReportTable& t : section.tables) html += Table(t);
    for (const ReportPicture& picture : section.pictures) {
      html += "<figure>" + Image(picture.svg, "picture");
      if (!picture.inset_svg.empty()) html += Image(picture.inset_svg, "inset");
      html += "<figcaption>" + XmlEscaped(picture.caption) + "</figcaption></figure>\n";
    }
    html += "</section>\n";
  }
  return html + "</body>\n</html>\n";
}

}  // namespace tuka_tool
