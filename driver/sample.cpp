/*
 * Builds an order sheet in a new book and saves it, without opening a file. FillOrderSheet adds
 * the formats first, because the cells refer to them by id, then writes a heading, a row for each
 * order line and a total. The rows counted on the way give the range that the total adds up.
 */
#include "driver/commands.h"
#include "driver/session.h"
#include "sdk/cells.h"
#include "sdk/sheet_layout.h"
#include "sdk/styles.h"

namespace driver {
namespace {

// The values are column indexes from 0 and also index kHeadings, so both must keep the same order.
enum Column : i32 { kItem, kQuantity, kPrice, kAmount };

constexpr WStrView kHeadings[] = {u"Item", u"Quantity", u"Price", u"Amount"};
constexpr u32 kColumnDigits = 14;

struct OrderLine {
  WStrView item;
  double quantity;
  double price;
};

constexpr OrderLine kOrder[] = {
    {u"Coffee", 12, 3.5}, {u"Crème brûlée", 4, 6.25}, {u"緑茶", 7, 2.75}};

// Starts from cell format 0 and marks each changed attribute in the mask as well.
FormatId AddFormat(IStyles& styles, bool bold, bool money) {
  auto styled = styles.CellFormat(0);
  if (bold) {
    styled.format.font.bold = true;
    styled.format.mask.Add(format_group::kFont);
  }
  if (money) {
    styled.format.numberFormat = u"#,##0.00";
    styled.format.mask.Add(FormatAttribute::NumberFormat);
  }
  return styles.AddCellFormat(styled);
}

// A cell used for its value, as an operand of the multiplication; the sum takes its range by
// reference instead.
RefToken ValueOf(CellAddress cell) {
  return {.range = CellRange::Of(cell), .operandClass = OperandClass::Value};
}

/// The host does not calculate, so each formula comes with its result.
void FillOrderSheet(ISheet& sheet) {
  auto& cells = sheet.Get<ICells>();
  auto& styles = sheet.Book().Get<IStyles>();
  const auto heading = AddFormat(styles, /*bold=*/true, /*money=*/false);
  const auto money = AddFormat(styles, /*bold=*/false, /*money=*/true);
  const auto boldMoney = AddFormat(styles, /*bold=*/true, /*money=*/true);
  // A cell holds only the id of its text, which the string table of the book gives out.
  const auto text = [&](WStrView value) {
    return TextValue{sheet.Book().Get<IStrings>().Identify({WStr(value)})};
  };

  i32 row = 0;
  for (i32 column = kItem; column <= kAmount; ++column) {
    cells.SetCell({{row, column}, text(kHeadings[column]), heading});
  }
  double total = 0;
  for (const auto& line : kOrder) {
    ++row;
    cells.SetCell({{row, kItem}, text(line.item)});
    cells.SetCell({{row, kQuantity}, line.quantity});
    cells.SetCell({{row, kPrice}, line.price, money});
    // Operands come before their operator. For the first line, row is 1, so this is B2*C2, and 12
    // * 3.5 gives the stored result 42.
    const TokenVector product{ValueOf({row, kQuantity}), ValueOf({row, kPrice}),
                              OperatorToken{Operator::Multiply}};
    cells.SetFormulaCell({{row, kAmount}, line.quantity * line.price, money}, product);
    total += line.quantity * line.price;
  }
  // Rows come before columns here. After three lines row is 3, so the range is D2:D4, and the
  // total stored with it is 42 + 25 + 19.25 = 86.25.
  const TokenVector sum{RefToken{.range = {1, row, kAmount, kAmount},
                                 .operandClass = OperandClass::Reference,
                                 .isArea = true},
                        FunctionToken{FunctionId::Sum, 1, OperandClass::Value}};
  cells.SetCell({{row + 1, kItem}, text(u"Total"), heading});
  cells.SetFormulaCell({{row + 1, kAmount}, total, boldMoney}, sum);

  auto& layout = sheet.Get<ISheetLayout>();
  // One entry covers the columns from the first to the last, A to D.
  layout.SetColumns(
      {kItem, kAmount, {.size = layout.WidthOfDigits(kColumnDigits), .customSize = true}});
}

// The sheet must be filled before Save, which writes the book as it is then.
void Sample(const Arguments& arguments) {
  Session session;
  FillOrderSheet(session.Book().AddSheet(u"Order", 1));
  session.Save(arguments[0]);
}

}  // namespace

const Command kSample{
    "sample", "Build a small workbook and save it", {{"OUT", "Where to save it"}}, Sample};

}  // namespace driver
