/*
 * Reads and writes the data that stands after a formula's tokens: the elements of an array
 * constant, and the names of a table reference. The readers advance the caller's cursor as they
 * go, so after a failure it may stand in the middle of a structure. ReadElement and ElementWriter
 * hold the layout of one element and have to agree with each other.
 */
#include "filter/formula/extra_data.h"

#include "filter/core/biff12/error_codes.h"
#include "filter/formula/ptg.h"
#include "sdk/results.h"

namespace xlsb {
namespace {

// A truth value is the shortest element: one type byte and one value byte.
constexpr size_t kSmallestElementSize = 2;

/// What stands before the column count, and before each column's name.
constexpr size_t kColumnListHeadSize = 2;
constexpr size_t kColumnHeadSize = 3;
constexpr u16 kColumnIsName = 2;

std::optional<Scalar> ReadElement(FieldCursor& extra) {
  switch (SerAr{extra.U8()}) {
    case SerAr::Number: return extra.F64();
    case SerAr::String: return extra.Chars(extra.U16());
    case SerAr::Bool: return extra.U8() != 0;
    case SerAr::Error: {
      const auto code = MapBiffErrorToHostError(extra.U8());
      extra.Skip(kSerArErrorPadding);
      return code;
    }
  }
  // A type byte outside the four known ones ends up here.
  return std::nullopt;
}

struct ElementWriter {
  FieldWriter& extra;

  // A blank is written as an empty string, so it reads back as a string.
  void operator()(std::monostate) const { (*this)(WStr()); }

  // Adding zero turns -0 into 0.
  void operator()(double number) const { extra.U8(SerAr::Number).F64(number + 0.0); }
  void operator()(bool value) const { extra.U8(SerAr::Bool).U8(value); }

  void operator()(const WStr& text) const {
    extra.U8(SerAr::String).WriteU16WString(WStrView(text).substr(0, kLongestFormulaString));
  }

  void operator()(ErrorCode code) const {
    extra.U8(SerAr::Error).U8(ErrorToBErr(code)).Zeros(kSerArErrorPadding);
  }
};

}  // namespace

std::optional<MatrixToken> ReadArrayConstant(FieldCursor& extra) {
  const u64 rows = extra.U32();
  const u32 columns = extra.U32();
  const u64 count = rows * columns;
  // The product is taken in 64 bits, so it cannot wrap, and it is bounded before memory is
  // reserved for it. With 27 bytes left, up to 13 elements are accepted; three numbers of 9 bytes
  // would fill them, and the other ten become blanks.
  if (count == 0 || count > extra.Left() / kSmallestElementSize) return std::nullopt;

  MatrixToken matrix{.columns = columns, .elements = {}};
  matrix.elements.reserve(count);
  while (matrix.elements.size() < count) {
    // The elements that a short constant leaves out are blank.
    if (extra.AtEnd()) {
      matrix.elements.resize(count);
      break;
    }
    auto element = ReadElement(extra);
    if (!element || extra.Overran()) return std::nullopt;
    matrix.elements.push_back(std::move(*element));
  }
  return matrix;
}

void WriteArrayConstant(FieldWriter& extra, const MatrixToken& matrix) {
  const size_t count = matrix.elements.size();
  // Six elements in 3 columns make 2 rows; seven would leave a row unfinished.
  if (count == 0 || matrix.columns == 0 || count % matrix.columns != 0) Throw(kFormulaNotSaved);
  extra.U32(count / matrix.columns).U32(matrix.columns);
  for (const auto& element : matrix.elements) std::visit(ElementWriter{extra}, element);
}

std::optional<std::vector<WStr>> ReadTableNames(FieldCursor& extra) {
  const bool hasColumns = extra.U8() != 0;
  extra.Skip(sizeof(u16));  // the row type once more
  std::vector<WStr> names{extra.ReadLPWideString()};
  if (hasColumns) {
    extra.Skip(kColumnListHeadSize);
    const auto count = extra.U8();
    if (count > ptg_list::kMostColumns) return std::nullopt;
    for (u8 i = 0; i < count; ++i) {
      extra.Skip(kColumnHeadSize);
      names.push_back(extra.ReadLPWideString());
    }
  }
  return names;
}

void BuildTableRefData(FieldWriter& extra, const ExternalTableRefToken& table) {
  // The table's own name comes first and the columns after it, so `names` must not be empty.
  const auto columns = std::span(table.names).subspan(1);
  extra.U8(!columns.empty())
      .U16(TableRowTypeToListFlags(table.rows))
      .WriteU16WString(table.names.front());
  if (columns.empty()) return;

  extra.Zeros(kColumnListHeadSize).U8(columns.size());
  for (size_t i = 0; i < columns.size(); ++i) {
    extra.U8(i).U16(kColumnIsName).WriteU16WString(columns[i]);
  }
}

}  // namespace xlsb
