// The floating-point environment in which every export computes.
#pragma once

#include <cfenv>
#include <cstdint>

namespace tuka {

#if (defined(__x86_64__) || defined(_M_X64)) && (defined(__GNUC__) || defined(__clang__))
#  define DLL_TUKA_X86_64_FLOAT_ENVIRONMENT 1
#endif

// The caller's whole floating-point environment: control settings and
// exception flags.
struct CallerFloatEnvironment {
#ifdef DLL_TUKA_X86_64_FLOAT_ENVIRONMENT
  // The x87 unit (control, status and tag words, last instruction and
  // operand) and the SSE control and status register, both kept in full:
  // the library's arithmetic runs on SSE, but the platform's sine and cosine
  // may run on the x87 unit, under its precision control.
  unsigned char x87[28];
  std::uint32_t mxcsr;
#else
  std::fenv_t environment;
#endif
};

// For the lifetime of the scope: round to nearest, every exception masked
// and no flag raised, and on x86-64 the x87 unit at its full 64-bit
// precision. A host may call with another rounding mode, with traps enabled
// or with 53-bit x87 precision; none of this may change a result, and the
// NaNs that degenerate input produces must not trap. The destructor puts
// back exactly what the caller had, flags included (so the flags that the
// computation raised do not leak out), also while a std::bad_alloc leaves
// the export.
class DefaultFloatEnvironmentScope {
 public:
  DefaultFloatEnvironmentScope();
  ~DefaultFloatEnvironmentScope();
  DefaultFloatEnvironmentScope(const DefaultFloatEnvironmentScope&) = delete;
  DefaultFloatEnvironmentScope& operator=(const DefaultFloatEnvironmentScope&) = delete;

 private:
  CallerFloatEnvironment caller_;
};

}  // namespace tuka
