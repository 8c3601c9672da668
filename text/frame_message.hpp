#pragma once
// Why a camera gives no frame, in the words the program reports it with.

#include <string>

#include "viewing/view_matrix.hpp"

namespace viewing::text {

// For a domain other than Usable.
std::string FrameDomainMessage(viewing::FrameDomain domain);

// Why the world picture's observer has no frame, for a domain other than
// Usable: it looks at the midpoint of Look From and Look At.
std::string ObserverDomainMessage(viewing::FrameDomain domain);

}  // namespace viewing::text
