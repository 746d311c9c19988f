/*
 * Names failures for what() and turns the exception being handled back into a code by rethrowing
 * it; outside a handler, that rethrow ends the program.
 */
#include "platform/result.h"

#include <new>

const char* yx_exception::what() const noexcept { return "operation failed"; }

const char* UbfException::what() const noexcept { return "ubf - disk io error"; }

void Throw(HRESULT code) { throw yx_exception(code); }

HRESULT CurrentExceptionResult() noexcept {
  try {
    throw;
  } catch (const yx_exception& failure) {
    return failure.Code();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}
