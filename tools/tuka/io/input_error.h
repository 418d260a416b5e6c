// The one kind of failure that the tool reports to its user: something wrong
// with an input or output file. The message is a complete line, naming the
// file and, where there is one, the field.
#pragma once

#include <stdexcept>
#include <string>

namespace tuka_tool {

struct InputError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace tuka_tool
