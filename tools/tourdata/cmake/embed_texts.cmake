# Writes OUT, a C++ source defining one std::string_view per text file in
# TEXTS, named after the file (town_map.txt -> EmbeddedText_town_map).
set(body "// Generated from the text sources of tourdata; edit those, not this.\n#include <string_view>\n\nnamespace tourdata {\n")
foreach(path IN LISTS TEXTS)
  get_filename_component(stem ${path} NAME_WE)
  file(READ ${path} content)
  string(FIND "${content}" ")tourtext\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${path} contains the raw-string delimiter )tourtext\"")
  endif()
  string(APPEND body "extern const std::string_view EmbeddedText_${stem};\nconst std::string_view EmbeddedText_${stem} = R\"tourtext(${content})tourtext\";\n")
endforeach()
string(APPEND body "}  // namespace tourdata\n")
file(WRITE ${OUT} "${body}")
