#pragma once
// The level's camera framing (LevelManager::ZoomType). Its numbers run opposite to Step::ZoomType, so
// the two are only ever converted by meaning, through the functions below.
#include "content/EnumNames.h"
#include "content/Step.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace mk {

enum class ZoomType : int32_t { zoomIn = 0, zoomOut = 1 };

template <> struct EnumInfo<ZoomType> {
    static constexpr std::string_view typeName = "LevelManager.ZoomType";
    static constexpr std::string_view noun = "LevelManager.ZoomType";
    static constexpr std::array<EnumEntry<ZoomType>, 2> entries{
        {{ZoomType::zoomIn, "zoomIn"}, {ZoomType::zoomOut, "zoomOut"}}};
};

// Step ZoomIn -> zoomIn, ZoomOut -> zoomOut.
ZoomType levelZoomFor(Step::ZoomType stepZoom);
Step::ZoomType stepZoomFor(ZoomType levelZoom);

} // namespace mk
