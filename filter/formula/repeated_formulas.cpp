/*
 * Keeps recently decoded formulas, so that one that differs only in its cell and area references
 * needs just those read again. Reuse looks for a matching shape; on a miss it records the sheet,
 * the token count and the places of the references. Remember must then get the same bytes with
 * their decoded tokens, before another call of Reuse replaces that record. The formula that Reuse
 * returns belongs to the cache and is overwritten by the next match of its shape.
 */
#include "filter/formula/repeated_formulas.h"

#include <algorithm>
#include <cstring>

#include "filter/formula/ptg.h"
#include "filter/formula/reference_tokens.h"

namespace xlsb {
namespace {

constexpr size_t kCellSize = sizeof(u32) + sizeof(u16);
constexpr size_t kAreaSize = 2 * kCellSize;

/// What a token of a shape is, and how many bytes follow its id.
struct ShapeToken {
  enum Kind : u8 { Other, Cell, Area, Unfit } kind = Unfit;
  u8 size = 0;
};

// A token that is not listed is Unfit, and a single one keeps the whole formula out of the cache.
ShapeToken ShapeTokenOf(u8 id) {
  using enum ShapeToken::Kind;
  if (id > kLastPtgId) return {};
  if (ClassOf(id) != OperandClass::None) {
    switch (PtgOf(id)) {
      case Ptg::Func: return {Other, sizeof(u16)};
      case Ptg::FuncVar: return {Other, sizeof(u8) + sizeof(u16)};
      case Ptg::Ref: return {Cell, kCellSize};
      case Ptg::Area: return {Area, kAreaSize};
      default: return {};
    }
  }
  // The operators, the parentheses and a missing argument.
  if (id >= static_cast<u8>(Ptg::Add) && id <= static_cast<u8>(Ptg::MissArg)) return {Other, 0};
  switch (Ptg{id}) {
    case Ptg::Err:
    case Ptg::Bool: return {Other, sizeof(u8)};
    case Ptg::Int: return {Other, sizeof(u16)};
    case Ptg::Num: return {Other, sizeof(double)};
    default: return {};
  }
}

template <class T>
T At(ByteView rgce, size_t offset) {
  // Copied rather than cast, because fields in a formula can lie at unaligned offsets.
  T value;
  std::memcpy(&value, rgce.data() + offset, sizeof value);
  return value;
}

RefToken ReadReference(ByteView rgce, size_t offset, bool isArea) {
  if (!isArea) {
    return MakeCellRefToken({At<u32>(rgce, offset), At<u16>(rgce, offset + sizeof(u32))});
  }
  // Both rows come before both columns: offsets 0 and 4, then 8 and 10.
  const RgceLoc first{At<u32>(rgce, offset), At<u16>(rgce, offset + 2 * sizeof(u32))};
  const RgceLoc last{At<u32>(rgce, offset + sizeof(u32)),
                     At<u16>(rgce, offset + 2 * sizeof(u32) + sizeof(u16))};
  return MakeAreaRefToken(first, last, RelativeParts::Places);
}

}  // namespace

const DecodedFormula* KRepeatedFormulas::Reuse(ByteView rgce, i32 sheet) {
  waiting_ = false;
  if (rgce.empty() || rgce.size() > kLongestShape) return nullptr;
  // The zeros behind the formula matter, since HasShape compares whole words.
  Words bytes{};
  std::memcpy(bytes.data(), rgce.data(), rgce.size());
  for (auto& shape : WaysOf(ways_, rgce)) {
    if (shape.sheet != sheet || !HasShape(shape, bytes, rgce.size())) continue;
    ReadReferences(rgce, shape);
    return &shape.formula;
  }
  sheet_ = sheet;
  waiting_ = ReadPlaces(rgce);
  return nullptr;
}

void KRepeatedFormulas::Remember(ByteView rgce, const TokenVector& tokens) {
  // Does nothing after a match or an unfit formula, and stores at most once for each miss.
  if (!std::exchange(waiting_, false)) return;
  // Each token of a shape decodes to one, so the tokens of its references are known by their
  // places.
  if (tokens.size() != tokenCount_) return;
  const auto isReference = [&](const Place& place) {
    return std::holds_alternative<RefToken>(tokens[place.token]);
  };
  if (!std::ranges::all_of(places_, isReference)) return;

  Shape shape{.sheet = sheet_, .size = rgce.size(), .places = places_};
  shape.formula.tokens = tokens;
  std::memcpy(shape.bytes.data(), rgce.data(), rgce.size());
  std::array<u8, kLongestShape> references{};
  for (const auto& place : places_) {
    std::fill_n(references.begin() + place.offset, place.isArea ? kAreaSize : kCellSize, 0xFF);
  }
  std::memcpy(shape.references.data(), references.data(), references.size());
  // The reference bytes are cleared in the stored copy, so HasShape has to mask only the new
  // formula.
  for (size_t i = 0; i < kShapeWords; ++i) shape.bytes[i] &= ~shape.references[i];

  auto& ways = WaysOf(ways_, rgce);
  // The newest shape goes to the front and the one stored longest ago drops out; a match does not
  // change the order.
  std::ranges::move_backward(ways.begin(), ways.end() - 1, ways.end());
  ways.front() = std::move(shape);
}

KRepeatedFormulas::Ways& KRepeatedFormulas::WaysOf(std::array<Ways, kWaysCount>& ways,
                                                   ByteView rgce) {
  // `front` needs a formula that is not empty, which Reuse makes sure of before either method gets
  // here.
  return ways[(rgce.size() * 7 + rgce.front()) % kWaysCount];
}

bool KRepeatedFormulas::HasShape(const Shape& shape, const Words& bytes, size_t size) {
  if (shape.size != size) return false;
  // The bytes outside the references are the same, tokens' ids too, so the references lie alike.
  const size_t words = (size + sizeof(u64) - 1) / sizeof(u64);
  u64 differ = 0;
  for (size_t i = 0; i < words; ++i) differ |= (bytes[i] & ~shape.references[i]) ^ shape.bytes[i];
  return differ == 0;
}

void KRepeatedFormulas::ReadReferences(ByteView rgce, Shape& shape) {
  for (const auto& place : shape.places) {
    auto& ref = std::get<RefToken>(shape.formula.tokens[place.token]);
    // Reading the reference again yields no class. The stored one still holds, because the token
    // ids, which carry the class, have been compared.
    const auto operandClass = ref.operandClass;
    ref = ReadReference(rgce, place.offset, place.isArea);
    ref.operandClass = operandClass;
  }
}

bool KRepeatedFormulas::ReadPlaces(ByteView rgce) {
  places_.clear();
  tokenCount_ = 0;
  // For two cell references and an addition, 7 + 7 + 1 bytes, this records the offsets 1 and 8
  // with the tokens 0 and 1, and counts three tokens.
  for (size_t next = 0; next < rgce.size(); ++tokenCount_) {
    const auto token = ShapeTokenOf(rgce[next]);
    const size_t end = next + 1 + token.size;
    // A token that would reach past the end makes the formula unfit too, so ReadReference stays
    // within the bytes.
    if (token.kind == ShapeToken::Unfit || end > rgce.size()) return false;
    if (token.kind != ShapeToken::Other) {
      places_.push_back({static_cast<u16>(next + 1), static_cast<u16>(tokenCount_),
                         token.kind == ShapeToken::Area});
    }
    next = end;
  }
  return true;
}

}  // namespace xlsb
