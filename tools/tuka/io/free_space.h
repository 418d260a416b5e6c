// The room left on the file system that holds a folder, for refusing up
// front an output that cannot fit.
#pragma once

#include <optional>
#include <string>

namespace tuka_tool {

// Bytes an unprivileged user may still write under `dir`; none when the
// system cannot say.
std::optional<double> FreeBytes(const std::string& dir);

}  // namespace tuka_tool
