/*
 * Translates a shape's script between VML's numbers and the host's values, with one table for
 * languages and one for locations, each used in both directions.
 */
#include "filter/vml/script.h"

#include "platform/mapping.h"

namespace xlsb {
namespace {

using drawing::ShapeScript;

// ToVmlScript expects a row for each value it is given, so a new language needs one here before it
// can be saved.
constexpr auto kLanguages = MakeMapping<i32, ShapeScript::Language>({
    {1, ShapeScript::Language::JavaScript},
    {2, ShapeScript::Language::VisualBasic},
    {3, ShapeScript::Language::Asp},
    {4, ShapeScript::Language::Other},
});

constexpr auto kLocations = MakeMapping<i32, ShapeScript::Location>({
    {1, ShapeScript::Location::Head},
    {2, ShapeScript::Location::Body},
});

}  // namespace

std::optional<ShapeScript> ReadShapeScript(const vml::KVmlScript& source) {
  const ShapeScript script{source.text, source.extended, kLanguages.Forward(source.language),
                           kLocations.Forward(source.location)};
  // One stated item is enough: language 2 without any text still makes a script.
  const bool stated =
      !script.text.empty() || !script.extendedText.empty() || script.language || script.location;
  return stated ? std::optional(script) : std::nullopt;
}

vml::KVmlScript ToVmlScript(const ShapeScript& script) {
  return {script.text, script.extendedText,
          script.language ? kLanguages.Backward(*script.language).value() : 0,
          script.location ? kLocations.Backward(*script.location).value() : 0};
}

}  // namespace xlsb
