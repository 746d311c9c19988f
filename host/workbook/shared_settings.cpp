/*
 * Each Share compares the setting with the last one of its kind and returns that same constant
 * object when they are alike, or else makes a new one and remembers it instead. The memory is one
 * deep, so settings A, B, A give three objects. Replacing the remembered one does not disturb
 * earlier sheets, whose pointers keep theirs alive.
 */
#include "host/workbook/shared_settings.h"

#include <algorithm>
#include <bit>

#include "sdk/page_setup.h"
#include "sdk/sheet_properties.h"
#include "sdk/sheet_protection.h"
#include "sdk/sheet_views.h"

namespace host {
namespace {

// 0.0 and -0.0 are equal by == but differ in the sign bit, which this sees.
bool SameBits(double a, double b) { return std::bit_cast<u64>(a) == std::bit_cast<u64>(b); }

bool SavedAlike(const PrintSettings& a, const PrintSettings& b) {
  // The binding has to name every member, so a margin added to the struct stops this from
  // compiling until it is compared too.
  const auto& [left, right, top, bottom, header, footer] = a.margins;
  const auto& other = b.margins;
  return a == b && SameBits(left, other.left) && SameBits(right, other.right) &&
         SameBits(top, other.top) && SameBits(bottom, other.bottom) &&
         SameBits(header, other.header) && SameBits(footer, other.footer);
}

bool SavedAlike(const SheetProperties& a, const SheetProperties& b) {
  return a == b && a.tabColor.asRead == b.tabColor.asRead &&
         SameBits(a.tabColor.tint, b.tabColor.tint);
}

bool SavedAlike(const SheetProtection& a, const SheetProtection& b) { return a == b; }

bool SavedAlike(const std::vector<SheetView>& a, const std::vector<SheetView>& b) {
  const auto splitAlike = [](const SheetView& view, const SheetView& other) {
    return !view.split || (SameBits(view.split->width, other.split->width) &&
                           SameBits(view.split->height, other.split->height));
  };
  // The == has to come first: splitAlike reads other.split without a test and relies on equal
  // views both having a split or both having none.
  return a == b && std::ranges::equal(a, b, splitAlike);
}

template <class Setting>
std::shared_ptr<const Setting> ShareWithLast(std::shared_ptr<const Setting>& last,
                                             Setting setting) {
  if (!last || !SavedAlike(*last, setting)) {
    last = std::make_shared<const Setting>(std::move(setting));
  }
  return last;
}

}  // namespace

std::shared_ptr<const PrintSettings> SharedSheetSettings::Share(PrintSettings settings) {
  return ShareWithLast(print_, std::move(settings));
}

std::shared_ptr<const SheetProperties> SharedSheetSettings::Share(SheetProperties properties) {
  return ShareWithLast(properties_, std::move(properties));
}

std::shared_ptr<const SheetProtection> SharedSheetSettings::Share(SheetProtection protection) {
  return ShareWithLast(protection_, std::move(protection));
}

std::shared_ptr<const std::vector<SheetView>> SharedSheetSettings::Share(
    std::vector<SheetView> views) {
  return ShareWithLast(views_, std::move(views));
}

}  // namespace host
