# Writes the web page of /H as a C++ header: the page's HTML template and its
# script, each as a string constant (kPageTemplate, kPageScript), so that they
# stay ordinary .html and .js files in the source tree. Run at build time:
#   cmake -DTEMPLATE=<html> -DSCRIPT=<js> -DOUTPUT=<header> -P web_page.cmake
cmake_minimum_required(VERSION 3.25)

set(delimiter "dorvekap_page")

# Appends the file's text to `header` as the raw string constant `name`.
function(embed name file)
  file(READ "${file}" text)
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "web_page: ${file} holds the end of a raw string, )${delimiter}\"")
  endif()
  set(header "${header}inline constexpr std::string_view ${name} = R\"${delimiter}(${text})${delimiter}\";\n"
      PARENT_SCOPE)
endfunction()

set(header "// Made by cmake/web_page.cmake from ${TEMPLATE} and ${SCRIPT}.\n#pragma once\n\n")
string(APPEND header "#include <string_view>\n\nnamespace picture {\n\n")
embed(kPageTemplate "${TEMPLATE}")
embed(kPageScript "${SCRIPT}")
string(APPEND header "\n}  // namespace picture\n")
file(WRITE "${OUTPUT}.new" "${header}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
