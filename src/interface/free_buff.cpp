/*
 * Releases a line's buffer through ReleaseLine, within the default floating-point environment.
 */
#include "DLL_TUKA.h"
#include "default_float_environment.h"
#include "hand_over_line.h"

extern "C" DLL_TUKA_API void freeBuff(LinePoint* buffer) {
  const tuka::DefaultFloatEnvironmentScope floatEnvironment;
  tuka::ReleaseLine(buffer);
}
