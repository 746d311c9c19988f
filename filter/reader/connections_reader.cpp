/*
 * Builds one Connection at a time from a run of records and adds it to the book when its end
 * record comes. The begin record resets record_ and sets the kind and recordset, on which the
 * later database and web records depend. Those records, with the text and parameter ones, fill in
 * their own parts of the same connection. A uid comes ahead of its connection, so it waits in uid_
 * until the next begin record takes it.
 */
#include "filter/reader/connections_reader.h"

#include <cmath>

#include "filter/core/biff12/connection_layout.h"
#include "filter/core/biff12/future_records.h"
#include "filter/core/biff12/record_handler_map.h"
#include "filter/core/import_context.h"
#include "filter/formula/decoder.h"
#include "filter/reader/imported_links.h"
#include "sdk/workbook.h"

namespace xlsb {
namespace {

struct ConnectionTypePrefix {
  WStrView text;
  ConnectionKind kind;
};

constexpr ConnectionTypePrefix kPrefixes[] = {
    {u"ODBC;", ConnectionKind::Odbc},     {u"OLEDB;", ConnectionKind::OleDb},
    {u"TEXT;", ConnectionKind::Text},     {u"URL;", ConnectionKind::Web},
    {u"FINDER;", ConnectionKind::Finder},
};

/// A prefix in the connection string says more than the record's type.
void TakeKindFromPrefix(Connection& connection) {
  // The match is exact, and one prefix at most is removed: "TEXT;a.csv" becomes "a.csv" with the
  // kind Text. With no match, string and kind stay as they were.
  for (const auto& prefix : kPrefixes) {
    if (!connection.connectionString.starts_with(prefix.text)) continue;
    connection.connectionString.erase(0, prefix.text.size());
    connection.kind = prefix.kind;
    return;
  }
}

// An absent string takes no bytes, so calls must follow the stored order of the strings, with the
// right flag for each, or all later fields shift.
WStr ReadStringIf(bool present, FieldCursor& fields) {
  return present ? fields.ReadXLWideString() : WStr();
}

// 3.0 becomes the integer 3, while 2.5 and 3000000000.0 stay numbers. The cast is reached only for
// values that fit; NaN fails both comparisons, and -2147483648 also stays a number because its
// absolute value is over INT32_MAX.
Token IntegerOrNumber(double value) {
  const bool fits = std::abs(value) <= INT32_MAX && value == std::trunc(value);
  return fits ? Token(IntegerToken{static_cast<i32>(value)}) : Token(NumberToken{value});
}

Token ReadParameterValue(connection_parameter::ValueType type, FieldCursor& fields) {
  using enum connection_parameter::ValueType;
  switch (type) {
    case Number: return NumberToken{fields.F64()};
    case Integer: return IntegerOrNumber(fields.F64());
    // The value may be stored in four bytes or in one; the bytes left in the record decide.
    case Bool: return BoolToken{(fields.Left() >= sizeof(u32) ? fields.U32() : fields.U8()) != 0};
    case Text: return StringToken{fields.ReadXLWideString()};
    // Other types read nothing and give an empty text, so a parameter of that kind still has a
    // token.
    default: return StringToken{};
  }
}

}  // namespace

KConnectionsPartHandler::KConnectionsPartHandler(KXlsbImportContext& context)
    : context_(context), records_(context.GetProgressCallback()) {}

void KConnectionsPartHandler::Read(IStream& stream) {
  using Self = KConnectionsPartHandler;
  static constexpr auto kHandlers = MakeHandlerMap<Self>({
      {BrtBeginExtConnection, &Self::OnBrtBeginExtConnection},
      {BrtBeginECDbProps, &Self::OnBrtBeginECDbProps},
      {BrtBeginECOlapProps, &Self::OnBrtBeginECOlapProps},
      {BrtBeginExtConn15, &Self::OnBrtBeginExtConn15},
      {BrtBeginECWebProps, &Self::OnBrtBeginECWebProps},
      {BrtPCDIString, &Self::OnBrtPCDIString},
      {BrtPCDIIndex, &Self::OnBrtPCDIIndex},
      {BrtBeginECTxtWiz, &Self::OnBrtBeginECTxtWiz},
      {BrtBeginECTwFldInfo, &Self::OnBrtBeginECTwFldInfo},
      {BrtBeginECParam, &Self::OnBrtBeginECParam},
      {BrtEndExtConnection, &Self::OnBrtEndExtConnection},
      {BrtUid, &Self::OnBrtUid},
  });
  records_.Attach(stream);
  kHandlers.ReadAll(*this, records_);
}

void KConnectionsPartHandler::OnBrtBeginExtConnection(FieldCursor fields) {
  using namespace ext_connection;
  // Clears whatever a connection without an end record left behind. The id is then -1, and if the
  // record is too short to be read it stays so, which makes the end record drop the connection.
  record_ = {};
  // Taken even when the record is too short, so that the uid cannot pass to the next connection.
  record_.connection.uid = std::exchange(uid_, std::nullopt);
  if (fields.Left() < kFixedSize) return;
  auto& connection = record_.connection;
  connection.refreshedVersion = fields.U8();
  connection.minRefreshableVersion = fields.U8();
  connection.passwordAsRead = fields.U8();
  connection.savePassword = Password{*connection.passwordAsRead} == Password::Saved;
  connection.reservedAsRead = fields.U8();
  connection.refreshInterval = fields.U16();
  const auto flags = fields.U32();
  const SourceType type{fields.U32()};
  connection.reconnection = ReconnectionMethod{fields.U32()};
  record_.id = fields.I32();
  connection.credentials = CredentialsMethod{fields.U8()};
  // The flags say which of these strings are stored. The name has no flag and is always read,
  // between the description and the sign-on id.
  connection.dataFile = ReadStringIf(kHasDataFile.In(flags), fields);
  connection.sourceFile = ReadStringIf(kHasConnectionFile.In(flags), fields);
  connection.description = ReadStringIf(kHasDescription.In(flags), fields);
  connection.name = fields.ReadXLWideString();
  connection.signOnId = ReadStringIf(kHasSignOnId.In(flags), fields);
  connection.flagsAsRead = flags;

  DecodeFlags(flags, kFlags, connection);
  // Both tables are looked up with the same type. A type missing from the first gives Unknown,
  // which a prefix in the connection string may still replace.
  connection.kind = kKinds.Forward(type).value_or(ConnectionKind::Unknown);
  connection.database.recordset = kRecordsets.Forward(type).value_or(RecordsetKind::None);
  connection.database.alwaysUseConnectionFile = kAlwaysUseConnectionFile.In(flags);
}

void KConnectionsPartHandler::OnBrtBeginECDbProps(FieldCursor fields) {
  if (fields.Left() < db_props::kFixedSize) return;
  auto& connection = record_.connection;
  const CommandType type{fields.U32()};
  const auto strings = fields.U8();
  // A command type above List is treated as None, while the number itself is kept in
  // commandTypeAsRead.
  connection.database.commandType = type <= CommandType::List ? type : CommandType::None;
  connection.database.commandTypeAsRead = static_cast<u32>(type);
  connection.connectionString = fields.ReadXLWideString();
  connection.database.command = ReadStringIf(db_props::kHasCommand.In(strings), fields);
  connection.database.flagsAsRead = strings;
  // When the type has already given a recordset, the string keeps its prefix and the kind stands.
  if (connection.database.recordset == RecordsetKind::None) TakeKindFromPrefix(connection);
}

void KConnectionsPartHandler::OnBrtBeginECOlapProps(FieldCursor) {
  // Marks the connection to be left out. Its records are still read, and the end record then
  // discards it.
  record_.multidimensional = true;
}

void KConnectionsPartHandler::OnBrtBeginExtConn15(FieldCursor fields) {
  fields.Skip(sizeof(u32));  // The header of a future record.
  if (ext_connection::kDataModel.In(fields.U8())) record_.multidimensional = true;
}

void KConnectionsPartHandler::OnBrtBeginECWebProps(FieldCursor fields) {
  using namespace web_props;
  auto& connection = record_.connection;
  // The kind tested here comes from the begin record or from a prefix met in the database record,
  // so the web record counts only after those.
  if (fields.Left() < kFixedSize || connection.kind != ConnectionKind::Web) return;
  const auto flags = fields.U32();
  const auto strings = fields.U8();
  const auto url = ReadStringIf(kHasUrl.In(strings), fields);
  connection.web.postText = ReadStringIf(kHasPostText.In(strings), fields);
  connection.web.editPage = ReadStringIf(kHasEditPage.In(strings), fields);

  DecodeFlags(flags, kFlags, connection.web);
  connection.web.flagsAsRead = flags;
  connection.web.stringFlagsAsRead = strings;
  connection.web.formatting =
      kFormattings.Forward(kFormatting.In(flags)).value_or(WebFormatting::None);
  // The one source of a web query is its URL, so a connection file is not mistaken for it.
  connection.sourceFile.clear();
  (kSourceIsXml.In(flags) ? connection.sourceFile : connection.connectionString) = url;
  // For an XML source the URL went to sourceFile, so this looks at the connection string that the
  // database record left. Another prefix, such as "FINDER;", changes the kind and thereby rules
  // out XmlMap below.
  TakeKindFromPrefix(connection);
  // A URL that says it is one does not make a query that fills a map a plain web query.
  if (connection.kind == ConnectionKind::Web && kImportsSourceData.In(flags)) {
    connection.kind = ConnectionKind::XmlMap;
  }
}

void KConnectionsPartHandler::OnBrtPCDIString(FieldCursor fields) {
  // Tables given by name and by number share one list, in the order of their records.
  record_.connection.web.tables.emplace_back(fields.ReadXLWideString());
}

void KConnectionsPartHandler::OnBrtPCDIIndex(FieldCursor fields) {
  const auto number = fields.U32();
  // A number cut off by the end of the record is not added.
  if (!fields.Overran()) record_.connection.web.tables.emplace_back(number);
}

void KConnectionsPartHandler::OnBrtBeginECTxtWiz(FieldCursor fields) {
  using namespace text_wizard;
  if (fields.Left() < kFixedSize) return;
  auto& text = record_.connection.text;
  const auto flags = fields.U32();
  const char16_t delimiter = fields.U16();
  (kHasCustomDelimiter.In(flags) ? text.customDelimiter : text.unusedDelimiterAsRead) = delimiter;
  // Rows count from 1, so a stored 0 becomes 1.
  text.firstRow = std::max(fields.U32(), 1u);
  text.decimalSeparator = fields.U8();
  text.thousandsSeparator = fields.U8();
  // A null string and an empty one both leave sourceFile empty; sourceFileGivenEmpty tells them
  // apart.
  auto sourceFile = fields.ReadXLNullableWideString();
  text.sourceFileGivenEmpty = sourceFile && sourceFile->empty();
  record_.connection.sourceFile = std::move(sourceFile).value_or(WStr());

  DecodeFlags(flags, kFlags, text);
  text.flagsAsRead = flags;
  const auto origin = kOrigin.In(flags);
  // Values below kPlatformCount move up by one, so 0 becomes 1; higher ones are taken as they are.
  text.origin = origin < kPlatformCount ? origin + 1 : origin;
  text.qualifier = kQualifiers.Forward(kQualifier.In(flags)).value_or(TextQualifier::None);
}

void KConnectionsPartHandler::OnBrtBeginECTwFldInfo(FieldCursor fields) {
  if (fields.Left() < text_wizard::kFieldSize) return;
  // The braces guarantee that the two numbers are read from left to right. As arguments of an
  // ordinary call their order would not be fixed.
  record_.connection.text.fields.push_back({fields.U32(), fields.U32()});
}

void KConnectionsPartHandler::OnBrtBeginECParam(FieldCursor fields) {
  using namespace connection_parameter;
  if (fields.Left() < sizeof(u32)) return;
  const auto flags = fields.U32();
  // Of a prompt it only tells whether there is a text.
  const ValueType type{fields.U32()};
  // The initializers run in order, and the name must be read here, since the value that depends on
  // the kind comes after it.
  ConnectionParameter parameter{.name = fields.ReadXLWideString(),
                                .refreshOnChange = kRefreshOnChange.In(flags),
                                .flagsAsRead = flags};
  switch (kKind.In<Kind>(flags)) {
    case Kind::Prompt:
      parameter.source = ParameterPrompt{ReadStringIf(type != ValueType::None, fields)};
      break;
    case Kind::Value: parameter.source = ReadParameterValue(type, fields); break;
    case Kind::Cell: {
      const auto tokens = ReadParameterCell(fields);
      const auto cell = WithoutVolatileMark(tokens);
      // A shorter result means that a volatile mark stood in front. For a mark and one reference,
      // the mark is kept apart and the reference becomes the source.
      if (cell.size() < tokens.size()) {
        parameter.volatileMark = std::get<VolatileMarkToken>(tokens.front());
      }
      // Anything but a single token is no plain cell, and gives an empty text.
      parameter.source = cell.size() == 1 ? cell.front() : Token(StringToken{});
      break;
    }
  }
  // Parameters are kept under the web settings whatever the kind of the connection.
  record_.connection.web.parameters.push_back(std::move(parameter));
}

TokenVector KConnectionsPartHandler::ReadParameterCell(FieldCursor& fields) const {
  // A connection belongs to no sheet, so the formula is decoded with kNoSheet.
  KXlsbFormulaDecoder decoder(context_);
  return std::move(decoder.DecodeParsedFormula(fields, kNoSheet, FormulaSource::Cell).tokens);
}

void KConnectionsPartHandler::OnBrtUid(FieldCursor fields) { uid_ = ReadUid(fields); }

void KConnectionsPartHandler::OnBrtEndExtConnection(FieldCursor) {
  // Leaves an id of -1 behind, so a second end record without a begin adds nothing.
  auto record = std::exchange(record_, {});
  if (record.id < 0 || record.multidimensional) return;
  // An id of 0 is still entered in the links, but idAsRead stays unset. If two connections share
  // an id, both are added and the link leads to the later one.
  if (record.id > 0) record.connection.idAsRead = static_cast<u32>(record.id);
  context_.Links().connections[static_cast<u32>(record.id)] =
      context_.Book().Get<IConnections>().Add(std::move(record.connection));
}

}  // namespace xlsb
