#pragma once

#include "filter/reader/cell_format_reader.h"
#include "filter/reader/table_style_reader.h"

namespace xlsb {

/// Reads the styles part into the host, and leaves the meaning of its indexes in the context.
class KStylesPartHandler {
 public:
  explicit KStylesPartHandler(KXlsbImportContext& context);

  /// Throws kDamagedPart for a part that lacks its end, since no cell would have its format.
  void Read(IStream& stream);

 private:
  void OnBrtDXF(FieldCursor fields);
  void OnBrtDxf14(FieldCursor fields);
  void OnBrtBeginIndexedColors(FieldCursor);
  void OnBrtIndexedColor(FieldCursor fields);
  void OnBrtEndIndexedColors(FieldCursor);
  void OnBrtMRUColor(FieldCursor fields);
  void OnBrtKnownFonts(FieldCursor);

  KXlsbImportContext& context_;
  IStyles& host_;
  KXlsbRecordReader records_;
  KCellFormatReader cellFormats_;
  KTableStyleReader tableStyles_;
  std::optional<Palette> palette_;
  size_t nextPaletteEntry_ = 0;
};

}  // namespace xlsb
