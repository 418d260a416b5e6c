#include "default_float_environment.h"

namespace tuka {

#ifdef DLL_TUKA_X86_64_FLOAT_ENVIRONMENT

// Done by hand on x86-64: MinGW-w64's fesetenv leaves the SSE register as it
// finds it and its FE_DFL_ENV is whatever the host chose at start-up, so
// <cfenv> cannot give the same guarantee on both platforms. The "memory"
// clobbers keep the compiler from moving loads of the inputs before the
// switch or stores of the outputs after the restore.
namespace {

// Round to nearest, all six exceptions masked, no flag raised, no
// flush-to-zero and no denormals-are-zero.
constexpr std::uint32_t DEFAULT_MXCSR = 0x1F80;

}  // namespace

DefaultFloatEnvironmentScope::DefaultFloatEnvironmentScope() {
  // fnstenv also masks every x87 exception; fninit then sets the control
  // word to 0x37F (64-bit precision, round to nearest, all masked) and
  // clears the status word.
  __asm__ __volatile__("fnstenv %0" : "=m"(caller_.x87) : : "memory");
  __asm__ __volatile__("stmxcsr %0" : "=m"(caller_.mxcsr) : : "memory");
  __asm__ __volatile__("fninit" : : : "memory");
  __asm__ __volatile__("ldmxcsr %0" : : "m"(DEFAULT_MXCSR) : "memory");
}

DefaultFloatEnvironmentScope::~DefaultFloatEnvironmentScope() {
  __asm__ __volatile__("fldenv %0" : : "m"(caller_.x87) : "memory");
  __asm__ __volatile__("ldmxcsr %0" : : "m"(caller_.mxcsr) : "memory");
}

#else

DefaultFloatEnvironmentScope::DefaultFloatEnvironmentScope() {
  std::fegetenv(&caller_.environment);
  std::fesetenv(FE_DFL_ENV);
}

DefaultFloatEnvironmentScope::~DefaultFloatEnvironmentScope() {
  std::fesetenv(&caller_.environment);
}

#endif

}  // namespace tuka
