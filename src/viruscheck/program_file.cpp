/*
 * Opens the executable by its fixed name and turns a DOS code into a failed outcome, whose text
 * leaves its bracket open for kDecimalCode to close.
 */
#include "viruscheck/program_file.h"

#include "platform/cp857.h"
#include "platform/dos.h"

namespace viruscheck {

int OpenProgramFile(shell::ByteFile& file) {
  int error = 0;
  file.Open(platform::kProgramFileName, error);
  return error;
}

shell::Outcome CannotOpen(int error) {
  return shell::Outcome::Failed({shell::MessageForm::kDecimalCode, "Dosya açılamıyor! ("_cp, error});
}

shell::Outcome CannotRead(int error) {
  return shell::Outcome::Failed({shell::MessageForm::kDecimalCode, "Dosya okunamıyor! ("_cp, error});
}

}  // namespace viruscheck
