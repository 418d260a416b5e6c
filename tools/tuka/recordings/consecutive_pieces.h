// A pair too long to hold whole, measured a piece at a time: the first
// piece found by the full search, each following piece of the same length
// refined only about what the first found (a small search a few sigmas
// wide), the pieces' differences then combined.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "recordings/difference_measurement.h"
#include "recordings/read_carrier.h"

namespace tuka_tool {

// The pieces' differences combined by inverse-variance weighted means (of
// the tdoa, and of the fdoa: their Dopplers are averaged, not their phases
// joined, so the fdoa's sigma falls as 1/sqrt(pieces) only). Each sigma is
// grown by the pieces' scatter when it fails the chi-square test (the
// sigmas then understate it). The figures not combined (SNRs, surface) stay
// the first piece's. `piece_s` is the pieces' length: piece k starts k
// piece_s after the first (its fdoa instant counts from its own start).
DifferenceMeasurement CombinePieces(const std::vector<DifferenceMeasurement>& pieces,
                                    double piece_s);

struct PiecesResult {
  DifferenceMeasurement combined;
  std::size_t pieces = 1;  // combined, the first included
  // Why only the first piece is stated, or "".
  std::string stopped;
};

// Reads and measures the pieces after the first (`first_piece`, measured
// from the pair read with `read`'s spans shortened to `piece.used_s`), each
// read as ReadCarrierPair reads it, and combines them all. A piece below
// the threshold SNR or with a difference not resolved (the first included)
// stops the combination: the first piece alone is then stated, and
// `stopped` says why.
// `progress`, called with (pieces done, pieces), may be empty.
PiecesResult MeasureConsecutivePieces(
    const std::string& first, const std::string& second, const CarrierPairRequest& read,
    const CarrierPair::Piece& piece, const DifferenceRequest& request,
    const DifferenceMeasurement& first_piece,
    const std::function<void(std::size_t, std::size_t)>& progress = {});

}  // namespace tuka_tool
