#include "viruscheck/program_file.h"

#include <string_view>

#include "platform/cp857.h"
#include "platform/dos.h"

namespace viruscheck {

namespace {

// "<text> ( code )" in the light grey of the report, then a beep.
void ReportFileError(shell::Console& console, std::string_view text, int error) {
  console.SetColors(7, 0);
  if (console.col() != 1) console.PrintLine();
  console.Print(text);
  console.PrintNumber(error);
  console.PrintLine(")");
  console.Beep();
}

}  // namespace

bool OpenProgramFile(shell::Console& console, shell::ByteFile& file) {
  int error = 0;
  file.Open(platform::kProgramFileName, error);
  if (error == 0) return true;
  ReportFileError(console, "Dosya açılamıyor! ("_cp, error);
  return false;
}

void ReportReadError(shell::Console& console, int error) {
  ReportFileError(console, "Dosya okunamıyor! ("_cp, error);
}

}  // namespace viruscheck
