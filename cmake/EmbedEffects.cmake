# Turns the effect files into a C++ table of their texts (run with cmake -P).
# In: INPUTS (a ;-list of .glsl files, passed with | between them), OUTPUT.
string(REPLACE "|" ";" files "${INPUTS}")
set(body "// Made by the build from src/resources/effects; do not edit.\n#include <vector>\n\nnamespace platform::gfx {\n\nconst std::vector<const char*>& EmbeddedEffectTexts()\n{\n    static const std::vector<const char*> texts = {\n")
foreach(file ${files})
  file(READ ${file} text)
  string(APPEND body "        R\"glsl(${text})glsl\",\n")
endforeach()
string(APPEND body "    };\n    return texts;\n}\n\n} // namespace platform::gfx\n")
file(WRITE ${OUTPUT}.new "${body}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUTPUT}.new ${OUTPUT})
