/*
 * Streams the book's theme as XML into a newly added theme part, with the host's output between
 * document start and end.
 */
#include "filter/writer/theme_writer.h"

#include "filter/writer/writer_env.h"
#include "filter/xmlparts/xml_writer.h"
#include "sdk/package_parts.h"
#include "sdk/theme.h"

namespace xlsb {

void WriteThemePart(KXlsbWriterEnv& env) {
  OpenXmlPart& part = env.GetWorkbookPart().AddThemePart();
  KXmlWriter writer(part);
  writer.StartDocument();
  env.Book().Get<ITheme>().WriteTheme(writer, part);
  writer.EndDocument();
}

}  // namespace xlsb
