/*
 * Both conversions test for zooming in and map every other value to zooming out, so neither can
 * fail.
 */
#include "content/ZoomType.h"

namespace mk {

ZoomType levelZoomFor(Step::ZoomType stepZoom) {
    return stepZoom == Step::ZoomType::ZoomIn ? ZoomType::zoomIn : ZoomType::zoomOut;
}

Step::ZoomType stepZoomFor(ZoomType levelZoom) {
    return levelZoom == ZoomType::zoomIn ? Step::ZoomType::ZoomIn : Step::ZoomType::ZoomOut;
}

} // namespace mk
