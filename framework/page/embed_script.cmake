# Writes INPUT into OUTPUT as a C++ string constant fw::page_bridge_script.
file(READ "${INPUT}" _script)
file(WRITE "${OUTPUT}" "// Generated from page/bridge.js by the build.\n#include <string_view>\n\nnamespace fw {\nextern const std::string_view page_bridge_script;\nconst std::string_view page_bridge_script = R\"bridge_script(${_script})bridge_script\";\n}  // namespace fw\n")
