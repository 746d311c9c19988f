#pragma once

#include <array>
#include <vector>

#include "filter/formula/decoder.h"

namespace xlsb {

/// Most formulas of a sheet repeat another but for the cells that they refer to: `=A2*B2` down a
/// column, after `=A1*B1`. A formula made of nothing but references to its own sheet, constants,
/// operators and calls is remembered with the tokens that it was decoded to; one of the same
/// shape takes those tokens, with its own references in place of theirs, instead of a pass of its
/// own. A shape is every byte of a formula but the rows and columns of its references.
class KRepeatedFormulas {
 public:
  /// The tokens of `rgce` when it has the shape of a formula that was remembered on `sheet`, until
  /// the next call. Otherwise, one that may be remembered waits for its tokens.
  const DecodedFormula* Reuse(ByteView rgce, i32 sheet);

  /// The tokens of the formula that `Reuse` last turned down.
  void Remember(ByteView rgce, const TokenVector& tokens);

 private:
  /// Longer formulas are rare, and are compared word by word when short.
  static constexpr size_t kLongestShape = 64;
  static constexpr size_t kShapeWords = kLongestShape / sizeof(u64);
  using Words = std::array<u64, kShapeWords>;

  /// Where the rows and columns of a reference lie in the formula, and which token it is.
  struct Place {
    u16 offset = 0;
    u16 token = 0;
    bool isArea = false;
  };

  struct Shape {
    i32 sheet = kNoSheet;
    size_t size = 0;
    /// The formula's bytes, with zeros for those of its references, which `references` marks.
    Words bytes{};
    Words references{};
    std::vector<Place> places;
    /// Its tokens hold the references of the formula that was given last.
    DecodedFormula formula;
  };

  /// Shapes of one length and first token, the one remembered last first.
  using Ways = std::array<Shape, 4>;
  static constexpr size_t kWaysCount = 16;

  static Ways& WaysOf(std::array<Ways, kWaysCount>& ways, ByteView rgce);
  static bool HasShape(const Shape& shape, const Words& bytes, size_t size);
  static void ReadReferences(ByteView rgce, Shape& shape);

  /// Reads where the references of `rgce` lie; false for a formula of other tokens.
  bool ReadPlaces(ByteView rgce);

  std::array<Ways, kWaysCount> ways_;
  /// Of the formula that waits for its tokens.
  i32 sheet_ = kNoSheet;
  std::vector<Place> places_;
  size_t tokenCount_ = 0;
  bool waiting_ = false;
};

}  // namespace xlsb
