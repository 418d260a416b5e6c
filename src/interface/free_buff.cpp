#include "DLL_TUKA.h"
#include "hand_over_line.h"

extern "C" DLL_TUKA_API void freeBuff(LinePoint* buffer) { tuka::ReleaseLine(buffer); }
