/*
 * Turns the XML of rich values into a table that is asked by place. Read gathers the structures
 * first, since a value makes sense only through the keys of the structure it points at; ReadValue
 * then pairs those keys with the value's texts by position and fills an Entry. What cannot be used
 * becomes an empty slot, so the places of the later ones do not shift. MakeErrorToken, FindEntity
 * and SpillRange all look up through Find, which treats a dropped value like a place past the end.
 */
#include "filter/xmlparts/rich_value_reader.h"

#include <algorithm>
#include <limits>
#include <set>

#include "filter/core/import_context.h"
#include "filter/xmlparts/data_types_reader.h"
#include "filter/xmlparts/field_values.h"
#include "filter/xmlparts/xml_part.h"
#include "platform/text.h"
#include "sdk/package_parts.h"
#include "sdk/strings.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

using namespace rich_value;

using Structures = std::vector<std::optional<RichValueStructure>>;

/// What the keys of an error must be, if it has them.
constexpr auto kErrorKeyTypes = MakeMapping<WStrView, RichValueKeyType>({
    {kErrorType, RichValueKeyType::Integer},
    {kSubType, RichValueKeyType::Integer},
    {kColumnOffset, RichValueKeyType::Integer},
    {kRowOffset, RichValueKeyType::Integer},
    {kEntity, RichValueKeyType::Integer},
    {kPropagated, RichValueKeyType::Boolean},
    {kField, RichValueKeyType::Text},
});

// An unknown letter gives None, which makes Validate turn down the whole structure and not just
// the key.
RichValueKeyType RichValueKeyTypeFromText(WStrView text) {
  return kKeyTypeLetters.Forward(text).value_or(RichValueKeyType::None);
}

/// Whether the structure is an error's, and its values can be read.
bool Validate(const RichValueStructure& structure) {
  if (structure.type != kError && structure.type != kSuiteError) return false;
  std::set<WStrView> names;
  for (const auto& key : structure.keys) {
    // A name that occurs twice would let the later value overwrite the earlier one in Entry, so it
    // voids the structure.
    if (key.type == RichValueKeyType::None || !names.insert(key.name).second) return false;
    // In a kError structure each key that kErrorKeyTypes lists must have the type given there; in
    // a kSuiteError one this holds for errorType alone. A key that is not listed passes, as its
    // type is then compared with itself.
    const bool isChecked = structure.type == kError || key.name == kErrorType;
    if (isChecked && kErrorKeyTypes.Forward(key.name).value_or(key.type) != key.type) return false;
  }
  return names.contains(kErrorType);
}

std::optional<RichValueStructure> ReadStructure(XmlElement element) {
  RichValueStructure structure{.type = element.TextAttr("t")};
  for (const auto key : element.Children({kUri, "k"})) {
    const auto name = key.Attr("n");
    if (!name) return std::nullopt;
    // A key without a t attribute counts as a Number. An errorType declared that way fails in
    // Validate, which wants an Integer.
    structure.keys.push_back({*name, RichValueKeyTypeFromText(key.Attr("t").value_or(u"d"))});
  }
  return Validate(structure) ? std::optional(std::move(structure)) : std::nullopt;
}

class KRvStructurePartHandler final : public KChildCollector {
 public:
  explicit KRvStructurePartHandler(Structures& structures)
      : KChildCollector({kUri, "s"}), structures_(structures) {}

  bool SetAttributes(XmlElement root) override {
    ReserveAnnounced(structures_, root);
    return true;
  }

 private:
  void AddElementAttr(XmlElement element) override {
    // The empty result is pushed too, because the s attribute of a value counts the rejected
    // structures as well.
    structures_.push_back(ReadStructure(element));
  }

  Structures& structures_;
};

// Empty text counts as 0 for both kinds of number, whereas text that ParseDouble cannot read gives
// nothing, and ReadValue then drops the whole value. A Boolean cannot fail: a word that IsTrueWord
// does not know is false.
std::optional<RichValueVariant> ReadValueText(RichValueKeyType type, const WStr& text) {
  switch (type) {
    case RichValueKeyType::Number: return text.empty() ? 0.0 : ParseDouble(text);
    case RichValueKeyType::Integer:
      return text.empty() ? i64{0} : ParseRoundedInteger(text, Rounding::HalfUp);
    case RichValueKeyType::Boolean: return IsTrueWord(text);
    case RichValueKeyType::Text: return text;
    case RichValueKeyType::None: break;
  }
  return std::nullopt;
}

/// Causes that no version has yet are kept, for the version that comes to know them.
u8 CauseOf(i64 subType) {
  // The cause has to fit in one byte. 255 is kept, but 257 becomes 0, where the bare cast would
  // make it 1, a different cause.
  return subType >= 0 && subType <= std::numeric_limits<u8>::max() ? static_cast<u8>(subType) : 0;
}

}  // namespace

class KRichValueTable::KRichValuePartHandler final : public KChildCollector {
 public:
  KRichValuePartHandler(const Structures& structures, IStrings& strings, KRichValueTable& table)
      : KChildCollector({kUri, "rv"}), structures_(structures), strings_(strings), table_(table) {}

  bool SetAttributes(XmlElement root) override {
    ReserveAnnounced(table_.values_, root);
    return true;
  }

 private:
  void AddElementAttr(XmlElement element) override { table_.values_.push_back(ReadValue(element)); }

  std::optional<Entry> ReadValue(XmlElement element) const {
    // The default of -1 lets a missing index fail the range test below, which must come before the
    // list is indexed.
    const auto place = element.IntAttr("s").value_or(-1);
    if (place < 0 || place >= std::ssize(structures_) || !structures_[place]) return std::nullopt;
    const auto& [type, keys] = *structures_[place];
    const auto texts = element.Children({kUri, "v"});
    // The texts carry no names, so position alone ties them to their keys. With a different count
    // that tie would be guesswork.
    if (texts.size() != keys.size()) return std::nullopt;

    // Kept because the two types of structure number their errors differently: errorType 4 is
    // Blocked in a kSuiteError structure, but stands for the ErrorCode of value 5 in a kError one.
    Entry entry{.isSuiteError = type == kSuiteError};
    for (size_t i = 0; i < keys.size(); ++i) {
      const auto value = ReadValueText(keys[i].type, texts[i].Text());
      if (!value) return std::nullopt;
      Set(entry, keys[i].name, *value);
    }
    return entry;
  }

  // A value is taken only where both key and type fit. An Integer under an unknown key is ignored,
  // and so is a Number under subType, which Validate lets through in a kSuiteError structure; the
  // member then keeps its default.
  void Set(Entry& entry, WStrView key, const RichValueVariant& value) const {
    static constexpr auto kIntegers = MakeMapping<WStrView, i64 Entry::*>({
        {kErrorType, &Entry::errorType},
        {kSubType, &Entry::subType},
        {kColumnOffset, &Entry::columnOffset},
        {kRowOffset, &Entry::rowOffset},
        {kEntity, &Entry::entity},
    });
    const auto member = kIntegers.Forward(key);
    // The right-hand star unwraps the optional from Forward, and the member pointer inside it is
    // then applied to the entry.
    if (const auto* number = std::get_if<i64>(&value); number && member) entry.** member = *number;
    if (key == kPropagated) entry.propagated = value == RichValueVariant(true);
    if (const auto* text = std::get_if<WStr>(&value); text && key == kField) {
      entry.field = strings_.Identify({*text});
    }
  }

  const Structures& structures_;
  IStrings& strings_;
  KRichValueTable& table_;
};

void KRichValueTable::Read(const WorkbookPart& workbook, KXlsbImportContext& context) {
  entities_ = ReadDataTypes(workbook, context);
  // Needed only while the values are read, as an Entry refers to nothing in its structure. If the
  // structure part is absent this stays empty, and each value becomes an empty slot.
  Structures structures;
  if (auto* part = workbook.FindPart(PartKind::RichValueStructure)) {
    KRvStructurePartHandler handler(structures);
    ReadUnlessDamaged([&] { part->Read(handler, context.GetProgressCallback()); });
  }
  if (auto* part = workbook.FindPart(PartKind::RichValue)) {
    KRichValuePartHandler handler(structures, context.Book().Get<IStrings>(), *this);
    ReadUnlessDamaged([&] { part->Read(handler, context.GetProgressCallback()); });
  }
}

// The pointer leads into values_, so it must not be kept across a call that adds values.
const KRichValueTable::Entry* KRichValueTable::Find(u32 place) const {
  return place < values_.size() && values_[place] ? &*values_[place] : nullptr;
}

std::optional<ErrorValue> KRichValueTable::MakeErrorToken(u32 place) const {
  const auto* entry = Find(place);
  if (!entry) return std::nullopt;
  if (entry->isSuiteError) {
    const auto code = kSuiteErrorTypes.Forward(entry->errorType);
    return code ? std::optional(ErrorValue{*code}) : std::nullopt;
  }
  // Only these three carry more than their code. The Value error that the writer makes for an
  // entity ends in the default branch, and its entity is found through FindEntity instead.
  switch (entry->errorType) {
    case ErrorTypeOf(ErrorCode::Spill):
      return {{ErrorCode::Spill, CauseOf(entry->subType), entry->propagated}};
    case ErrorTypeOf(ErrorCode::Calc):
      return {{ErrorCode::Calc, CauseOf(entry->subType), entry->propagated}};
    case ErrorTypeOf(ErrorCode::Field):
      return {{ErrorCode::Field, 0, entry->propagated, entry->field}};
    default: return std::nullopt;
  }
}

std::optional<DataTypeValue> KRichValueTable::FindEntity(u32 place) const {
  const auto* entry = Find(place);
  // Entities count from 1, and 0, the default in Entry, means that there is none. With three
  // entities, 3 reads entities_[2] and 4 is refused.
  if (!entry || entry->entity < 1 || entry->entity > std::ssize(entities_)) return std::nullopt;
  const auto entity = entities_[entry->entity - 1];
  return entity ? std::optional(DataTypeValue{*entity}) : std::nullopt;
}

CellRange KRichValueTable::SpillRange(u32 place, CellRange array) const {
  // The offsets are distances from the first cell to the last, so an array of one cell in row 4
  // with a row offset of 2 ends in row 6. The clamp keeps a negative offset from shrinking the
  // range and bounds the number before it is narrowed to i32. Without an entry the array comes
  // back unchanged.
  if (const auto* entry = Find(place)) {
    array.lastRow += static_cast<i32>(std::clamp<i64>(entry->rowOffset, 0, kRowCount));
    array.lastColumn += static_cast<i32>(std::clamp<i64>(entry->columnOffset, 0, kColumnCount));
  }
  return array;
}

}  // namespace xlsb
