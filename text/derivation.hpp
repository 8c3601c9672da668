#pragma once
// Texts for readers who want more than the result block: the derivation of
// the frame step by step, and the whole view matrix. Every value is written
// in the shortest form that reads back as the library's own float.

#include <string>
#include <string_view>

#include "text/stage.hpp"
#include "viewing/projection.hpp"
#include "viewing/view_matrix.hpp"

namespace viewing::text {

// One line of a derivation: name, the formula in words, the value, in
// columns, ending in a line break.
std::string StepLine(std::string_view name, std::string_view words, const std::string& value);

// One line per step, in the order the library computes the frame: name,
// the formula in words, the value.
std::string DerivationText(const viewing::FrameSteps& steps);

// The same for one point's projection, in the order the library projects
// it; the two quotients, which the library keeps unrounded, shown rounded
// to double.
std::string ProjectionDerivationText(const viewing::ProjectionSteps& steps);

// The projection matrix's entries as the library forms them: for a
// perspective t, 1/t and D (PerspectiveSteps), for a box its sides and
// width, height and D (OrthographicSteps), then each entry that is not 0.
std::string StageDerivationText(const Stage& stage);

// A point's way through the stage: its view point, clip point, the divide
// and the window with its depth.
std::string StagePointDerivationText(const Stage& stage, const StagePoint& point);

// The twelve elements as a 3 x 4 matrix, rows U | m[9], V | m[10], N | m[11],
// columns aligned.
std::string MatrixText(const viewing::ViewMatrix& matrix);

}  // namespace viewing::text
