// A report page printed to PDF by headless Chromium, when one is installed.
#pragma once

#include <string>

namespace tuka_tool {

// The Chromium to print with: $TUKA_CHROMIUM when set, else the first of
// chromium, chromium-browser, google-chrome on PATH; empty when none.
std::string FindChromium();

// The PDF of the self-contained page `html`, printed by `chromium` from a
// private folder under $TMPDIR (removed afterwards) with a profile of its
// own, as A4 without the browser's header and footer. Throws InputError
// naming `pdf_path` when Chromium fails or writes no PDF.
std::string PrintPdf(const std::string& chromium, const std::string& html,
                     const std::string& pdf_path);

}  // namespace tuka_tool
