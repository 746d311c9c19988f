#pragma once

#include "filter/core/import_context.h"
#include "filter/formula/decoder.h"
#include "filter/formula/encoder.h"
#include "filter/formula/name_rules.h"
#include "filter/formula/reference_resolver.h"
#include "filter/writer/extern_book_exporter.h"
#include "filter/writer/writer_env.h"
#include "host/formula/formula_pool.h"
#include "host/workbook/book.h"
#include "sdk/external_books.h"
#include "sdk/names.h"
#include "sdk/tables.h"
#include "tests/support/records.h"

namespace test {

/// A book for formulas to refer to, with a decoder and an encoder. Its indexes are the same in the
/// file that is read and in the one that is written:
///
///   XTIs   0 this book, 1 Jan, 2 Jan:'Feb 2', 3 a deleted sheet, 4 Prices.xlsb, 5 its sheet List;
///          only for reading: 6 a link without a book, 7 a sheet that is not there
///   names  1 Rate, 2 Jan's own Rate, 3 _xlfn.CONCAT, 4 _xlfn.SINGLE, 5 _xlfn.LAMBDA, 6 _xlpm.x,
///          7 _xlfn.NOVEL; Tax in Prices.xlsb
///   table  7, Sales, on Jan
class FormulaRig {
 public:
  FormulaRig() {
    book.AddSheet(u"Jan", 1);
    book.AddSheet(u"Feb 2", 2);
    book.Get<ITables>().Add({7, 0, u"Sales", {}, {{1, u"Item"}, {2, u"Net #"}}});
    AddNames();
    const auto prices = book.Get<IExternalBooks>().Add(
        {.path = u"C:\\Data\\Prices.xlsb", .sheets = {{u"List"}}, .names = {{u"Tax"}}});

    auto& references = context.References();
    references.AddLink(kThisBook);
    references.AddLink(prices);
    references.AddLink(std::nullopt);
    env_.emplace(book);
    const xlsb::XtiEntry xtis[] = {{0, {-2, -2}}, {0, {0, 0}},   {0, {0, 1}},
                                   {0, {-1, -1}}, {1, {-2, -2}}, {1, {0, 0}}};
    for (const auto& xti : xtis) {
      references.AddXti(xti);
      env_->ExternBooks().GetXti(xti.link, xti.sheets);
    }
    references.AddXti({2, {0, 0}});
    references.AddXti({0, {5, 5}});
  }

  xlsb::DecodedFormula& Decode(std::string_view rgce, std::string_view rgcb = {},
                               xlsb::FormulaSource source = xlsb::FormulaSource::Cell) {
    const auto record = Record().Formula(rgce, rgcb);
    xlsb::FieldCursor fields(record.body);
    return decoder.DecodeParsedFormula(fields, 0, source);
  }

  /// Through the host's pool; as Formula gives it.
  std::string Encode(TokenSpan tokens, xlsb::XlsbFormulaKind kind = xlsb::XlsbFormulaKind::Cell) {
    TokenVector stored;
    pool_.Read(pool_.Add(tokens), stored);
    return HexOf(Encoder().Encode(stored, kind));
  }

  static std::string HexOf(const xlsb::XlsbFormulaBuffer& formula) {
    return ToHex(formula.rgce.Written()) + " | " + ToHex(formula.rgcb.Written());
  }

  static std::string Formula(std::string_view rgce, std::string_view rgcb = {}) {
    return ToHex(Hex(rgce)) + " | " + ToHex(Hex(rgcb));
  }

  xlsb::KXlsbFormulaEncoder& Encoder() { return env_->FormulaEncoder(); }

  host::Book book;
  xlsb::KXlsbImportContext context{book};
  xlsb::KXlsbFormulaDecoder decoder{context};

 private:
  void AddNames() {
    const auto add = [this](DefinedName name) {
      const auto function = xlsb::ResolvePrefixedFunctionName(book.Get<IFormulas>(), name.text);
      context.References().AddDefinedName(book.Get<INames>().Add(std::move(name)), function);
    };
    add({u"Rate"});
    add({u"Rate", 0});
    for (const auto* text :
         {u"_xlfn.CONCAT", u"_xlfn.SINGLE", u"_xlfn.LAMBDA", u"_xlpm.x", u"_xlfn.NOVEL"}) {
      add({text});
    }
  }

  host::FormulaPool pool_;
  std::optional<xlsb::KXlsbWriterEnv> env_;
};

}  // namespace test
