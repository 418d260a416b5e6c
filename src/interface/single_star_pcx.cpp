#include "DLL_TUKA.h"
#include "default_float_environment.h"
#include "hand_over_line.h"
#include "line_scan_settings.h"
#include "single_star_doppler_residual.h"
#include "trace_line.h"

extern "C" DLL_TUKA_API void SingleStar_PCX(const SatState* satA, const SatState* satB,
                                            SearchBox* box, double fdoa, double freq,
                                            LinePoint** points, int32_t* count) {
  using namespace tuka;
  const DefaultFloatEnvironmentScope floatEnvironment;
  const SingleStarDopplerResidual residual{*satA, *satB, freq, fdoa};
  HandOverLine(TraceLine(*satA, *satB, FREQUENCY_DIFFERENCE_SCAN, residual, *box), points, count);
}
