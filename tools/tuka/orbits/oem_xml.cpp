/*
 * Reads an ephemeris message in XML form by rewriting it as keyword lines and giving those to
 * ParseOem, so that one parser holds all the rules on content. ToKvn scans the tags once, with a
 * stack of open elements, and notes for each line it writes the XML line it came from.
 * ParseOemText uses that list to put the XML line into ParseOem's errors. Text that does not look
 * like XML goes to ParseOem unchanged.
 */
#include "orbits/oem_xml.h"

#include <cctype>
#include <vector>

#include "io/input_error.h"

namespace tuka_tool {
namespace {

struct KvnText {
  std::string text;
  std::vector<int> xmlLine;  // of each line of `text`, 1-based
  // Each call adds one line and one entry, which keeps entry k the origin of line k + 1; `line` is
  // therefore to hold no line break.
  void Add(const std::string& line, int from) {
    text += line + "\n";
    xmlLine.push_back(from);
  }
};

std::string Decode(std::string s) {
  // The ampersand comes last: "&amp;lt;" must become "&lt;", and decoding it first would go on to
  // make "<".
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [from, to] : entities) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1))
      s.replace(at, std::string(from).size(), to);
  }
  std::size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

// The covariance's 21 elements, the lower triangle row by row.
const char* const kCovariance[] = {
    "CX_X",         "CY_X",         "CY_Y",         "CZ_X",         "CZ_Y",     "CZ_Z",
    "CX_DOT_X",     "CX_DOT_Y",     "CX_DOT_Z",     "CX_DOT_X_DOT", "CY_DOT_X", "CY_DOT_Y",
    "CY_DOT_Z",     "CY_DOT_X_DOT", "CY_DOT_Y_DOT", "CZ_DOT_X",     "CZ_DOT_Y", "CZ_DOT_Z",
    "CZ_DOT_X_DOT", "CZ_DOT_Y_DOT", "CZ_DOT_Z_DOT"};

KvnText ToKvn(const std::string& xml, const std::string& source) {
  KvnText out;
  int line = 1;
  std::size_t pos = 0;
  std::vector<std::string> open;  // element names from the root
  std::string leafText;
  int leafLine = 0;
  std::vector<std::string> state;  // epoch and numbers of a state vector
  std::string covarianceValues;
  bool covarianceOpen = false;
  const auto fail = [&](const std::string& what) {
    throw InputError(source + ":" + std::to_string(line) + ": " + what);
  };
  while (pos < xml.size()) {
    const std::size_t lt = xml.find('<', pos);
    const std::string between =
        xml.substr(pos, lt == std::string::npos ? std::string::npos : lt - pos);
    for (char c : between) line += c == '\n';
    if (lt == std::string::npos) break;
    leafText += between;
    const std::size_t gt = xml.find('>', lt);
    if (gt == std::string::npos) fail("an unclosed tag");
    std::string tag = xml.substr(lt + 1, gt - lt - 1);
    // Taken before the line breaks inside the tag are counted, so a tag over several lines is
    // reported where it begins.
    const int tagLine = line;
    for (char c : tag) line += c == '\n';
    pos = gt + 1;
    // The collected text is left alone here, so a value with a comment inside it is joined from
    // both sides.
    if (tag.empty() || tag[0] == '?' || tag[0] == '!') continue;  // declarations, comments
    const bool closing = tag[0] == '/';
    const bool empty = !closing && tag.back() == '/';
    std::string name = tag.substr(closing ? 1 : 0);
    if (empty) name.pop_back();
    name = name.substr(0, name.find_first_of(" \t\r\n"));
    if (!closing) {
      if (open.empty()) {
        if (name != "oem") fail("expected the root element <oem>");
        const std::size_t v = tag.find("version=");
        const std::string version =
            v == std::string::npos ? ""
                                   : tag.substr(v + 9, tag.find_first_of("\"'", v + 9) - v - 9);
        out.Add("CCSDS_OEM_VERS = " + version, tagLine);
      } else if (name == "metadata") {
        // Only the first matrix of a data element opens the section. Later ones add their blocks
        // to it, and the closing data tag ends it.
        out.Add("META_START", tagLine);
      } else if (name == "covarianceMatrix" && !covarianceOpen) {
        out.Add("COVARIANCE_START", tagLine);
        covarianceOpen = true;
      } else if (name == "stateVector") {
        state.clear();
      }
      // An empty element has no closing tag to take it off the stack again.
      if (!empty) open.push_back(name);
      leafText.clear();
      leafLine = tagLine;
      continue;
    }
    // Elements must nest properly. Once the name is popped, the top of the stack is the parent,
    // which decides below what a value means.
    if (open.empty() || open.back() != name) fail("</" + name + "> closes no open element");
    open.pop_back();
    const std::string parent = open.empty() ? "" : open.back();
    const std::string value = Decode(leafText);
    leafText.clear();
    if (name == "metadata") {
      out.Add("META_STOP", tagLine);
    } else if (name == "stateVector") {
      std::string row;
      // The fields keep their order in the file, which must be the one ReadState expects: epoch,
      // position, velocity, then any accelerations.
      for (const std::string& field : state) row += (row.empty() ? "" : " ") + field;
      out.Add(row, leafLine);
    } else if (name == "covarianceMatrix") {
      // The numbers wait for the closing tag because the block's EPOCH is written as it is met,
      // and ReadCovariances refuses numbers before it.
      out.Add(covarianceValues, tagLine);
      covarianceValues.clear();
    } else if (name == "data" && covarianceOpen) {
      out.Add("COVARIANCE_STOP", tagLine);
      covarianceOpen = false;
    } else if (name == "COMMENT") {
      // Tested ahead of the parents, so a comment inside a state vector does not become one of its
      // fields.
      out.Add("COMMENT " + value, tagLine);
    } else if (parent == "stateVector") {
      state.push_back(value);
    } else if (parent == "covarianceMatrix") {
      bool element = false;
      for (const char* c : kCovariance) element = element || name == c;
      if (element) {
        covarianceValues += (covarianceValues.empty() ? "" : " ") + value;
      } else {
        out.Add(name + " = " + value, tagLine);
      }
    } else if (parent == "header" || parent == "metadata") {
      out.Add(name + " = " + value, tagLine);
    }
  }
  if (!open.empty()) fail("<" + open.back() + "> is not closed");
  return out;
}

}  // namespace

bool LooksLikeOemXml(const std::string& text) {
  // Skips the bytes of a UTF-8 byte order mark along with white space, then each <?...?>
  // declaration ahead of the root.
  std::size_t at = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
  while (at != std::string::npos && text.compare(at, 2, "<?") == 0) {
    at = text.find("?>", at);
    if (at == std::string::npos) return false;
    at = text.find_first_not_of(" \t\r\n", at + 2);
  }
  return at != std::string::npos && text.compare(at, 4, "<oem") == 0;
}

OemFile ParseOemText(const std::string& text, const std::string& source) {
  if (!LooksLikeOemXml(text)) return ParseOem(text, source);
  // Outside the try block, as ToKvn's own errors already name XML lines.
  const KvnText kvn = ToKvn(text, source);
  try {
    return ParseOem(kvn.text, source);
  } catch (const InputError& e) {
    // "SOURCE:LINE: ..." of the keyword form: the XML line instead.
    std::string what = e.what();
    const std::string prefix = source + ":";
    if (what.rfind(prefix, 0) == 0) {
      const std::size_t colon = what.find(':', prefix.size());
      const std::string number = what.substr(prefix.size(), colon - prefix.size());
      if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos) {
        const std::size_t k = static_cast<std::size_t>(std::stoul(number)) - 1;
        if (k < kvn.xmlLine.size())
          what = prefix + std::to_string(kvn.xmlLine[k]) + what.substr(colon);
      }
    }
    throw InputError(what);
  }
}

}  // namespace tuka_tool
