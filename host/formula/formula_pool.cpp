#include "host/formula/formula_pool.h"

#include <array>
#include <cstring>

#include "platform/bits.h"
#include "sdk/results.h"

// A formula is a run of tags, each followed by its token's bytes, and ends with kEnd. A tag is the
// token's place in the variant or one of the short forms.
namespace host {
namespace {

enum Tag : u8 { kLocalCell = std::variant_size_v<Token>, kShortRef, kString, kBulky, kEnd };

/// The parts of an id.
constexpr BitField kOffset{0, 20};
constexpr BitField kChunk{20, 12};

/// Room for the formula that begins just before a chunk is full.
constexpr size_t kChunkCapacity = kOffset.Mask() + 0x1000;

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

/// Nearly all others are to at most one sheet of the formula's own book.
struct ShortRef {
  i32 firstRow;
  i32 lastRow;
  u16 firstColumn;
  u16 lastColumn;
  i16 sheet;
  OperandClass operandClass;
  bool firstRowAbsolute : 1;
  bool firstColumnAbsolute : 1;
  bool lastRowAbsolute : 1;
  bool lastColumnAbsolute : 1;
  bool isArea : 1;
  bool wholeColumns : 1;
  bool hasSheet : 1;

  static ShortRef Of(const RefToken& ref) {
    return {ref.range.firstRow,
            ref.range.lastRow,
            static_cast<u16>(ref.range.firstColumn),
            static_cast<u16>(ref.range.lastColumn),
            static_cast<i16>(ref.sheets ? ref.sheets->first : 0),
            ref.operandClass,
            ref.firstAbsolute.row,
            ref.firstAbsolute.column,
            ref.lastAbsolute.row,
            ref.lastAbsolute.column,
            ref.isArea,
            ref.wholeColumns,
            ref.sheets.has_value()};
  }

  RefToken Expanded() const {
    RefToken ref{{firstRow, lastRow, firstColumn, lastColumn},
                 {firstRowAbsolute, firstColumnAbsolute},
                 {lastRowAbsolute, lastColumnAbsolute},
                 operandClass,
                 isArea,
                 wholeColumns};
    if (hasSheet) ref.sheets = {sheet, sheet};
    return ref;
  }
};

template <class Out, class T>
void Put(Out& out, u8 tag, const T& value) {
  std::array<u8, 1 + sizeof value> bytes{tag};
  std::memcpy(&bytes[1], &value, sizeof value);
  out.Append(bytes);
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
  if (chunks_.empty() || chunks_.back().size() > kOffset.Mask()) {
    if (chunks_.size() > kChunk.In(kChunk.Mask())) Throw(kLimitExceeded);
    // Most sheets never fill their first chunk.
    chunks_.emplace_back().reserve(chunks_.size() > 1 ? kChunkCapacity : 0);
  }
  auto& chunk = chunks_.back();
  const Id id = kChunk.With(chunks_.size() - 1) | kOffset.With(chunk.size());
  Gathered gathered(gathered_);
  for (const auto& token : tokens) Pack(token, gathered);
  gathered.Append(std::array{u8{kEnd}});
  const auto bytes = gathered.Written();
  chunk.insert(chunk.end(), bytes.begin(), bytes.end());
  return id;
}

void FormulaPool::Pack(const Token& token, Gathered& out) {
  if (const auto* ref = std::get_if<RefToken>(&token)) {
    if (const auto cell = LocalCell::Of(*ref); cell.Expanded() == *ref) {
      return Put(out, kLocalCell, cell);
    }
    if (const auto near = ShortRef::Of(*ref); near.Expanded() == *ref) {
      return Put(out, kShortRef, near);
    }
  }
  const auto packOne = [&]<class T>(const T& value) {
    if constexpr (std::is_trivially_copyable_v<T>) {
      Put(out, static_cast<u8>(token.index()), value);
    } else if constexpr (std::is_same_v<T, StringToken>) {
      if (value.textAsRead) {
        Put(out, kBulky, static_cast<u32>(bulky_.size()));
        return bulky_.push_back(token);
      }
      Put(out, kString, static_cast<u32>(value.text.size()));
      out.Append(AsBytes(value.text));
    } else {
      Put(out, kBulky, static_cast<u32>(bulky_.size()));
      bulky_.push_back(token);
    }
  };
  std::visit(packOne, token);
}

void FormulaPool::Read(Id id, TokenVector& tokens) const {
  tokens.clear();
  for (const u8* next = &chunks_.at(kChunk.In(id)).at(kOffset.In(id));;) {
    switch (const auto tag = Take<u8>(next)) {
      case kLocalCell: tokens.emplace_back(Take<LocalCell>(next).Expanded()); break;
      case kShortRef: tokens.emplace_back(Take<ShortRef>(next).Expanded()); break;
      case kString: tokens.emplace_back(StringToken{TakeText(next)}); break;
      case kBulky: tokens.push_back(bulky_[Take<u32>(next)]); break;
      case kEnd: return;
      default: kUnpackers[tag](next, tokens);
    }
  }
}

}  // namespace host
