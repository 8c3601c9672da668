#pragma once
// Why a camera gives no frame, in the words the program reports it with, and
// the name of each class of camera, as Python and the stored cases write it.

#include <string>

#include "viewing/view_matrix.hpp"

namespace viewing::text {

// "Usable", "SamePoint", "Vertical" or "OutOfRange": the enumerator's own name.
const char* FrameDomainName(viewing::FrameDomain domain);

// For a domain other than Usable.
std::string FrameDomainMessage(viewing::FrameDomain domain);

// Why the world picture's observer has no frame, for a domain other than
// Usable: it looks at the midpoint of Look From and Look At.
std::string ObserverDomainMessage(viewing::FrameDomain domain);

// Why the world picture cannot be drawn where its default observer, the one
// placed to show the camera whole, has no frame (domain other than Usable):
// the picture's limit, not one of an observer the user gave.
std::string WorldPictureDomainMessage(viewing::FrameDomain domain);

// The one of the two above that a world picture without a frame for its
// observer gets: the observer's where the user placed it, else the picture's.
std::string WorldDomainMessage(viewing::FrameDomain domain, bool observer_given);

}  // namespace viewing::text
