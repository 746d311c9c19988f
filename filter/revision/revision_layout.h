// The sizes, flags and codes of the records of a change history.
#pragma once

#include "filter/core/biff12/flag_members.h"
#include "sdk/revisions.h"

namespace xlsb {

/// What the prefix of a record says about its kind of change.
enum class RevisionType : u16 {
  // These are stored values, so none may be renumbered. The gaps, such as 6 and 7, can still
  // arrive from a file.
  InsertRows = 0,
  InsertColumns = 1,
  DeleteRows = 2,
  DeleteColumns = 3,
  Move = 4,
  InsertSheet = 5,
  CellChange = 8,
  RenameSheet = 9,
  DefinedName = 10,
  Format = 11,
  AutoFormat = 12,
  Note = 13,
  Header = 32,
  Conflict = 37,
  AddView = 43,
  DeleteView = 44,
};

namespace rr_prefix {
// Two u32 and three u16: 4 + 4 + 2 + 2 + 2 = 14 bytes.
inline constexpr size_t kSize = 14;
inline constexpr FlagMember<RevisionPrefix> kFlags[] = {{Flag{0}, &RevisionPrefix::reviewed},
                                                        {Flag{1}, &RevisionPrefix::undoAction}};
// Bits 0 and 1, thus 0x3. Writing takes these from the members and the other bits from the flags
// as read, so a flag added to kFlags becomes owned at once.
inline constexpr u32 kOwned = MaskOf(kFlags);
}  // namespace rr_prefix

namespace rr_info {
inline constexpr size_t kSize = 46;
// Bits 0, 2 and 3. Bit 1 is left to kDiskRevisions, and both together give 0x0F.
inline constexpr u16 kAlwaysSet = 0x0D;
inline constexpr Flag kDiskRevisions{1};
inline constexpr u32 kOwnedFlags = kDiskRevisions.Mask();
inline constexpr FlagMember<HeadersInfo> kOptions[] = {{Flag{0}, &HeadersInfo::discardsHistory},
                                                       {Flag{1}, &HeadersInfo::isProtected}};
inline constexpr u32 kOwnedOptions = MaskOf(kOptions);
}  // namespace rr_info

namespace rr_header {
inline constexpr size_t kSize = 48;
/// What a header has in the first word of its prefix, where a change has 0.
inline constexpr u32 kMark = 0xFFFFFFFF;
}  // namespace rr_header

namespace rr_user {
// A u32 id, a GUID and a date: 4 + 16 + 8 = 28 bytes. The name that follows varies in length and
// is not counted.
inline constexpr size_t kSize = 28;
}

namespace rr_undo {
inline constexpr size_t kSize = 34;
inline constexpr FlagMember<UndoInfo> kFlags[] = {{Flag{0}, &UndoInfo::inName},
                                                  {Flag{1}, &UndoInfo::onOtherSheet}};
inline constexpr u32 kOwned = MaskOf(kFlags);
}  // namespace rr_undo

namespace rr_insert_delete {
inline constexpr size_t kSize = 31;
}

namespace rr_move {
inline constexpr size_t kSize = 48;
}

namespace rr_cell {
inline constexpr size_t kSize = 30;
/// The column and the format, with which the record of a value begins.
inline constexpr size_t kCellHeaderSize = 8;
/// Of a text that a phonetic text follows.
inline constexpr u8 kHasPhonetic = 2;

// The kind is stored in three bits, so 6 and 7 can be read though they name no kind.
enum class ValueKind { Blank = 0, Rk = 1, Real = 2, Text = 3, BoolOrError = 4, Formula = 5 };

/// The bits that describe the cell before or after the change.
struct StateBits {
  BitField valueKind;
  Flag formatTracked;
  Flag defaultFormat;
  Flag showsPhonetic;
};

// A bit field is given by its first bit and its width. A text (3) before the change gives 3 << 3 =
// 0x18 and an Rk (1) after it gives 0x01, together 0x19. The bits of the two states must not
// overlap.
inline constexpr StateBits kBefore{{3, 3}, {8}, {9}, {25}};
inline constexpr StateBits kAfter{{0, 3}, {12}, {13}, {24}};
inline constexpr BitField kDisplayFormat{16, 8};
inline constexpr Flag kHasOldValue{27};
inline constexpr FlagMember<CellChange> kFlags[] = {{Flag{6}, &CellChange::quotePrefix},
                                                    {Flag{10}, &CellChange::resetsFormat},
                                                    {Flag{11}, &CellChange::resetsToStyle}};

// Gathers the four parts of one state: 0x02000338 for kBefore and 0x01003007 for kAfter.
constexpr u32 StateMask(const StateBits& bits) {
  return bits.valueKind.Mask() | bits.formatTracked.Mask() | bits.defaultFormat.Mask() |
         bits.showsPhonetic.Mask();
}

// Comes to 0x0BFF3F7F, which leaves bits 7, 14, 15, 26 and 28 to 31 unowned. A new bit outside
// kFlags and the two states must be joined in here, or it counts as unowned.
inline constexpr u32 kOwned = MaskOf(kFlags) | StateMask(kBefore) | StateMask(kAfter) |
                              kDisplayFormat.Mask() | kHasOldValue.Mask();
}  // namespace rr_cell

namespace rr_format {
inline constexpr size_t kSize = 27;
// Not tied to a member through kFlags, so it has to be added to kOwned by hand.
inline constexpr Flag kNoFormat{1};
inline constexpr FlagMember<FormatChange> kFlags[] = {{Flag{0}, &FormatChange::resetsFormat},
                                                      {Flag{2}, &FormatChange::resetsToStyle}};
inline constexpr u32 kOwned = MaskOf(kFlags) | kNoFormat.Mask();
}  // namespace rr_format

namespace rr_view {
inline constexpr size_t kSize = 30;
}

namespace rr_insert_sheet {
inline constexpr size_t kSize = 16;
}

namespace rr_name {
inline constexpr size_t kSize = 37;
inline constexpr Flag kOfCustomView{0};
inline constexpr u32 kOwnedOptions = kOfCustomView.Mask();

// Of the flags of each state.
inline constexpr BitField kFunctionGroup{2, 6};
inline constexpr BitField kShortcutKey{8, 8};
inline constexpr FlagMember<NameState> kFlags[] = {
    {Flag{0}, &NameState::macro}, {Flag{1}, &NameState::function}, {Flag{16}, &NameState::hidden}};

// Pairs the bit that says a text is present with the member that holds the text, so that one loop
// can handle them all.
struct Text {
  Flag present;
  WStr NameState::*member;
};

inline constexpr Text kTexts[] = {{Flag{17}, &NameState::menuText},
                                  {Flag{18}, &NameState::description},
                                  {Flag{19}, &NameState::helpTopic},
                                  {Flag{20}, &NameState::statusText}};

constexpr u32 MaskOfTexts() {
  u32 mask = 0;
  for (const auto& text : kTexts) mask |= text.present.Mask();
  return mask;
}

// The parts fill bits 0 to 20 without a gap: 0x1FFFFF.
inline constexpr u32 kOwned =
    MaskOf(kFlags) | kFunctionGroup.Mask() | kShortcutKey.Mask() | MaskOfTexts();
}  // namespace rr_name

namespace rr_note {
inline constexpr size_t kSize = 50;
inline constexpr Flag kDeleted{0};
inline constexpr Flag kAdded{1};
inline constexpr FlagMember<NoteChange> kFlags[] = {{Flag{17}, &NoteChange::alwaysShown},
                                                    {Flag{23}, &NoteChange::rowHidden},
                                                    {Flag{24}, &NoteChange::columnHidden}};
// Bits 0, 1, 17, 23 and 24, thus 0x01820003.
inline constexpr u32 kOwned = MaskOf(kFlags) | kDeleted.Mask() | kAdded.Mask();
}  // namespace rr_note

namespace rr_auto_format {
inline constexpr size_t kSize = 38;
inline constexpr FlagMember<AutoFormatChange> kFlags[] = {
    {Flag{0}, &AutoFormatChange::numberFormats}, {Flag{1}, &AutoFormatChange::borders},
    {Flag{2}, &AutoFormatChange::fonts},         {Flag{3}, &AutoFormatChange::patterns},
    {Flag{4}, &AutoFormatChange::alignment},     {Flag{5}, &AutoFormatChange::sizes}};
// Bits 0 to 5, thus 0x3F.
inline constexpr u32 kOwned = MaskOf(kFlags);
}  // namespace rr_auto_format

}  // namespace xlsb
