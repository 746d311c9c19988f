/*
 * Adds the macro project, the control project and the command bars to the workbook part, each from
 * content that the book already holds.
 */
#include "filter/writer/macro_parts_writer.h"

#include "filter/writer/kept_parts_writer.h"
#include "filter/writer/writer_env.h"
#include "sdk/book_status.h"
#include "sdk/macros.h"
#include "sdk/package_parts.h"

namespace xlsb {

void WriteVbaProject(const KXlsbWriterEnv& env) {
  // The flag stops the VBA project and its signatures; the two functions below do not look at it.
  if (env.Book().Get<IBookStatus>().Has(BookFlag::DiscardMacros)) return;
  const auto* project = env.Book().Get<IVbaProject>().Storage();
  if (!project) return;
  // A compound file is written out of order, which a part does not allow.
  const auto file = CreateMemoryStream();
  WriteCompoundFile(*project, *file);
  auto& part = env.GetWorkbookPart().AddVbaProjectPart();
  // The signatures become parts of the project part, not of the workbook part.
  AddKeptParts(part, env.Book().Get<IVbaProject>().Signatures());
  part.Persist(ReadAll(*file));
}

void WriteControlProject(const KXlsbWriterEnv& env) {
  const auto content = env.Book().Get<IControlProject>().Content();
  if (content) env.GetWorkbookPart().AddXovProjectPart().Persist(*content);
}

void WriteCommandBars(const KXlsbWriterEnv& env) {
  const auto content = env.Book().Get<ICommandBars>().Content();
  if (content) env.GetWorkbookPart().AddCommandBarPart().Persist(*content);
}

}  // namespace xlsb
