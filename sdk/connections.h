// The connections of a book to databases, text files and web pages. They are kept and never used,
// and their strings may hold passwords: a host does not show them.
#pragma once

#include "platform/guid.h"
#include "sdk/service.h"
#include "sdk/token.h"

/// Only the kinds from OleDb to Web are saved.
enum class ConnectionKind : u32 {
  Unknown = 0,
  OleDb = 1,
  Odbc = 2,
  /// A web query that fills an XML map.
  XmlMap = 3,
  Text = 4,
  Web = 5,
  Finder = 10,
};

/// A database connection that a macro has made from a record set, without a connection string.
enum class RecordsetKind : u32 { None = 0, Dao = 2, Ado = 7 };

enum class CommandType : u32 { None = 0, Cube = 1, Sql = 2, Table = 3, Default = 4, List = 5 };

struct DatabaseSettings {
  RecordsetKind recordset = RecordsetKind::None;
  CommandType commandType = CommandType::None;
  WStr command{};
  bool alwaysUseConnectionFile = false;
  /// The byte of the file that tells which strings follow, whose other bits a save gives back.
  std::optional<u8> flagsAsRead{};
  /// The code of the command's type as the file had it, which may name no type.
  std::optional<u32> commandTypeAsRead{};
};

enum class TextQualifier : i32 { DoubleQuote = 1, SingleQuote = 2, None = -4142 };

struct TextImportField {
  /// How its text is converted; 0 is the general way.
  u32 format = 0;
  /// Of a field of fixed width: its first character.
  u32 start = 0;

  bool operator==(const TextImportField&) const = default;
};

struct TextImportSettings {
  /// 1 Macintosh, 2 Windows, 3 MS-DOS, or the number that the format has for a code page.
  u32 origin = 2;
  /// Counted from 1.
  u32 firstRow = 1;
  /// Else the fields have fixed widths.
  bool delimited = true;
  bool tab = true;
  bool space = false;
  bool comma = false;
  bool semicolon = false;
  bool consecutiveDelimitersAsOne = false;
  bool promptForFile = true;
  TextQualifier qualifier = TextQualifier::DoubleQuote;
  /// Each is 0 when there is none.
  char16_t customDelimiter = 0;
  /// The character that a file keeps for a custom delimiter it does not use; saved as read.
  char16_t unusedDelimiterAsRead = 0;
  char16_t decimalSeparator = 0;
  char16_t thousandsSeparator = 0;
  std::vector<TextImportField> fields{};
  /// The flag word of the file, whose bits that no member holds a save gives back.
  std::optional<u32> flagsAsRead{};
  /// The file named its source file by an empty text rather than by none.
  bool sourceFileGivenEmpty = false;
};

/// When the connection is made anew for a refresh.
enum class ReconnectionMethod : u32 { AsRequired = 1, Always = 2, Never = 3 };

/// Whose credentials the connection uses.
enum class CredentialsMethod : u8 { Integrated = 0, None = 1, Stored = 2, Prompt = 3 };

enum class WebFormatting : u32 { All = 1, RichText = 2, None = 3 };

struct ParameterPrompt {
  WStr text;
};

struct ConnectionParameter {
  WStr name;
  /// The user is asked, or the token is a constant or the reference to the cell with the value.
  std::variant<ParameterPrompt, Token> source{};
  /// Of a reference to a cell: the mark of a formula that is worked out at every change, where
  /// the file put one in front of it.
  std::optional<VolatileMarkToken> volatileMark{};
  bool refreshOnChange = false;
  /// The flag word of the file, whose bits that no member holds a save gives back.
  std::optional<u32> flagsAsRead{};
};

/// A table of a web page, by its name or by its number counted from 1.
using WebTable = std::variant<WStr, u32>;

struct WebSettings {
  WebFormatting formatting = WebFormatting::None;
  /// Only tables are taken: those of `tables`, or all when that is empty.
  bool tablesOnly = false;
  std::vector<WebTable> tables{};
  bool preformattedTextToColumns = false;
  bool consecutiveDelimitersAsOne = false;
  /// Of preformatted text: its first row decides the columns.
  bool columnsByFirstRow = false;
  /// Made by a version that knew only the oldest way of importing pages.
  bool oldestImport = false;
  /// Dates are taken as text.
  bool datesAsText = false;
  /// Refreshed by a version that knows the newer way of importing pages.
  bool newerImport = false;
  WStr postText{};
  /// The page on which the user edits the query.
  WStr editPage{};
  /// Of a web query or a database query.
  std::vector<ConnectionParameter> parameters{};
  /// The flag word of the file, whose bits that no member holds a save gives back.
  std::optional<u32> flagsAsRead{};
  /// The byte of the file that tells which strings follow, kept the same way.
  std::optional<u8> stringFlagsAsRead{};
};

struct Connection {
  ConnectionKind kind = ConnectionKind::Unknown;
  WStr name{};
  WStr description{};
  /// Without a prefix such as "ODBC;". Of a web query: its URL, unless the source is XML.
  WStr connectionString{};
  /// The file that holds the database.
  WStr dataFile{};
  /// A database's connection file, the text file, or the URL of an XML source.
  WStr sourceFile{};
  /// In minutes; 0 for never.
  u16 refreshInterval = 0;
  /// The version of the program that refreshed it last, and the oldest that can refresh it.
  u8 refreshedVersion = 2;
  u8 minRefreshableVersion = 2;
  bool savePassword = false;
  /// It stays open between refreshes.
  bool keepAlive = false;
  /// It has not been refreshed since it was made.
  bool neverRefreshed = false;
  bool backgroundQuery = false;
  bool refreshOnLoad = false;
  /// What it has fetched is saved with the book.
  bool saveData = true;
  /// The user has removed it, and it is kept only for what still refers to it.
  bool deleted = false;
  ReconnectionMethod reconnection = ReconnectionMethod::AsRequired;
  CredentialsMethod credentials = CredentialsMethod::Integrated;
  /// The application id under which a sign-on service keeps the credentials; may be empty.
  WStr signOnId{};

  /// Each matters only for its kinds.
  DatabaseSettings database{};
  TextImportSettings text{};
  WebSettings web{};

  /// What the revisions of a shared book know it by.
  std::optional<GUID> uid{};
  /// The id that the file gave it, which a save keeps while no other connection has it.
  std::optional<u32> idAsRead{};
  /// The flag word of the file, whose bits that no member holds a save gives back.
  std::optional<u32> flagsAsRead{};
  /// The byte that the file keeps after the one of the password.
  u8 reservedAsRead = 0;
  /// The byte of the password as the file had it, which may name neither way.
  std::optional<u8> passwordAsRead{};
};

/// A connection is known by its index, which it keeps.
class IConnections : public Service<BookService::Connections> {
 public:
  /// Valid until one is added.
  virtual std::span<const Connection> All() const = 0;

  /// Always appends, and returns the index.
  virtual i32 Add(Connection connection) = 0;
};
