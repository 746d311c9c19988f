// The flag word and the texts of BrtDVal and BrtDVal14.
#pragma once

#include <utility>

#include "filter/core/biff12/flag_members.h"
#include "platform/mapping.h"
#include "sdk/validations.h"

namespace xlsb::dval {

inline constexpr FlagMember<DataValidationDesc> kFlags[] = {
    {Flag{8}, &DataValidationDesc::allowBlank},
    {Flag{9}, &DataValidationDesc::showList, kInverted},
    {Flag{18}, &DataValidationDesc::showPrompt},
    {Flag{19}, &DataValidationDesc::showError},
};
inline constexpr BitField kType{0, 4};
inline constexpr BitField kErrorStyle{4, 3};
inline constexpr Flag kInlineList{7};
inline constexpr BitField kImeMode{10, 8};
inline constexpr BitField kOperator{20, 4};

// Which formulas the header of the future record holds.
inline constexpr Flag kHasFormula1{24};
inline constexpr Flag kHasFormula2{25};

/// What a save writes anew; the bits above stay as the file had them. The standard record leaves
/// the two bits of the formulas to the file.
inline constexpr u32 kOwnedFlags = BitField{0, 24}.Mask();
inline constexpr u32 kOwnedFlags14 = kOwnedFlags | kHasFormula1.Mask() | kHasFormula2.Mask();

inline constexpr u8 kLastImeMode = 10;

/// BrtBeginDVals: the flags of the prompt box, its place, a reserved word and the count.
inline constexpr size_t kBeginDValsSize = 18;
/// Room made ahead for the validations that a file announces; beyond it, the list grows as it
/// fills, so that a count that lies cannot ask for much.
inline constexpr size_t kMostValidationsReserved = size_t{1} << 20;
inline constexpr Flag kPromptBoxClosed{0};

inline constexpr auto kErrorStyles = MakeMapping<u32, ValidationErrorStyle>({
    {0, ValidationErrorStyle::Stop},
    {1, ValidationErrorStyle::Warning},
    {2, ValidationErrorStyle::Information},
});

inline constexpr auto kOperators = MakeMapping<u32, Comparison>({
    {0, Comparison::Between},
    {1, Comparison::NotBetween},
    {2, Comparison::Equal},
    {3, Comparison::NotEqual},
    {4, Comparison::Greater},
    {5, Comparison::Less},
    {6, Comparison::GreaterOrEqual},
    {7, Comparison::LessOrEqual},
});

/// Each formula with its volatile mark.
inline constexpr std::pair<TokenVector DataValidationDesc::*, bool DataValidationDesc::*>
    kFormulas[] = {
        {&DataValidationDesc::formula1, &DataValidationDesc::formula1Volatile},
        {&DataValidationDesc::formula2, &DataValidationDesc::formula2Volatile},
};

inline constexpr WStr ValidationTexts::*kTexts[] = {
    &ValidationTexts::errorTitle, &ValidationTexts::errorText, &ValidationTexts::promptTitle,
    &ValidationTexts::promptText};
static_assert(std::size(kTexts) ==
              std::tuple_size_v<decltype(DataValidationDesc::emptyTextsAsRead)>);

}  // namespace xlsb::dval
