#include "filter/reader/shared_strings_reader.h"

#include "filter/core/biff12/record_handler_map.h"
#include "filter/core/import_context.h"
#include "filter/reader/sst_chunk_table.h"
#include "sdk/results.h"

namespace xlsb {

KSstPartHandler::KSstPartHandler(KXlsbImportContext& context)
    : context_(context), records_(context.GetProgressCallback()) {}

void KSstPartHandler::Read(IStream& stream) {
  static constexpr auto kHandlers = MakeHandlerMap<KSstPartHandler>({
      {BrtSSTItem, &KSstPartHandler::OnBrtSSTItem},
  });
  records_.Attach(stream);
  if (!records_.PeekType()) return;
  if (!kHandlers.ReadThrough(BrtEndSst, *this, records_)) Throw(kDamagedPart);
}

void KSstPartHandler::OnBrtSSTItem(FieldCursor fields) {
  context_.ThrowIfCancelled();
  context_.SharedStrings().Append(ReadRichStr(fields, context_.Styles()));
}

}  // namespace xlsb
