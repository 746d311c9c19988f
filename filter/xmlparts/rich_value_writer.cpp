/*
 * Gathers the errors that need rich values and writes them as a part of structures and a part of
 * values. AddErrorValue and AddDataTypeError reduce an error to a structure type with named
 * fields, which AddValue interns. WriteParts lists both tables in index order, and that makes the
 * places handed out earlier agree with the parts.
 */
#include "filter/xmlparts/rich_value_writer.h"

#include "filter/drawing/xml_element.h"
#include "filter/xmlparts/field_values.h"
#include "filter/xmlparts/xml_part.h"
#include "sdk/package_parts.h"
#include "sdk/strings.h"

namespace xlsb {
namespace {

using namespace rich_value;

// What is neither text nor Boolean is declared an Integer, even a double, so whole numbers must be
// passed as i64.
RichValueKeyType KeyTypeOf(const RichValueVariant& value) {
  if (std::holds_alternative<WStr>(value)) return RichValueKeyType::Text;
  return std::holds_alternative<bool>(value) ? RichValueKeyType::Boolean
                                             : RichValueKeyType::Integer;
}

}  // namespace

WStr KRichValueErrorTable::FieldOf(const ErrorValue& error) const {
  // What the suite writes for a field error of its own making.
  return error.field != kNoFieldName ? strings_.String(error.field).text : WStr(u"0");
}

std::optional<u32> KRichValueErrorTable::AddErrorValue(const ErrorValue& error,
                                                       const CellRange& spill) {
  // Rests on the order of ErrorCode: the codes up to NotAvailable get no rich value.
  if (error.code <= ErrorCode::NotAvailable) return std::nullopt;
  const auto type = ErrorTypeOf(error.code);
  const i64 cause = error.subCode;
  // Comes before the switch, so a propagated error is saved without its cause or field; read back,
  // its cause is 0.
  if (error.propagated) return AddValue(kError, {{kErrorType, type}, {kPropagated, true}});
  switch (error.code) {
    case ErrorCode::Field: return AddValue(kError, {{kErrorType, type}, {kField, FieldOf(error)}});
    case ErrorCode::Calc: return AddValue(kError, {{kErrorType, type}, {kSubType, cause}});
    case ErrorCode::Spill:
      // An array over rows 5 to 7 gets a row offset of 2, and a single cell gets 0 for both
      // offsets.
      return AddValue(kError, {{kColumnOffset, i64{spill.lastColumn} - spill.firstColumn},
                               {kErrorType, type},
                               {kRowOffset, i64{spill.lastRow} - spill.firstRow},
                               {kSubType, cause}});
    default: break;
  }
  // These errors have numbers of their own, such as 4 for Blocked. A code that the table lacks
  // gets no rich value.
  const auto suiteType = kSuiteErrorTypes.Backward(error.code);
  if (!suiteType) return std::nullopt;
  return AddValue(kSuiteError, {{kErrorType, *suiteType}});
}

u32 KRichValueErrorTable::AddDataTypeError(u32 entity) {
  return AddValue(kError, {{kErrorType, ErrorTypeOf(ErrorCode::Value)}, {kEntity, i64{entity}}});
}

u32 KRichValueErrorTable::AddValue(
    WStrView type, std::initializer_list<std::pair<WStrView, RichValueVariant>> fields) {
  RichValueStructure structure{WStr(type)};
  RichValue value;
  for (const auto& [name, field] : fields) {
    structure.keys.push_back({WStr(name), KeyTypeOf(field)});
    value.values.push_back(field);
  }
  // The structure goes first, since its index is part of what makes two values equal. Two Calc
  // errors with causes 1 and 2 share one structure but take two values.
  value.structure = structures_.Add(structure);
  return values_.Add(value) + 1;
}

void KRichValueErrorTable::WriteParts(WorkbookPart& workbook) const {
  if (ValueCount() == 0) return;
  WriteRichValueStructures(workbook);
  WriteRichValueData(workbook);
}

void KRichValueErrorTable::WriteRichValueStructures(WorkbookPart& workbook) const {
  WriteXmlPart(workbook.AddRichValueStructurePart(), u"rvStructures", [&](KXmlWriter& out) {
    out.DeclareNamespace({}, kUri);
    out.WriteAttrInt(u"count", structures_.Size());
    for (u32 i = 0; i < structures_.Size(); ++i) {
      WriteElement(out, u"s", {{u"t", structures_[i].type}}, [&] {
        for (const auto& key : structures_[i].keys) {
          // The letter can be dereferenced unchecked because KeyTypeOf never returns None, the
          // type without a letter.
          WriteElement(out, u"k", {{u"n", key.name}, {u"t", *kKeyTypeLetters.Backward(key.type)}});
        }
      });
    }
  });
}

void KRichValueErrorTable::WriteRichValueData(WorkbookPart& workbook) const {
  WriteXmlPart(workbook.AddRichValuePart(), u"rvData", [&](KXmlWriter& out) {
    out.DeclareNamespace({}, kUri);
    out.WriteAttrInt(u"count", values_.Size());
    for (u32 i = 0; i < values_.Size(); ++i) {
      out.WriteElement(u"rv", [&] {
        // This index counts from 0, unlike the place that AddValue returns.
        out.WriteAttrInt(u"s", values_[i].structure);
        for (const auto& value : values_[i].values) WriteFieldValue(out, value);
      });
    }
  });
}

}  // namespace xlsb
