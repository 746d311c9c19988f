/*
 * Loads charts from their parts and saves them into new ones, keeping their cell references and
 * pivot sources in step with the book. Reading compiles the reference texts and queues pivot
 * charts on the helper; a later pass over that queue, when all sheets are there, binds them to
 * their sheets. Writing turns the tokens back into text and renews the pivot source, and does both
 * before the chart exports itself.
 */
#include "filter/drawing/charts.h"

#include "filter/drawing/read_helper.h"
#include "filter/drawing/write_helper.h"
#include "filter/pivot/saved_pivots.h"
#include "filter/writer/extern_book_exporter.h"
#include "filter/writer/writer_env.h"
#include "sdk/package.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

/// "[Book.xlsb]Sheet1!PivotTable1", taken apart around the name of the sheet.
struct PivotSourceName {
  WStrView file;
  WStrView sheet;
  WStrView table;

  // For the name above, file is "[Book.xlsb]", sheet is "Sheet1" and table is "!PivotTable1"; the
  // table keeps its mark, so the three join to the source again. With no '!' the sheet runs to the
  // end and the table is empty. With no ']' npos + 1 wraps to 0 and the file is empty.
  explicit PivotSourceName(WStrView source) {
    const auto sheetEnd = std::min(source.rfind(u'!'), source.size());
    const auto sheetStart = source.substr(0, sheetEnd).rfind(u']') + 1;
    file = source.substr(0, sheetStart);
    sheet = source.substr(sheetStart, sheetEnd - sheetStart);
    table = source.substr(sheetEnd);
  }
};

void ReadChartSeriesRefs(chart::KCTChart& chart, const KXlsxDrawingHelper& helper) {
  for (auto& reference : chart.References()) {
    reference.formula = helper.ParseFormula(reference.formula.text);
  }
}

/// A chart is on no sheet of its own, so a name says whose it is.
WStr TokensToChartRefText(drawing::LinkedFormula formula, const KXlsbWriteDrawingHelper& helper) {
  const auto qualify = [](auto& operand) {
    if (auto* name = std::get_if<NameToken>(&operand)) name->qualified = true;
  };
  if (formula.token) {
    qualify(*formula.token);
    if (auto* united = std::get_if<UnionToken>(&*formula.token)) {
      for (auto& member : united->members) qualify(member);
    }
  }
  return helper.TokensToFormulaText(formula);
}

void ExportChartSeriesRefs(chart::KCTChart& chart, const KXlsbWriteDrawingHelper& helper) {
  for (auto& reference : chart.References()) {
    auto& formula = reference.formula;
    // The workbook part lists the sheets that charts refer to, as it does those of formulas.
    const auto* cells = formula.token ? std::get_if<RefToken>(&*formula.token) : nullptr;
    if (cells && cells->sheets) helper.Env().ExternBooks().GetXti(cells->book, *cells->sheets);
    formula.text = TokensToChartRefText(formula, helper);
  }
}

void UpdatePivotSource(chart::KCTChart& chart, const IBook& book) {
  if (chart.pivotSource.empty()) return;
  if (chart.pivotSheet) {
    const PivotSourceName name(chart.pivotSource);
    // A sheet now called Data gives "[Book.xlsb]Data!PivotTable1". The views point into
    // pivotSource, which stays unchanged until the new string is complete.
    chart.pivotSource = WStr(name.file) + chart.pivotSheet->Name() + WStr(name.table);
  }
  if (!IsPivotSourceSaved(book, chart.pivotSource)) chart.pivotSource.clear();
}

}  // namespace

std::shared_ptr<chart::KCTChart> ReadChartPart(OpenXmlPart& part, KXlsxDrawingHelper& helper) {
  // This is a reference to the helper's slot, so a part met twice yields the same chart.
  auto& chart = helper.ChartOf(part);
  if (chart || helper.RetainedPartOf(part) || !helper.CanEnter(part)) return chart;

  const drawing::PartScope scope(helper, part);
  chart = chart::ReadChart(helper, helper.Sheet());
  if (!chart) return nullptr;
  ReadChartSeriesRefs(*chart, helper);
  if (!chart->pivotSource.empty()) helper.PivotCharts().push_back(chart);
  return chart;
}

void ValidateChartPivotSources(KXlsxDrawingHelper& helper) {
  for (const auto& chart : helper.PivotCharts()) {
    // An unknown sheet leaves pivotSheet null, and the name is then looked up as it was read.
    chart->pivotSheet = helper.GetBook().FindSheet(PivotSourceName(chart->pivotSource).sheet);
    UpdatePivotSource(*chart, helper.GetBook());
  }
}

void ExportChart(chart::KCTChart& chart, KXlsbWriteDrawingHelper& helper) {
  ExportChartSeriesRefs(chart, helper);
  UpdatePivotSource(chart, helper.Env().Book());

  auto& part = helper.TopPart().AddUnrelatedPart(PartTypeOf(PartKind::Chart));
  // KYqDrawingWriteCallback::writeChart looks up this entry and throws when there is none.
  helper.SetChartPart(chart, part);
  const drawing::PartScope scope(helper, part);
  chart.exportChart(helper);
}

}  // namespace xlsb
