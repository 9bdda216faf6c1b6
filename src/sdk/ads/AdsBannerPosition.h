#pragma once
// Where a banner sits on the screen.
namespace Tarvik {

enum class AdsBannerPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

// "Top", "Bottom", ... as declared.
const char* adsBannerPositionName(AdsBannerPosition position);

} // namespace Tarvik
