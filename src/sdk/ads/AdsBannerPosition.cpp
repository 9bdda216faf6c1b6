/*
 * Maps a banner position to its enumerator's name as a string literal, which the caller must not
 * free.
 */
#include "sdk/ads/AdsBannerPosition.h"

namespace Tarvik {

const char* adsBannerPositionName(AdsBannerPosition p) {
    switch (p) {
    case AdsBannerPosition::Top:
        return "Top";
    case AdsBannerPosition::Bottom:
        return "Bottom";
    case AdsBannerPosition::TopLeft:
        return "TopLeft";
    case AdsBannerPosition::TopRight:
        return "TopRight";
    case AdsBannerPosition::BottomLeft:
        return "BottomLeft";
    case AdsBannerPosition::BottomRight:
        return "BottomRight";
    case AdsBannerPosition::Center:
        return "Center";
    }
    // Reached only by a number cast to the enum without a matching enumerator, such as 7.
    return "?";
}

} // namespace Tarvik
