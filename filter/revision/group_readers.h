// The changes that take several records. Each function starts on the group's begin record, hands
// the change to the importer and stays on the end record. A log that ends first is kDamagedPart.
#pragma once

namespace xlsb {

class KXlsbRecordReader;
struct RevisionImport;

void ReadCellChange(KXlsbRecordReader& records, RevisionImport& import);
void ReadFormatChange(KXlsbRecordReader& records, RevisionImport& import);
void ReadCellMove(KXlsbRecordReader& records, RevisionImport& import);
void ReadInsertDelete(KXlsbRecordReader& records, RevisionImport& import);

}  // namespace xlsb
