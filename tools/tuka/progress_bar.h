// A progress bar on standard error, for long runs of the tool; drawn only
// when standard error is a terminal, so logs and pipes stay clean.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace tuka_tool {

// A function that redraws "label [#####.....]  45 % (1000/2209)" in place,
// ending the line when done reaches total; an empty function when standard
// error is not a terminal.
std::function<void(std::size_t done, std::size_t total)> TerminalProgressBar(
    const std::string& label);

// The bar's text for `done` of `total`, `width` characters of bar.
std::string ProgressBarText(const std::string& label, std::size_t done, std::size_t total,
                            int width);

}  // namespace tuka_tool
