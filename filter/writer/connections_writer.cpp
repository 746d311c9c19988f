/*
 * Chooses the connections that can be saved, gives each an id and writes them as records, leaving
 * the ids in the environment's links. Each connection is a begin record, properties picked by its
 * kind, any parameters and an end record. An empty optional string is left out of its record
 * altogether and a flag written earlier tells so, which is why the tests for the flag and for the
 * string must agree. Values that a file gave are merged back where the model does not decide them.
 */
#include "filter/writer/connections_writer.h"

#include <set>

#include "filter/core/biff12/connection_layout.h"
#include "filter/core/biff12/counted_list.h"
#include "filter/core/biff12/future_records.h"
#include "filter/formula/encoder.h"
#include "filter/writer/saved_links.h"
#include "filter/writer/writer_env.h"
#include "sdk/formulas.h"
#include "sdk/number_formats.h"
#include "sdk/package_parts.h"

namespace xlsb {
namespace {

/// None for a connection that the format does not carry.
std::optional<ext_connection::SourceType> SourceTypeOf(const Connection& connection) {
  using namespace ext_connection;
  // The recordset decides first, provided that it belongs to the connection's kind; one that does
  // not is passed over, and the kind alone gives the type.
  const auto ofRecordset = kRecordsets.Backward(connection.database.recordset);
  if (ofRecordset && kKinds.Forward(*ofRecordset) == connection.kind) return ofRecordset;
  return kKinds.Backward(connection.kind);
}

bool IsDatabase(const Connection& connection) {
  return connection.kind == ConnectionKind::OleDb || connection.kind == ConnectionKind::Odbc;
}

/// A host may keep the command for a whole table as a query.
WStrView TableNameFromSelectCommand(WStrView command) {
  constexpr WStrView kBefore = u"Select * FROM [";
  constexpr WStrView kAfter = u"]";
  constexpr size_t kFrameSize = kBefore.size() + kAfter.size();
  // "Select * FROM [Orders]" has 22 characters, 15 before the name and 1 after it, so the name is
  // the 6 from position 15. The size must exceed 16, so only an empty command gives an empty
  // result, and the flag that WriteDbProps takes from the whole command still agrees.
  const bool selectsTable =
      command.size() > kFrameSize && command.starts_with(kBefore) && command.ends_with(kAfter);
  return selectsTable ? command.substr(kBefore.size(), command.size() - kFrameSize) : command;
}

void WriteStringIfAny(KXlsbRecordWriter& out, WStrView text) {
  if (!text.empty()) out.WriteXLWideString(text);
}

/// Writes the fields of a BrtBeginECParam, by where its value comes from.
class KParameterWriter {
 public:
  KParameterWriter(KXlsbWriterEnv& env, KXlsbRecordWriter& out,
                   const ConnectionParameter& parameter)
      : env_(env), out_(out), parameter_(parameter) {}

  void operator()(const ParameterPrompt& prompt) {
    Begin(Kind::Prompt, /*has a text*/ true).WriteXLNullableWideString(prompt.text);
  }
  void operator()(const Token& token) { std::visit(*this, token); }

  void operator()(const RefToken& cell) {
    TokenVector tokens;
    // The volatile mark, when there is one, goes first in the formula, ahead of the reference.
    if (parameter_.volatileMark) tokens.emplace_back(*parameter_.volatileMark);
    tokens.emplace_back(cell);
    Begin(Kind::Cell, ValueType::None)
        .WriteFormula(env_.FormulaEncoder().Encode(tokens, XlsbFormulaKind::Cell));
  }
  void operator()(IntegerToken token) { Begin(Kind::Value, ValueType::Integer).F64(token.value); }
  void operator()(NumberToken token) { Begin(Kind::Value, ValueType::Number).F64(token.value); }
  void operator()(BoolToken token) { Begin(Kind::Value, ValueType::Bool).U8(token.value); }
  void operator()(const StringToken& token) {
    Begin(Kind::Value, ValueType::Text).WriteXLNullableWideString(token.text);
  }
  // A token with no overload of its own is saved as text: it is turned into formula text in path
  // notation, then written like a string value.
  void operator()(const auto& other) {
    const Token token = other;
    (*this)(StringToken{env_.Book().Get<IFormulas>().ToText({&token, 1}, BookNotation::Path)});
  }

 private:
  using Kind = connection_parameter::Kind;
  using ValueType = connection_parameter::ValueType;

  // Writes what each kind of parameter starts with: the flags, one 32-bit detail and the name. The
  // detail is a ValueType, or 1 for a prompt. The caller appends the value to the returned writer.
  KXlsbRecordWriter& Begin(Kind kind, auto detail) {
    using namespace connection_parameter;
    const bool refreshes = kind == Kind::Cell && parameter_.refreshOnChange;
    const auto flags = kKind.With(kind) | kRefreshOnChange.If(refreshes);
    out_.U32(KeepUnowned(parameter_.flagsAsRead, kOwnedFlags, flags)).U32(detail);
    return out_.WriteXLNullableWideString(parameter_.name);
  }

  KXlsbWriterEnv& env_;
  KXlsbRecordWriter& out_;
  const ConnectionParameter& parameter_;
};

}  // namespace

void KConnectionsPartWriter::Write(KXlsbWriterEnv& env) {
  const auto connections = env.Book().Get<IConnections>().All();
  std::vector<i32> saved;
  for (i32 index = 0; index < std::ssize(connections); ++index) {
    if (SourceTypeOf(connections[index])) saved.push_back(index);
  }
  if (saved.empty()) return;

  // A connection keeps the id of its file, gaps and all; one without, or whose id another has
  // taken, gets the lowest that is free.
  auto& ids = env.Links().connectionIds;
  std::set<u32> taken;
  // All ids that can be kept are claimed before a new one is given, or a new connection could take
  // the id of a later one. With ids 1, none, 1 and 3 read, this pass gives 1 to the first and 3 to
  // the fourth; the next pass gives 2 to the second and 4 to the third.
  for (const auto index : saved) {
    const auto& id = connections[index].idAsRead;
    if (id && taken.insert(*id).second) ids.emplace(index, *id);
  }
  u32 next = 1;
  for (const auto index : saved) {
    if (ids.contains(index)) continue;
    while (taken.contains(next)) ++next;
    // Marking the id as taken is what moves the search on. It need not go back, since every id
    // below `next` is taken.
    taken.insert(next);
    ids.emplace(index, next);
  }

  KConnectionsPartWriter writer(env, env.GetWorkbookPart().AddConnectionsPart());
  writer.out_.WriteEmptyRecord(BrtBeginExtConnections);
  for (const auto& [index, id] : ids) {
    writer.WriteConnection(connections[index], id);
  }
  writer.out_.WriteEmptyRecord(BrtEndExtConnections);
  writer.out_.Finish();
}

void KConnectionsPartWriter::WriteConnection(const Connection& connection, u32 id) {
  WriteBeginConnection(connection, id);
  if (IsDatabase(connection)) {
    WriteDbProps(connection);
  } else if (connection.kind == ConnectionKind::Text) {
    WriteTextProps(connection);
  } else {
    WriteWebProps(connection);
  }
  // The parameters of a database query as well as those of a web query.
  if (!connection.web.parameters.empty()) {
    WriteCountedList(out_, BrtBeginECParams, BrtEndECParams, connection.web.parameters,
                     [this](const auto& parameter) { WriteParam(parameter); });
  }
  out_.WriteEmptyRecord(BrtEndExtConnection);
}

void KConnectionsPartWriter::WriteBeginConnection(const Connection& connection, u32 id) {
  using namespace ext_connection;
  const bool database = IsDatabase(connection);
  // Outside a database the source file is written with the text or web properties, so here both
  // names are empty and their flags stay clear.
  const auto dataFile = database ? WStrView(connection.dataFile) : WStrView();
  const auto connectionFile = database ? WStrView(connection.sourceFile) : WStrView();
  const auto written =
      EncodeFlags(connection, kFlags) | kHasName.Mask() |
      kAlwaysUseConnectionFile.If(database && connection.database.alwaysUseConnectionFile) |
      kHasDataFile.If(!dataFile.empty()) | kHasConnectionFile.If(!connectionFile.empty()) |
      kHasDescription.If(!connection.description.empty()) |
      kHasSignOnId.If(!connection.signOnId.empty());
  const auto flags = KeepUnowned(connection.flagsAsRead, kOwnedFlags, written);

  if (connection.uid) WriteUid(out_, ac_version::kConnectionUid, *connection.uid);
  out_.BeginRecord(BrtBeginExtConnection)
      .U8(connection.refreshedVersion)
      .U8(connection.minRefreshableVersion);
  // A byte that names neither way reads as not saved, and stays while the password is not.
  const auto& password = connection.passwordAsRead;
  // Such a byte makes the left side false, so it is written back while savePassword is false and
  // gives way to Saved once that turns true.
  const bool passwordHolds =
      password && (Password{*password} == Password::Saved) == connection.savePassword;
  out_.U8(passwordHolds             ? Password{*password}
          : connection.savePassword ? Password::Saved
                                    : Password::NotSaved)
      .U8(connection.reservedAsRead);
  // Write passes only connections that have a source type, so value() does not throw.
  out_.U16(connection.refreshInterval).U32(flags).U32(SourceTypeOf(connection).value());
  out_.U32(connection.reconnection).U32(id).U8(connection.credentials);
  WriteStringIfAny(out_, dataFile);
  WriteStringIfAny(out_, connectionFile);
  WriteStringIfAny(out_, connection.description);
  // The name is written even when it is empty, because kHasName is set for every connection.
  out_.WriteXLWideString(connection.name);
  WriteStringIfAny(out_, connection.signOnId);
  out_.EndRecord();
}

void KConnectionsPartWriter::WriteDbProps(const Connection& connection) {
  const auto& database = connection.database;
  // A connection with a DAO recordset gets no database properties; its begin and end records, and
  // any parameters, are still written.
  if (database.recordset == RecordsetKind::Dao) return;
  // A deleted connection keeps what it was made from, as a file has it.
  const auto strings = db_props::kHasCommand.If(!database.command.empty());
  // A code past the last reads as none, and stays while the type is none.
  const auto& typeAsRead = database.commandTypeAsRead;
  const bool typeHolds = typeAsRead && *typeAsRead > static_cast<u32>(CommandType::List) &&
                         database.commandType == CommandType::None;
  out_.BeginRecord(BrtBeginECDbProps)
      .U32(typeHolds ? *typeAsRead : static_cast<u32>(database.commandType))
      .U8(KeepUnowned(database.flagsAsRead, db_props::kHasCommand.Mask(), strings));
  out_.WriteXLWideString(connection.connectionString);
  // SQL text goes in unchanged, even if it selects a whole table. Under any other type, "Select *
  // FROM [Orders]" is written as Orders.
  WriteStringIfAny(out_, database.commandType == CommandType::Sql
                             ? WStrView(database.command)
                             : TableNameFromSelectCommand(database.command));
  out_.EndRecord();
  out_.WriteEmptyRecord(BrtEndECDbProps);
}

void KConnectionsPartWriter::WriteWebProps(const Connection& connection) {
  using namespace web_props;
  const auto& web = connection.web;
  // A source file takes the place of the connection string as the URL and marks the source as XML.
  // Without one the connection string is the URL, and if that is empty too, no URL is written.
  const bool sourceIsXml = !connection.sourceFile.empty();
  const auto& url = sourceIsXml ? connection.sourceFile : connection.connectionString;

  out_.BeginRecord(BrtBeginECWebProps);
  const auto flags = EncodeFlags(web, kFlags) |
                     kFormatting.With(kFormattings.Backward(web.formatting).value_or(0)) |
                     kSourceIsXml.If(sourceIsXml) |
                     kImportsSourceData.If(connection.kind == ConnectionKind::XmlMap);
  out_.U32(KeepUnowned(web.flagsAsRead, kOwnedFlags, flags));
  const auto strings = kHasPostText.If(!web.postText.empty()) |
                       kHasEditPage.If(!web.editPage.empty()) | kHasUrl.If(!url.empty());
  out_.U8(KeepUnowned(web.stringFlagsAsRead, kStringFlags, strings));
  WriteStringIfAny(out_, url);
  WriteStringIfAny(out_, web.postText);
  WriteStringIfAny(out_, web.editPage);
  out_.EndRecord();
  if (!web.tables.empty()) {
    out_.BeginRecord(BrtBeginEcWpTables).U32(web.tables.size()).EndRecord();
    for (const auto& table : web.tables) {
      // A table is given by name or by number, each with its own record type; the count written
      // before covers both.
      if (const auto* name = std::get_if<WStr>(&table)) {
        out_.BeginRecord(BrtPCDIString).WriteXLWideString(*name).EndRecord();
      } else {
        out_.BeginRecord(BrtPCDIIndex).U32(std::get<u32>(table)).EndRecord();
      }
    }
    out_.WriteEmptyRecord(BrtEndECWPTables);
  }
  out_.WriteEmptyRecord(BrtEndECWebProps);
}

void KConnectionsPartWriter::WriteTextProps(const Connection& connection) {
  using namespace text_wizard;
  const auto& text = connection.text;
  // Origins from 1 to kPlatformCount are stored one lower, so 1 becomes 0; any other is stored as
  // it is.
  const bool isPlatform = text.origin >= 1 && text.origin <= kPlatformCount;
  const auto written = EncodeFlags(text, kFlags) | kOldOrigin.With(kWindowsOrigin) |
                       kHasNewOrigin.Mask() |
                       kOrigin.With(isPlatform ? text.origin - 1 : text.origin) |
                       kQualifier.With(kQualifiers.Backward(text.qualifier).value_or(0)) |
                       // A new connection without a file asks for one; a file's keeps its own bit.
                       kPromptForFile.If(connection.sourceFile.empty() && !text.flagsAsRead) |
                       kHasCustomDelimiter.If(text.customDelimiter != 0);
  const auto flags = KeepUnowned(text.flagsAsRead, kOwnedFlags, written);

  out_.BeginRecord(BrtBeginECTxtWiz).U32(flags);
  // The field is there even without a custom delimiter, and then gets the value that the settings
  // kept from the file.
  out_.U16(text.customDelimiter != 0 ? text.customDelimiter : text.unusedDelimiterAsRead);
  out_.U32(text.firstRow);
  out_.U8(text.decimalSeparator != 0 ? text.decimalSeparator : _XNFGetDecimalPoint());
  out_.U8(text.thousandsSeparator != 0 ? text.thousandsSeparator : _XNFGetGroupSeparator());
  // An empty source file has two forms: an empty string when sourceFileGivenEmpty is set,
  // otherwise what the nullable writer makes of an empty text.
  if (connection.sourceFile.empty() && text.sourceFileGivenEmpty) {
    out_.WriteXLWideString({});
  } else {
    out_.WriteXLNullableWideString(connection.sourceFile);
  }
  out_.EndRecord();
  WriteTextFields(text);
  out_.WriteEmptyRecord(BrtEndECTxtWiz);
}

void KConnectionsPartWriter::WriteTextFields(const TextImportSettings& text) {
  // The list is written with at least one field: a single value-initialised one stands in when the
  // settings have none. Being a named vector, it lets the choice below refer to either list
  // without a copy.
  static const std::vector<TextImportField> kOneGeneralField(1);
  WriteCountedList(
      out_, BrtBeginECTWFldInfoLst, BrtEndECTWFldInfoLst,
      text.fields.empty() ? kOneGeneralField : text.fields, [this](const auto& field) {
        out_.BeginRecord(BrtBeginECTwFldInfo).U32(field.format).U32(field.start).EndRecord();
      });
}

void KConnectionsPartWriter::WriteParam(const ConnectionParameter& parameter) {
  out_.BeginRecord(BrtBeginECParam);
  // The visitor fills the record that is open here, so its overloads write fields only and must
  // not begin or end a record.
  std::visit(KParameterWriter(env_, out_, parameter), parameter.source);
  out_.EndRecord();
  out_.WriteEmptyRecord(BrtEndECParam);
}

}  // namespace xlsb
