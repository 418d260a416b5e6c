// Standard output that is checked like any other output file.
#pragma once

#include <string>

namespace tuka_tool {

// Puts a read-only /dev/null on each of the standard descriptors 0, 1 and 2
// that the process was started without (`tuka ... >&-`): the first files the
// tool opens would otherwise take those numbers, and the tables would be
// written into them. Writes to such a stream then fail, and are reported.
void OccupyClosedStandardStreams();

// Writes `text` to standard output and flushes it; throws InputError
// ("standard output: cannot write: reason") when any of it is lost.
void WriteStandardOutput(const std::string& text);

// Flushes standard output; throws InputError ("standard output: cannot
// write: reason") when anything written to it was lost.
void FlushStandardOutput();

}  // namespace tuka_tool
