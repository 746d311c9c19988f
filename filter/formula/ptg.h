// The tokens of a parsed formula, as the decoder reads and the encoder writes them.
#pragma once

#include "platform/bits.h"
#include "platform/mapping.h"
#include "sdk/token.h"

namespace xlsb {

/// Ids past this one are no tokens.
inline constexpr u8 kLastPtgId = 0x7D;

/// The ids from PtgArray on have an operand class, and are given here with the reference class.
enum class Ptg : u8 {
  Exp = 0x01,
  Add = 0x03,
  Union = 0x10,
  Percent = 0x14,
  Paren = 0x15,
  MissArg = 0x16,
  Str = 0x17,
  Extended = 0x18,
  Attr = 0x19,
  Err = 0x1C,
  Bool = 0x1D,
  Int = 0x1E,
  Num = 0x1F,

  Array = 0x20,
  Func = 0x21,
  FuncVar = 0x22,
  Name = 0x23,
  Ref = 0x24,
  Area = 0x25,
  MemArea = 0x26,
  MemErr = 0x27,
  MemNoMem = 0x28,
  MemFunc = 0x29,
  RefErr = 0x2A,
  AreaErr = 0x2B,
  RefN = 0x2C,
  AreaN = 0x2D,
  MemAreaN = 0x2E,
  MemNoMemN = 0x2F,
  NameX = 0x39,
  Ref3d = 0x3A,
  Area3d = 0x3B,
  RefErr3d = 0x3C,
  AreaErr3d = 0x3D,
};

/// The tokens that keep the result of the subexpression that follows them, and whether its
/// references are offsets.
inline constexpr auto kCachedResultPtgs =
    MakeMapping<std::pair<CachedResultToken::Kind, bool>, Ptg>({
        {{CachedResultToken::Kind::Areas, false}, Ptg::MemArea},
        {{CachedResultToken::Kind::Error, false}, Ptg::MemErr},
        {{CachedResultToken::Kind::TooLarge, false}, Ptg::MemNoMem},
        {{CachedResultToken::Kind::Areas, true}, Ptg::MemAreaN},
        {{CachedResultToken::Kind::TooLarge, true}, Ptg::MemNoMemN},
        {{CachedResultToken::Kind::WorkedOut, false}, Ptg::MemFunc},
    });

/// The forms that a reference can take.
struct RefPtgs {
  Ptg local;
  Ptg offsets;
  Ptg deleted;
  Ptg withSheets;
  Ptg deletedWithSheets;
};

inline constexpr RefPtgs kCellPtgs{Ptg::Ref, Ptg::RefN, Ptg::RefErr, Ptg::Ref3d, Ptg::RefErr3d};
inline constexpr RefPtgs kAreaPtgs{Ptg::Area, Ptg::AreaN, Ptg::AreaErr, Ptg::Area3d,
                                   Ptg::AreaErr3d};

inline constexpr BitField kPtgClass{5, 2};

constexpr OperandClass ClassOf(u8 id) { return kPtgClass.In<OperandClass>(id); }

/// The id of a classed token. Without a class it has the reference class.
constexpr u8 WithClass(Ptg ptg, OperandClass operandClass) {
  if (operandClass == OperandClass::None) return static_cast<u8>(ptg);
  return static_cast<u8>((static_cast<u8>(ptg) & ~kPtgClass.Mask()) | kPtgClass.With(operandClass));
}

constexpr Ptg PtgOf(u8 id) {
  const Ptg ptg{id};
  return ClassOf(id) == OperandClass::None ? ptg : Ptg{WithClass(ptg, OperandClass::Reference)};
}

inline constexpr auto kOperatorPtgs = MakeMapping<u8, Operator>({
    {0x03, Operator::Add},
    {0x04, Operator::Subtract},
    {0x05, Operator::Multiply},
    {0x06, Operator::Divide},
    {0x07, Operator::Power},
    {0x08, Operator::Concat},
    {0x09, Operator::Less},
    {0x0A, Operator::LessOrEqual},
    {0x0B, Operator::Equal},
    {0x0C, Operator::GreaterOrEqual},
    {0x0D, Operator::Greater},
    {0x0E, Operator::NotEqual},
    {0x0F, Operator::Intersect},
    {0x10, Operator::Union},
    {0x11, Operator::Range},
    {0x12, Operator::Plus},
    {0x13, Operator::Minus},
    {0x14, Operator::Percent},
});

/// The operators that a file stores as calls.
inline constexpr auto kOperatorFunctions = MakeMapping<FunctionId, Operator>({
    {FunctionId::Single, Operator::Single},
    {FunctionId::AnchorArray, Operator::Spill},
    {FunctionId::TrimLeading, Operator::TrimLeading},
    {FunctionId::TrimTrailing, Operator::TrimTrailing},
    {FunctionId::TrimBoth, Operator::TrimBoth},
});

/// LET and LAMBDA count the name that stands for them among their arguments.
constexpr bool KeepsNameOperand(FunctionId id) {
  return id == FunctionId::Let || id == FunctionId::Lambda;
}

/// Of PtgBool, as the file had it while it holds the same truth.
constexpr u8 BoolByte(const BoolToken& token) {
  if (token.byteAsRead && (*token.byteAsRead != 0) == token.value) return *token.byteAsRead;
  return token.value ? 1 : 0;
}

constexpr BoolToken BoolOfByte(u8 byte) { return {.value = byte != 0, .byteAsRead = byte}; }

/// The byte after Ptg::Extended.
enum class Eptg : u8 { List = 0x19, SxName = 0x1D };

/// The byte after Ptg::Attr.
enum class PtgAttr : u8 {
  None = 0x00,
  Semi = 0x01,
  If = 0x02,
  Choose = 0x04,
  Goto = 0x08,
  Sum = 0x10,
  Space = 0x40,
  /// A space in a formula that is also marked volatile.
  SpaceSemi = 0x41,
  IfError = 0x80,
};

/// The data word of PtgAttrSpace.
namespace attr_space {

inline constexpr BitField kKind{0, 8};
inline constexpr BitField kCount{8, 8};

}  // namespace attr_space

/// The bytes after the id, of tokens whose fields are unused.
inline constexpr size_t kPtgArrayDataSize = 14;
inline constexpr size_t kPtgMemDataSize = 6;
inline constexpr size_t kRgceLocSize = 6;
inline constexpr size_t kRgceAreaSize = 12;

/// The column word of a reference.
namespace col_rel {

inline constexpr BitField kColumn{0, 14};
inline constexpr Flag kColumnRelative{14};
inline constexpr Flag kRowRelative{15};

}  // namespace col_rel

/// The function word of PtgFuncVar.
namespace func_var {

inline constexpr BitField kNumber{0, 15};
inline constexpr Flag kCommand{15};

}  // namespace func_var

/// The flags of PtgList.
namespace ptg_list {

/// How many columns are named: none, one, or the two ends of a span.
inline constexpr BitField kColumns{0, 2};
inline constexpr BitField kRowType{2, 5};
inline constexpr BitField kType{10, 2};
inline constexpr Flag kInvalid{12};
inline constexpr Flag kOtherBook{13};

inline constexpr u32 kMostColumns = 2;
inline constexpr u32 kNoTableId = 0xFFFFFFFF;

inline constexpr auto kRowTypes = MakeMapping<u32, TableRows>({
    {0x00, TableRows::Unnamed},
    {0x01, TableRows::All},
    {0x02, TableRows::Headers},
    {0x04, TableRows::Data},
    {0x06, TableRows::HeadersAndData},
    {0x08, TableRows::Totals},
    {0x0C, TableRows::DataAndTotals},
    {0x10, TableRows::ThisRow},
});

inline constexpr auto kTypes = MakeMapping<u32, OperandClass>({
    {0, OperandClass::Reference},
    {1, OperandClass::Value},
    {2, OperandClass::Array},
    {1, OperandClass::None},
});

}  // namespace ptg_list

constexpr u32 TableRowTypeToListFlags(TableRows rows) {
  return ptg_list::kRowTypes.Backward(rows).value_or(0);
}

/// The type of an array constant's element.
enum class SerAr : u8 { Number = 0x00, String = 0x01, Bool = 0x02, Error = 0x04 };

inline constexpr size_t kSerArErrorPadding = 3;

}  // namespace xlsb
