// How the layout of a shape's text is told in VML and in the host.
#pragma once

#include "platform/mapping.h"
#include "sdk/text_frame.h"
#include "sdk/vml_shape.h"

namespace xlsb {

/// The margins of a text box that states none, in EMU.
inline constexpr drawing::TextInsets kVmlInsets{91440, 45720, 91440, 45720};

inline constexpr auto kHAligns = MakeMapping<vml::HAlign, drawing::TextAlignment>({
    {vml::HAlign::Left, drawing::TextAlignment::Left},
    {vml::HAlign::Center, drawing::TextAlignment::Center},
    {vml::HAlign::Right, drawing::TextAlignment::Right},
    {vml::HAlign::Justify, drawing::TextAlignment::Justify},
    {vml::HAlign::Distributed, drawing::TextAlignment::Distributed},
});

inline constexpr auto kVAligns = MakeMapping<vml::VAlign, drawing::TextAnchoringType>({
    {vml::VAlign::Top, drawing::TextAnchoringType::Top},
    {vml::VAlign::Center, drawing::TextAnchoringType::Center},
    {vml::VAlign::Bottom, drawing::TextAnchoringType::Bottom},
    {vml::VAlign::Justify, drawing::TextAnchoringType::Justify},
    {vml::VAlign::Distributed, drawing::TextAnchoringType::Distributed},
});

inline constexpr auto kTextDirections = MakeMapping<vml::TextDir, drawing::TextDirection>({
    {vml::TextDir::Context, drawing::TextDirection::Context},
    {vml::TextDir::LeftToRight, drawing::TextDirection::LeftToRight},
    {vml::TextDir::RightToLeft, drawing::TextDirection::RightToLeft},
});

inline constexpr auto kRunUnderlines = MakeMapping<vml::RunUnderline, Underline>({
    {vml::RunUnderline::Single, Underline::Single},
    {vml::RunUnderline::Double, Underline::Double},
});

struct TextPlace {
  vml::HAlign horizontal = vml::HAlign::Left;
  vml::VAlign vertical = vml::VAlign::Top;

  friend bool operator==(const TextPlace&, const TextPlace&) = default;
};

/// The alignments, along and across the lines, that a text anchor of a box stands for.
TextPlace PlaceOfTextAnchor(u8 anchor, drawing::TextOrientation orientation);

/// The nearest anchor that the box can have.
u8 TextAnchorOf(TextPlace place, drawing::TextOrientation orientation);

}  // namespace xlsb
