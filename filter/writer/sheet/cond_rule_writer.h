#pragma once

#include "filter/core/biff12/formula_buffer.h"
#include "filter/core/biff12/record_types.h"
#include "sdk/conditional_formats.h"

namespace xlsb {

class KXlsbRecordWriter;
struct CfRuleFields;
struct SheetTarget;

enum class RuleForm {
  Standard,

  /// The whole rule, in future records.
  Extended,

  /// The future records that add to a standard data bar.
  Extension,
};

/// Writes the records of one conditional-format rule in one form.
class KCondRuleWriter {
 public:
  KCondRuleWriter(const SheetTarget& target, RuleForm form) : target_(target), form_(form) {}

  /// `id` ties a standard rule to its extension, and every rule in future records has one.
  void WriteRule(const KCondFmtRule& rule, const std::optional<GUID>& id) const;

 private:
  using Formulas = std::vector<XlsbFormulaBuffer>;

  bool IsStandard() const { return form_ == RuleForm::Standard; }

  void WriteRuleRecord(const KCondFmtRule& rule) const;
  void WriteRuleRecord14(const KCondFmtRule& rule, const GUID& id) const;
  void WriteCommonFields(const KCondFmtRule& rule, const CfRuleFields& fields,
                         const Formulas& formulas) const;
  u32 AddFormat(const KCondFmtRule& rule) const;
  Formulas Encode(std::initializer_list<TokenSpan> formulas, TokenSpan third = {}) const;

  void WriteColorScale(const KCondFmtColorScale& scale) const;
  void WriteIconSet(const KCondFmtIconSet& icons) const;
  void WriteDataBar(const KCondFmtDataBar& bar) const;
  void WriteDataBar14(const KCondFmtDataBar& bar) const;

  /// Only the thresholds of icons say whether they are strict.
  void WriteValue(const KCondFmtValue& value, std::optional<bool> strict = {}) const;
  void WriteColor(const XlsbColor& color) const;

  /// The extended record gets a blank header.
  KXlsbRecordWriter& BeginRecord(RecordType standard, RecordType extended) const;

  const SheetTarget& target_;
  RuleForm form_;
};

}  // namespace xlsb
