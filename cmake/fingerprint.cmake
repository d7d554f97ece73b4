# Records the fingerprint of a dorvekap executable in the file itself: finds
# the marker that src/viruscheck/fingerprint.cpp puts before its 32-byte
# slot, writes the place-holder into the slot, takes the SHA-256 of the whole
# file and writes its first 16 bytes, as 32 upper-case hexadecimal digits,
# over the place-holder. Run after every link and over the installed file:
#   cmake -DEXECUTABLE=<file> -P fingerprint.cmake
cmake_minimum_required(VERSION 3.25)

set(marker "<dorvekap fingerprint follows>")
set(placeholder "<dorvekap fingerprint goes here>")

if(NOT EXECUTABLE OR NOT EXISTS "${EXECUTABLE}")
  message(FATAL_ERROR "fingerprint: no executable given (EXECUTABLE=${EXECUTABLE})")
endif()

# Fails and removes the executable, so that no file with a wrong
# fingerprint is left behind to report a virus that is not there.
function(fail text)
  file(REMOVE "${EXECUTABLE}")
  message(FATAL_ERROR "fingerprint: ${text}")
endfunction()

# The marker must stand exactly once, on a byte boundary.
file(READ "${EXECUTABLE}" contents HEX)
string(HEX "${marker}" marker_hex)
string(FIND "${contents}" "${marker_hex}" first)
string(FIND "${contents}" "${marker_hex}" last REVERSE)
unset(contents)
if(first EQUAL -1)
  fail("the marker is not in ${EXECUTABLE}; is the self-check linked in?")
endif()
math(EXPR odd "${first} % 2")
if(NOT first EQUAL last OR odd)
  fail("the marker stands more than once in ${EXECUTABLE}")
endif()
string(LENGTH "${marker}" marker_length)
math(EXPR slot "${first} / 2 + ${marker_length}")

# Writes the 32 characters of text into the slot and reads them back.
function(write_slot text)
  set(text_file "${EXECUTABLE}.fingerprint")
  file(WRITE "${text_file}" "${text}")
  execute_process(
    COMMAND dd "if=${text_file}" "of=${EXECUTABLE}" bs=1 "seek=${slot}" count=32 conv=notrunc status=none
    RESULT_VARIABLE dd_result)
  file(REMOVE "${text_file}")
  if(NOT dd_result EQUAL 0)
    fail("writing into ${EXECUTABLE} failed (${dd_result})")
  endif()
  file(READ "${EXECUTABLE}" written OFFSET ${slot} LIMIT 32 HEX)
  string(HEX "${text}" text_hex)
  if(NOT written STREQUAL text_hex)
    fail("the slot in ${EXECUTABLE} holds ${written}, not ${text_hex}")
  endif()
endfunction()

write_slot("${placeholder}")
file(SHA256 "${EXECUTABLE}" hash)
string(SUBSTRING "${hash}" 0 32 digits)
string(TOUPPER "${digits}" digits)
write_slot("${digits}")
