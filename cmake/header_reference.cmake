# Post-link step of `dorvekap`: writes the executable's own first 16 bytes,
# as 32 upper-case hexadecimal digits, over the place-holder that
# src/viruscheck/header_reference.cpp reserves, so that /V on the file just
# built finds its header unchanged. Run as
#   cmake -DEXECUTABLE=<file> -P header_reference.cmake
cmake_minimum_required(VERSION 3.25)

set(placeholder "<dorvekap header reference slot>")

if(NOT EXECUTABLE OR NOT EXISTS "${EXECUTABLE}")
  message(FATAL_ERROR "header_reference: no executable given (EXECUTABLE=${EXECUTABLE})")
endif()

# Fails the build and removes the executable, so that no file with a wrong
# reference is left behind to report a virus that is not there.
function(fail text)
  file(REMOVE "${EXECUTABLE}")
  message(FATAL_ERROR "header_reference: ${text}")
endfunction()

file(READ "${EXECUTABLE}" header LIMIT 16 HEX)
string(TOUPPER "${header}" digits)
string(LENGTH "${digits}" digit_count)
if(NOT digit_count EQUAL 32)
  fail("${EXECUTABLE} is shorter than 16 bytes")
endif()

# The place-holder must stand exactly once, on a byte boundary.
file(READ "${EXECUTABLE}" contents HEX)
string(HEX "${placeholder}" placeholder_hex)
string(FIND "${contents}" "${placeholder_hex}" first)
string(FIND "${contents}" "${placeholder_hex}" last REVERSE)
unset(contents)
if(first EQUAL -1)
  fail("the place-holder is not in ${EXECUTABLE}; is the self-check linked in?")
endif()
math(EXPR odd "${first} % 2")
if(NOT first EQUAL last OR odd)
  fail("the place-holder stands more than once in ${EXECUTABLE}")
endif()
math(EXPR offset "${first} / 2")

set(digits_file "${EXECUTABLE}.header_reference")
file(WRITE "${digits_file}" "${digits}")
execute_process(
  COMMAND dd "if=${digits_file}" "of=${EXECUTABLE}" bs=1 "seek=${offset}" count=32 conv=notrunc status=none
  RESULT_VARIABLE dd_result)
file(REMOVE "${digits_file}")
if(NOT dd_result EQUAL 0)
  fail("writing into ${EXECUTABLE} failed (${dd_result})")
endif()

# Read both back: the slot must now hold the header's digits.
file(READ "${EXECUTABLE}" written OFFSET ${offset} LIMIT 32 HEX)
string(HEX "${digits}" digits_hex)
if(NOT written STREQUAL digits_hex)
  fail("the place-holder in ${EXECUTABLE} now holds ${written}, not the hexadecimal digits ${digits_hex}")
endif()
