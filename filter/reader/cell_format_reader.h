#pragma once

#include <unordered_map>

#include "filter/core/biff12/record_arena.h"
#include "filter/core/biff12/record_reader.h"
#include "sdk/styles.h"

namespace xlsb {

class KImportedStyles;
class KXlsbImportContext;

/// Reads the fonts, number formats, fills, borders, XFs and named styles of the styles part.
class KCellFormatReader {
 public:
  explicit KCellFormatReader(KXlsbImportContext& context);

  /// Takes the current record when it is one of those.
  bool Offer(const KXlsbRecordReader& records);

  /// Hands the styles and the cell formats to the host, once all that they refer to is read.
  void Finish();

 private:
  enum class XfList { None, Styles, Cells };

  static constexpr StyleId kNoStyle = 0xFFFFFFFF;

  struct XfRecord {
    u16 parent;
    u16 numberFormat;
    u16 font;
    u16 fill;
    u16 border;
    u8 rotation;
    u8 indent;
    u16 flags;
    u8 attributeGroups;
    u8 unusedByte;
  };

  struct StyleRecord {
    u32 xf;
    CellStyle style;
  };

  void OnBrtFmt(FieldCursor fields);
  void OnBrtFont(FieldCursor fields);
  void OnBrtFill(FieldCursor fields);
  void OnBrtBorder(FieldCursor fields);
  void OnBrtBeginCellStyleXFs(FieldCursor) { xfList_ = XfList::Styles; }
  void OnBrtBeginCellXFs(FieldCursor) { xfList_ = XfList::Cells; }
  void OnEndOfXfs(FieldCursor) { xfList_ = XfList::None; }
  void OnBrtXF(FieldCursor fields);
  void OnBrtBeginStyles(FieldCursor) { inStyles_ = true; }
  void OnBrtEndStyles(FieldCursor) { inStyles_ = false; }
  void OnBrtStyle(FieldCursor fields);
  void OnBrtUid(FieldCursor fields) { styleId_ = fields.Guid(); }

  StyleRecord ReadStyle(FieldCursor fields, std::optional<GUID> styleId) const;
  XlsbCellFormat ConvertXf(const XfRecord& xf, XfList list) const;
  void BuildCellStyles();
  void ConvertCellXfs();
  std::optional<StyleId> ParentOf(const XfRecord& xf) const;

  KXlsbImportContext& context_;
  KImportedStyles& imported_;
  IStyles& host_;
  XfList xfList_ = XfList::None;
  std::vector<XlsbFill> fills_;
  /// Decoded for each format that names one, since a border takes many times its record.
  RecordArena borders_;
  std::vector<XfRecord> styleXfs_;
  std::vector<XfRecord> cellXfs_;
  /// Read again once the XFs are, since a style made of one takes many times its record; with
  /// the ids that precede some of them, by their places.
  RecordArena styles_;
  std::unordered_map<size_t, GUID> styleIds_;
  /// By the places of the XFs, kNoStyle where none names it.
  std::vector<StyleId> stylesByXf_;
  u32 normalXf_ = 0;

  /// Of the style that follows.
  std::optional<GUID> styleId_;
  bool inStyles_ = false;
};

}  // namespace xlsb
