// The rules for what may be typed into cells.
#pragma once

#include <array>
#include <memory>

#include "platform/guid.h"
#include "sdk/comparison.h"
#include "sdk/rare_optional.h"
#include "sdk/service.h"
#include "sdk/token.h"

enum class ValidationType : u8 {
  AnyValue = 0,
  WholeNumber = 1,
  Decimal = 2,
  List = 3,
  Date = 4,
  Time = 5,
  TextLength = 6,
  Custom = 7,
};

enum class ValidationErrorStyle : u8 { Stop = 1, Warning = 2, Information = 3 };

/// The texts of a validation's messages, which most validations lack.
struct ValidationTexts {
  WStr promptTitle;
  WStr promptText;
  WStr errorTitle;
  WStr errorText;

  /// Names the further settings that the host has for a list; empty when it has none.
  WStr extensionUuid;

  friend bool operator==(const ValidationTexts&, const ValidationTexts&) = default;
};

struct DataValidationDesc {
  RangeList ranges;
  ValidationType type = ValidationType::AnyValue;
  Comparison comparison = Comparison::Between;

  /// Either may be empty. The second is the upper bound of Between and NotBetween.
  TokenVector formula1;
  TokenVector formula2;
  /// Worked out at every change, as a formula that names a volatile name is marked in files. One
  /// with a volatile function is so anyway.
  bool formula1Volatile = false;
  bool formula2Volatile = false;

  bool allowBlank = false;
  bool showList = true;

  /// The state that the input method takes in the cells; 0 leaves it alone.
  u8 imeMode = 0;

  bool showPrompt = false;
  bool showError = false;
  ValidationErrorStyle errorStyle = ValidationErrorStyle::Stop;

  /// None when every text is empty, so that a sheet of very many validations stays small.
  /// Validations may share them, so they are never changed in place.
  std::shared_ptr<const ValidationTexts> texts{};

  /// What the revisions of a shared book know it by.
  std::optional<GUID> uid{};
  /// The flag word of the file, whose bits that no member holds a save gives back.
  std::optional<u32> flagsAsRead{};
  /// The flags of the extended record's header, whose bits that say nothing of its ranges and
  /// formulas a save gives back.
  std::optional<u32> headerFlagsAsRead{};
  /// The flags of its header's list of ranges, which say how they follow the edits of others; saved
  /// as read.
  std::optional<u32> rangeFlagsAsRead{};
  /// Of the extended record: the words in front of the first formula and the second, where either
  /// is not the one that writers usually give. Saved as read.
  RareOptional<std::array<u32, 2>> formulaFlagsAsRead{};
  /// Which texts the file gave as empty rather than absent, in the order of its record: the
  /// error's title and text, then the prompt's. Saved as read while they stay empty.
  std::array<bool, 4> emptyTextsAsRead{};
  /// Of a list whose one text its file did not mark as the list written out in full: that text. A
  /// save leaves the mark off while the list is still that text.
  RareOptional<WStr> unmarkedListAsRead{};

  const ValidationTexts& Texts() const {
    static const ValidationTexts kNone;
    return texts ? *texts : kNone;
  }
  void SetTexts(const ValidationTexts& given) {
    texts = given == ValidationTexts{} ? nullptr : std::make_shared<const ValidationTexts>(given);
  }
};

/// The box that shows the input message of the selected cell's validation.
struct ValidationPromptBox {
  /// The user closed it.
  bool closed = false;

  /// Where it last stood, in the sheet's own units; 0 and 0 leave it beside the cell.
  u32 left = 0;
  u32 top = 0;

  /// The box's fields as a block of validations of a file spells them.
  struct Stored {
    u16 flags = 0;
    u32 left = 0;
    u32 top = 0;
    u32 reserved = 0;
  };
  /// Of the standard block, whose flags besides `closed` and whose reserved word a save gives
  /// back; and of the block of extended validations, which a save writes as read.
  std::optional<Stored> standardAsRead{};
  std::optional<Stored> extendedAsRead{};
  /// The header of the block of extended validations, which refers to nothing.
  std::optional<u32> headerFlagsAsRead{};
};

class IValidations : public Service<SheetService::Validations> {
 public:
  /// In the order of adding; valid until one is added.
  virtual std::span<const DataValidationDesc> All() const = 0;
  virtual void Add(DataValidationDesc validation) = 0;
  /// Makes room for as many more as a file says it holds, so that a long list is not copied as it
  /// grows.
  virtual void Reserve(size_t count) = 0;

  virtual const ValidationPromptBox& PromptBox() const = 0;
  virtual void SetPromptBox(const ValidationPromptBox& box) = 0;
};
