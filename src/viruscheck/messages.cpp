/*
 * Builds the failed outcomes; both texts end in an open bracket, with the code passed separately
 * as a number.
 */
#include "viruscheck/messages.h"

#include "pc/cp857.h"

namespace viruscheck {

shell::Outcome CannotOpen(int error) {
  return shell::Outcome::Failed({shell::MessageForm::kDecimalCode, "Dosya açılamıyor! ("_cp, error});
}

shell::Outcome CannotRead(int error) {
  return shell::Outcome::Failed({shell::MessageForm::kDecimalCode, "Dosya okunamıyor! ("_cp, error});
}

}  // namespace viruscheck
