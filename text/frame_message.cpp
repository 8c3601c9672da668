/*
 * Maps a FrameDomain to fixed wording, with one switch for each subject: the bare name, the
 * camera, an observer that was given, and the default observer. WorldDomainMessage chooses between
 * the last two. The switches have no default label, so a compiler can warn about an enumerator
 * left out, and the return after each one still covers every remaining value.
 */
#include "text/frame_message.hpp"

namespace viewing::text {

const char* FrameDomainName(viewing::FrameDomain domain) {
    switch (domain) {
    case viewing::FrameDomain::Usable:
        return "Usable";
    case viewing::FrameDomain::SamePoint:
        return "SamePoint";
    case viewing::FrameDomain::Vertical:
        return "Vertical";
    case viewing::FrameDomain::OutOfRange:
        break;
    }
    // The result points to a string literal, so it stays valid for the whole run and must not be
    // freed.
    return "OutOfRange";
}

std::string FrameDomainMessage(viewing::FrameDomain domain) {
    switch (domain) {
    case viewing::FrameDomain::SamePoint:
        return "Look At equals Look From: there is no viewing direction";
    case viewing::FrameDomain::Vertical:
        return "Look At is straight above or below Look From: there is no up direction";
    case viewing::FrameDomain::OutOfRange:
    // Usable shares the out-of-range wording only to complete the switch, so callers must test for
    // a failed domain before they ask for a message.
    case viewing::FrameDomain::Usable:
        break;
    }
    return "Look At is too far from Look From, or the camera too far out, for float arithmetic";
}

std::string ObserverDomainMessage(viewing::FrameDomain domain) {
    switch (domain) {
    case viewing::FrameDomain::SamePoint:
        return "the observer stands at the midpoint of Look From and Look At, where it looks: there is no "
               "viewing direction";
    case viewing::FrameDomain::Vertical:
        return "the observer is straight above or below the midpoint of Look From and Look At, where it looks: "
               "there is no up direction";
    case viewing::FrameDomain::OutOfRange:
    case viewing::FrameDomain::Usable:
        break;
    }
    return "the observer is too far from the midpoint of Look From and Look At, where it looks, or too far out, "
           "for float arithmetic";
}

std::string WorldPictureDomainMessage(viewing::FrameDomain domain) {
    switch (domain) {
    // Far from the origin neighbouring floats lie far apart, so a small step back can round away:
    // at 16777216, adding 0.5 gives 16777216 again, and the observer would stand on the point it
    // looks at.
    case viewing::FrameDomain::SamePoint:
        return "the world picture cannot be drawn: the camera is too small beside its distance from the origin for "
               "an observer to stand back from it in float arithmetic";
    case viewing::FrameDomain::Vertical:
        return "the world picture cannot be drawn: its observer would stand straight above or below the midpoint "
               "of Look From and Look At, with no up direction";
    case viewing::FrameDomain::OutOfRange:
    case viewing::FrameDomain::Usable:
        break;
    }
    return "the world picture cannot be drawn: an observer far enough back to show the camera whole would be too "
           "far out for float arithmetic";
}

std::string WorldDomainMessage(viewing::FrameDomain domain, bool observer_given) {
    // The flag changes only the wording; the same domain value is explained either way.
    return observer_given ? ObserverDomainMessage(domain) : WorldPictureDomainMessage(domain);
}

}  // namespace viewing::text
