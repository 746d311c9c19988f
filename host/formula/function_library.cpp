#include "host/formula/function_library.h"

#include <unordered_map>

#include "platform/text.h"

namespace host {
namespace {

constexpr std::pair<FunctionId, WStrView> kSpecialFunctions[] = {
    {FunctionId::Single, u"SINGLE"},
    {FunctionId::AnchorArray, u"ANCHORARRAY"},
    {FunctionId::Let, u"LET"},
    {FunctionId::Lambda, u"LAMBDA"},
    {FunctionId::TrimLeading, u"_TRO_LEADING"},
    {FunctionId::TrimTrailing, u"_TRO_TRAILING"},
    {FunctionId::TrimBoth, u"_TRO_ALL"},
};

/// The functions of the lists below are numbered on from here.
constexpr u16 kFirstListedId = 600;

constexpr WStrView kFutureFunctions =
    u"ACOT ACOTH AGGREGATE ARABIC ARRAYTOTEXT BASE BETA.DIST BETA.INV BINOM.DIST "
    u"BINOM.DIST.RANGE BINOM.INV BITAND BITLSHIFT BITOR BITRSHIFT BITXOR BYCOL BYROW "
    u"CEILING.MATH CEILING.PRECISE CHISQ.DIST CHISQ.DIST.RT CHISQ.INV CHISQ.INV.RT CHISQ.TEST "
    u"CHOOSECOLS CHOOSEROWS COMBINA CONCAT CONFIDENCE.NORM CONFIDENCE.T COT COTH COVARIANCE.P "
    u"COVARIANCE.S CSC CSCH DAYS DECIMAL DROP ENCODEURL ERF.PRECISE ERFC.PRECISE EXPAND "
    u"EXPON.DIST F.DIST F.DIST.RT F.INV F.INV.RT F.TEST FILTERXML FLOOR.MATH FLOOR.PRECISE "
    u"FORECAST.LINEAR FORMULATEXT GAMMA GAMMA.DIST GAMMA.INV GAMMALN.PRECISE GAUSS HSTACK "
    u"HYPGEOM.DIST IFNA IFS ISFORMULA ISOMITTED ISOWEEKNUM LOGNORM.DIST LOGNORM.INV MAKEARRAY "
    u"MAP MAXIFS MINIFS MODE.MULT MODE.SNGL MUNIT NEGBINOM.DIST NORM.DIST NORM.INV NORM.S.DIST "
    u"NORM.S.INV NUMBERVALUE PDURATION PERCENTILE.EXC PERCENTILE.INC PERCENTRANK.EXC "
    u"PERCENTRANK.INC PERMUTATIONA PHI POISSON.DIST QUARTILE.EXC QUARTILE.INC RANK.AVG"
    u" RANK.EQ REDUCE RRI SCAN SEC SECH SEQUENCE SHEET SHEETS SKEW.P SORTBY STDEV.P STDEV.S SWITCH "
    u"T.DIST T.DIST.2T T.DIST.RT T.INV T.INV.2T T.TEST TAKE TEXTAFTER TEXTBEFORE TEXTJOIN "
    u"TEXTSPLIT TOCOL TOROW UNICHAR UNICODE UNIQUE VALUETOTEXT VAR.P VAR.S VSTACK WEBSERVICE "
    u"WEIBULL.DIST WRAPCOLS WRAPROWS XLOOKUP XMATCH XOR Z.TEST";
constexpr WStrView kWorksheetOnlyFunctions = u"FILTER SORT";
constexpr WStrView kVolatileFunction = u"RANDARRAY";

class Library {
 public:
  Library() {
    for (const auto& function : ClassicFunctions()) {
      Add({FunctionId{function.id}, function.name, function.maxArguments});
    }
    for (const auto& [id, name] : kSpecialFunctions) Add({.id = id, .name = name, .future = true});

    auto next = kFirstListedId;
    for (const auto name : Split(kFutureFunctions, u' ')) {
      Add({.id = FunctionId{next++}, .name = name, .future = true});
    }
    for (const auto name : Split(kWorksheetOnlyFunctions, u' ')) {
      Add({.id = FunctionId{next++}, .name = name, .future = true, .worksheetOnly = true});
    }
    Add({.id = FunctionId{next}, .name = kVolatileFunction, .future = true, .isVolatile = true});
  }

  const FUNCPROTOTYPE* Find(FunctionId id) const {
    const auto index = static_cast<size_t>(id);
    return index < byId_.size() && !byId_[index].name.empty() ? &byId_[index] : nullptr;
  }

  const FUNCPROTOTYPE* Find(WStrView upperName) const {
    const auto found = ids_.find(upperName);
    return found == ids_.end() ? nullptr : Find(found->second);
  }

 private:
  void Add(const FUNCPROTOTYPE& function) {
    const auto index = static_cast<size_t>(function.id);
    if (index >= byId_.size()) byId_.resize(index + 1);
    byId_[index] = function;
    ids_.emplace(function.name, function.id);
  }

  std::vector<FUNCPROTOTYPE> byId_;
  std::unordered_map<WStrView, FunctionId> ids_;
};

const Library& TheLibrary() {
  static const Library library;
  return library;
}

}  // namespace

const FUNCPROTOTYPE* FindPrototype(FunctionId id) { return TheLibrary().Find(id); }

const FUNCPROTOTYPE* FindPrototype(WStrView name) {
  return TheLibrary().Find(ToUpper(WithoutStoragePrefixes(name)));
}

WStrView WithoutStoragePrefixes(WStrView name) {
  for (const WStrView prefix : {u"_xlfn.", u"_vyxfn.", u"_xlws.", u"_xlpm.", u"_xleta."}) {
    if (StartsWithNoCase(name, prefix)) name.remove_prefix(prefix.size());
  }
  return name;
}

}  // namespace host
