// The NetdiskSupbooks item: the file ids of the linked workbooks that lie on a cloud disk.
#pragma once

class OpenXmlPart;

namespace xlsb {

class KXlsbImportContext;
class KXlsbWriterEnv;

/// After the external links. An entry that matches none of them is ignored.
void ReadNetdiskSupbooks(OpenXmlPart& item, KXlsbImportContext& context);

/// After the external links. Without such books there is no item.
void WriteNetdiskSupbooks(const KXlsbWriterEnv& env);

}  // namespace xlsb
