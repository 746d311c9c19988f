// Formats that depend on what cells hold.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

#include "platform/guid.h"
#include "sdk/comparison.h"
#include "sdk/format.h"
#include "sdk/icons.h"
#include "sdk/rare_optional.h"
#include "sdk/service.h"
#include "sdk/token.h"

enum class CondValueType : u8 {
  None = 0,
  Number = 1,
  Minimum = 2,
  Maximum = 3,
  Percent = 4,
  Formula = 5,
  Percentile = 6,
  AutomaticMinimum = 7,
  AutomaticMaximum = 8,
};

/// A point on the scale of a range's values.
struct KCondFmtValue {
  CondValueType type = CondValueType::None;

  /// A plain number is one token.
  TokenVector formula{};

  /// Of a value of a file's future records: the word in front of its formula, where it is not the
  /// one that writers usually give. Saved as read.
  std::optional<u32> formulaFlagsAsRead{};
};

struct KCondFmtColorPoint {
  KCondFmtValue value;
  XlsbColor color{};
};

struct KCondFmtColorScale {
  KCondFmtColorPoint minimum{{CondValueType::Minimum}};
  std::optional<KCondFmtColorPoint> middle;
  KCondFmtColorPoint maximum{{CondValueType::Maximum}};
};

enum class BarDirection : u8 { ByContext = 0, LeftToRight = 1, RightToLeft = 2 };
enum class BarAxis : u8 { Automatic = 0, None = 1, Middle = 2 };

/// The defaults are the look of a bar from before borders and axes were known.
struct KCondFmtDataBar {
  KCondFmtValue minimum{CondValueType::Minimum};
  KCondFmtValue maximum{CondValueType::Maximum};

  /// In percent of the cell's width.
  u8 minimumLength = 10;
  u8 maximumLength = 90;

  bool hideValue = false;
  bool gradient = true;
  BarDirection direction = BarDirection::ByContext;
  BarAxis axis = BarAxis::None;

  /// Of the extended record of a bar from a file; its other bits are saved as they were.
  std::optional<u32> flagsAsRead{};

  XlsbColor fillColor;
  XlsbColor axisColor;
  std::optional<XlsbColor> borderColor;

  /// None when negative bars look like the others.
  std::optional<XlsbColor> negativeFillColor;
  std::optional<XlsbColor> negativeBorderColor;
};

struct KCondFmtIconThreshold {
  KCondFmtValue value;

  /// The value itself does not reach the threshold.
  bool strict = false;

  /// Shown when the set has custom icons.
  Icon icon{};
};

struct KCondFmtIconSet {
  /// With one threshold for each icon, in equal steps.
  explicit KCondFmtIconSet(IconSet icons = IconSet::ThreeTrafficLights) : set(icons) {
    const u32 count = IconCount(set);
    for (u32 i = 0; i < count; ++i) {
      const auto percent = static_cast<i32>((100 * i + count / 2) / count);
      thresholds.push_back({{CondValueType::Percent, {IntegerToken{percent}}}, false, {set, i}});
    }
  }

  IconSet set;
  bool hideValue = false;
  bool reversed = false;
  bool customIcons = false;

  /// Of a set from a file; its other bits are saved as they were.
  std::optional<u32> flagsAsRead{};

  /// From the lowest up.
  std::vector<KCondFmtIconThreshold> thresholds;
};

struct CellValueCondition {
  Comparison comparison = Comparison::None;
  TokenVector formula1{};

  /// Counts only when there are two bounds.
  TokenVector formula2{};

  bool HasTwoBounds() const { return ::HasTwoBounds(comparison); }
};

enum class TextTest : u8 { Contains = 1, DoesNotContain = 2, BeginsWith = 3, EndsWith = 4 };

/// In this and the next two, the formula is the same test spelt out, which is what gets calculated.
struct TextCondition {
  TextTest test = TextTest::Contains;
  TokenVector formula;

  /// A plain text is one token; none where a file's rule gave neither a text nor a formula.
  TokenVector operand;
};

enum class TimePeriod : u8 {
  Today = 1,
  Yesterday = 2,
  LastSevenDays = 3,
  ThisWeek = 4,
  LastWeek = 5,
  LastMonth = 6,
  Tomorrow = 7,
  NextWeek = 8,
  NextMonth = 9,
  ThisMonth = 10,
};

struct TimePeriodCondition {
  TimePeriod period = TimePeriod::Today;
  TokenVector formula;
};

enum class ContentTest : u8 { Blanks = 1, NoBlanks = 2, Errors = 3, NoErrors = 4 };

struct ContentCondition {
  ContentTest test = ContentTest::Blanks;
  TokenVector formula;
};

struct RankCondition {
  u32 rank = 0;
  bool bottom = false;
  bool percent = false;
};

enum class AverageTest : u8 { Above = 0, Below = 1, AboveOrEqual = 2, BelowOrEqual = 3 };

struct AverageCondition {
  static constexpr u32 kMostDeviations = 3;

  AverageTest test = AverageTest::Above;

  /// Of Above and Below: by how many standard deviations.
  u32 deviations = 0;
};

struct UniquenessCondition {
  bool duplicates = false;
};

struct ExpressionCondition {
  TokenVector formula;
};

struct KCondFmtRule {
  /// How a kind is held: the scale and the bar, several times the size of the others, apart.
  template <class Of>
  using HeldAs = std::conditional_t<
      std::is_same_v<Of, KCondFmtColorScale> || std::is_same_v<Of, KCondFmtDataBar>, Boxed<Of>, Of>;

  /// The first three draw by themselves; the others decide whether the format applies.
  using Kind =
      std::variant<HeldAs<KCondFmtColorScale>, HeldAs<KCondFmtDataBar>, KCondFmtIconSet,
                   CellValueCondition, TextCondition, TimePeriodCondition, ContentCondition,
                   RankCondition, AverageCondition, UniquenessCondition, ExpressionCondition>;

  Kind kind;

  /// The kind, when it is an `Of`; null otherwise.
  template <class Of>
  Of* As() {
    return Unbox(std::get_if<HeldAs<Of>>(&kind));
  }
  template <class Of>
  const Of* As() const {
    return Unbox(std::get_if<HeldAs<Of>>(&kind));
  }
  template <class Of>
  bool Is() const {
    return std::holds_alternative<HeldAs<Of>>(kind);
  }

  /// Calls `visit` with the kind, whichever it is.
  template <class Visit>
  decltype(auto) VisitKind(const Visit& visit) const {
    return std::visit([&](const auto& held) -> decltype(auto) { return visit(*Unbox(&held)); },
                      kind);
  }

  /// Among all rules of the sheet; the lowest goes first.
  u32 priority = 1;
  bool stopIfTrue = false;
  /// None for a rule that formats nothing. Rules of the same format may share it, so it is never
  /// changed in place.
  std::shared_ptr<const Dxf> format{};

  /// Of a rule that its file kept, wholly or in part, from older readers. It is saved that way
  /// again.
  std::optional<GUID> id{};

  /// Of a rule from a file: the ready-made rule that the user started from, as the file numbers
  /// it, and the sizes that the file's writer gave the two formulas, which other readers go by.
  /// Saved as they were; a rule made here gets those of its kind.
  std::optional<u32> preset{};
  std::array<u32, 3> formulaSizes{};

  /// A third formula, which no kind of rule reads; saved after the other two as read.
  TokenVector thirdFormula{};

  /// Of a rule of a file's future records: the words in front of its formulas, where they are not
  /// those that writers usually give. Saved as read.
  RareOptional<std::array<u32, 3>> formulaFlagsAsRead{};

  /// The words that a file's writer may fill where a rule holds nothing of its own: the two of
  /// either record and the one of the extended record only. Saved as read.
  std::array<u32, 2> reservedAsRead{};
  u32 extendedReservedAsRead = 0;
  /// The flags of the extended record's header, whose bits that say nothing of its formulas a save
  /// gives back.
  u32 headerFlagsAsRead = 0;
  /// The word after the id in the extended record, which is 0 where the id stands for nothing.
  /// Saved as read, with the id that the file gave.
  u32 idWordAsRead = 1;
  /// The parameter of the record of a kind of rule that has none, as the file's writer filled it.
  /// Saved as read.
  u32 unusedParameterAsRead = 0;

  /// Of a rule from a file; the bits that no setting of its kind stands for are saved as they were.
  std::optional<u32> flagsAsRead{};

 private:
  template <class Of>
  static Of* Unbox(Of* held) {
    return held;
  }
  template <class Of>
  static Of* Unbox(Boxed<Of>* held) {
    return held ? &**held : nullptr;
  }
  template <class Of>
  static const Of* Unbox(const Boxed<Of>* held) {
    return held ? &**held : nullptr;
  }
};

struct ConditionalFormat {
  RangeList ranges;
  std::vector<KCondFmtRule> rules{};

  /// It formats the cells of a pivot table, whose own format it mirrors.
  bool ofPivotTable = false;
  /// The word of a file's block, which may spell true other than as 1; saved as read while it
  /// means what `ofPivotTable` holds.
  std::optional<u32> ofPivotTableAsRead{};
  /// Of a group in a file's future records: the flags of its block's header, whose bits that say
  /// nothing of its ranges a save gives back; those of its list of ranges there, which say how they
  /// follow the edits of others, and the block's own word for a pivot table. Saved as read.
  std::optional<u32> headerFlagsAsRead{};
  std::optional<u32> rangeFlagsAsRead{};
  std::optional<u32> extendedOfPivotTableAsRead{};
};

class IConditionalFormats : public Service<SheetService::ConditionalFormats> {
 public:
  /// A sheet may hold hundreds of thousands of formats, so the host holds their formulas packed,
  /// and each is made whole again when it is asked for.
  virtual size_t Count() const = 0;

  /// A copy of the format, formulas and all, in the order of adding. Throws E_INVALIDARG for an
  /// index that is no format's.
  virtual ConditionalFormat At(size_t index) const = 0;

  /// One without ranges or without rules is dropped.
  virtual void Add(ConditionalFormat format) = 0;

  /// Puts `format` in the place of the one at `index`, which throws as At does. One without ranges
  /// or without rules removes it, and those after it move up.
  virtual void Replace(size_t index, ConditionalFormat format) = 0;
};
