#pragma once
// Why a camera gives no frame, in the words the program reports it with.

#include <string>

#include "viewing/view_matrix.hpp"

namespace viewframe {

// For a domain other than Usable.
std::string FrameDomainMessage(viewing::FrameDomain domain);

}  // namespace viewframe
