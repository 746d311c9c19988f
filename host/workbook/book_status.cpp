/*
 * Admits one save at a time, and none with open batches or abandoned sheets.
 */
#include "host/workbook/book_status.h"

#include "platform/result.h"

namespace host {

void BookStatus::BeginSave() {
  if (saving_ || openBatches_ > 0 || !abandonedSheets_.empty()) Throw(E_UNEXPECTED);
  saving_ = true;
}

}  // namespace host
