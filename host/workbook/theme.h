#pragma once

#include <array>
#include <map>

#include <pugixml.hpp>

#include "sdk/package.h"
#include "sdk/theme.h"

namespace host {

/// Retains the theme's XML and images, and interprets its colour scheme only.
class Theme final : public ITheme {
 public:
  Theme();

  void ReadTheme(OpenXmlPart& part) override;
  void WriteTheme(IXmlWriter& writer, OpenXmlPart& part) const override;

  /// 0xFFRRGGBB by the index that a cell's colour has; black when the scheme lacks it.
  u32 SchemeColor(u32 index) const;

 private:
  static constexpr size_t kSchemeColorCount = 12;

  struct Image {
    PartType type;
    Bytes content;

    /// The relationships that lead to it.
    std::vector<WStr> ids;
  };

  struct Link {
    WStr id;
    WStr type;
    WStr target;
  };

  void SetXml(pugi::xml_document xml);

  /// Returns the new id of each relationship by its old one.
  std::map<WStr, WStr> AddRelationships(OpenXmlPart& part) const;

  pugi::xml_document xml_;
  std::array<u32, kSchemeColorCount> schemeColors_{};
  std::vector<Image> images_;
  std::vector<Link> links_;
};

}  // namespace host
