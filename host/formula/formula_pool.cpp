#include "host/formula/formula_pool.h"

#include <array>
#include <cstring>
#include <limits>

#include "sdk/results.h"

// A formula is a run of tags, each followed by its token's bytes, and ends with kEnd. A tag is the
// token's place in the variant or one of the short forms.
namespace host {
namespace {

enum Tag : u8 { kLocalCell = std::variant_size_v<Token>, kString, kBulky, kEnd };

/// Most references are to one cell of the formula's own sheet.
struct LocalCell {
  i32 row;
  u16 column;
  OperandClass operandClass;
  bool rowAbsolute : 1;
  bool columnAbsolute : 1;

  static LocalCell Of(const RefToken& ref) {
    return {ref.range.firstRow, static_cast<u16>(ref.range.firstColumn), ref.operandClass,
            ref.firstAbsolute.row, ref.firstAbsolute.column};
  }

  RefToken Expanded() const {
    const AbsoluteParts absolute{rowAbsolute, columnAbsolute};
    return {CellRange::Of({row, column}), absolute, absolute, operandClass};
  }
};

template <class T>
void Put(Bytes& out, u8 tag, const T& value) {
  std::array<u8, 1 + sizeof value> bytes{tag};
  std::memcpy(&bytes[1], &value, sizeof value);
  out.insert(out.end(), bytes.begin(), bytes.end());
}

template <class T>
T Take(const u8*& next) {
  T value;
  std::memcpy(&value, next, sizeof value);
  next += sizeof value;
  return value;
}

WStr TakeText(const u8*& next) {
  WStr text(Take<u32>(next), u'\0');
  const size_t size = AsBytes(text).size();
  std::memcpy(text.data(), next, size);
  next += size;
  return text;
}

template <class T>
void UnpackPlain([[maybe_unused]] const u8*& next, [[maybe_unused]] TokenVector& tokens) {
  if constexpr (std::is_trivially_copyable_v<T>) tokens.emplace_back(Take<T>(next));
}

template <class... T>
constexpr auto UnpackersOf(std::type_identity<std::variant<T...>>) {
  return std::array{&UnpackPlain<T>...};
}

constexpr auto kUnpackers = UnpackersOf(std::type_identity<Token>());

}  // namespace

FormulaPool::Id FormulaPool::Add(TokenSpan tokens) {
  const size_t start = packed_.size();
  if (start > std::numeric_limits<Id>::max()) Throw(kLimitExceeded);
  for (const auto& token : tokens) Pack(token);
  packed_.push_back(kEnd);
  return static_cast<Id>(start);
}

void FormulaPool::Pack(const Token& token) {
  if (const auto* ref = std::get_if<RefToken>(&token)) {
    const auto cell = LocalCell::Of(*ref);
    if (cell.Expanded() == *ref) return Put(packed_, kLocalCell, cell);
  }
  const auto packOne = [&]<class T>(const T& value) {
    if constexpr (std::is_trivially_copyable_v<T>) {
      Put(packed_, static_cast<u8>(token.index()), value);
    } else if constexpr (std::is_same_v<T, StringToken>) {
      Put(packed_, kString, static_cast<u32>(value.text.size()));
      const auto bytes = AsBytes(value.text);
      packed_.insert(packed_.end(), bytes.begin(), bytes.end());
    } else {
      Put(packed_, kBulky, static_cast<u32>(bulky_.size()));
      bulky_.push_back(token);
    }
  };
  std::visit(packOne, token);
}

void FormulaPool::Read(Id id, TokenVector& tokens) const {
  tokens.clear();
  for (const u8* next = &packed_.at(id);;) {
    switch (const auto tag = Take<u8>(next)) {
      case kLocalCell: tokens.emplace_back(Take<LocalCell>(next).Expanded()); break;
      case kString: tokens.emplace_back(StringToken{TakeText(next)}); break;
      case kBulky: tokens.push_back(bulky_[Take<u32>(next)]); break;
      case kEnd: return;
      default: kUnpackers[tag](next, tokens);
    }
  }
}

}  // namespace host
