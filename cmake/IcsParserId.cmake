# Writes OUT, a header naming the calendar parser by a hash of its SOURCES:
#   cmake -DOUT=<header> -DSOURCES=<file;file;...> -P IcsParserId.cmake
set(hashes "")
foreach(source IN LISTS SOURCES)
  file(SHA1 "${source}" hash)
  string(APPEND hashes "${hash}")
endforeach()
string(SHA1 id "${hashes}")
file(WRITE "${OUT}" "#pragma once\n\n// Generated: a hash of the sources of the calendar parser.\n#define PLOVIK_ICS_PARSER_ID \"${id}\"\n")
