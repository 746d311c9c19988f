#pragma once

#include "filter/core/biff12/field_cursor.h"
#include "filter/reader/sheet_source.h"
#include "sdk/conditional_formats.h"

namespace xlsb {

class KXlsbFormulaDecoder;

/// Reads the records inside one colour-scale, data-bar or icon-set rule. Values, colours and icons
/// do not say where they belong: they take their places in the order in which they come.
class KCondGraphicsReader {
 public:
  /// The rule must not move while this lives. `standsAlone` is false when the records only extend
  /// a standard rule.
  KCondGraphicsReader(const SheetSource& source, KXlsbFormulaDecoder& decoder, KCondFmtRule& rule,
                      bool standsAlone)
      : source_(source), decoder_(decoder), rule_(rule), standsAlone_(standsAlone) {}

  bool Offer();

 private:
  template <class Kind>
  Kind* RuleAs() const {
    return rule_.As<Kind>();
  }

  void ResetCfvoState(FieldCursor = {});

  void OnBrtBeginIconSet(FieldCursor fields);
  void OnBrtBeginIconSet14(FieldCursor fields);
  void ReadIconSet(FieldCursor fields, bool extended);
  void OnBrtCFIcon(FieldCursor fields);

  void OnBrtBeginDatabar(FieldCursor fields);
  void OnBrtBeginDatabar14(FieldCursor fields);

  void OnBrtCFVO(FieldCursor fields);
  void OnBrtCFVO14(FieldCursor fields);
  void ReadCfvo(size_t place, FieldCursor fields, TokenVector formula,
                std::optional<u32> formulaFlags = std::nullopt);
  TokenVector ReadValueFormula(FieldCursor& fields);
  void AddCfvoToRule(size_t place, KCondFmtValue value, bool greaterOrEqual);

  void OnBrtColor(FieldCursor fields);
  void OnBrtColor14(FieldCursor fields);
  void SetCfRuleColor(size_t place, const XlsbColor& color);

  const SheetSource& source_;
  KXlsbFormulaDecoder& decoder_;
  KCondFmtRule& rule_;
  bool standsAlone_;

  size_t valueCount_ = 0;
  size_t colorOrIconCount_ = 0;

  /// The data bar's colours, in the order of their records.
  std::vector<XlsbColor*> colorQueue_;
};

}  // namespace xlsb
