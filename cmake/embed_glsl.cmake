# Writes OUTPUT, a C++ header that holds every GLSL file of SOURCES as a render::ShaderSource
# constant (kWindow for window.glsl, kUnlitTexture for unlit_texture.glsl) in namespace
# NAMESPACE, so a module's shader registrations carry their GLSL and the program needs no files
# at run time. FILE_PREFIX is put before each file name in compiler messages. Run as
# `cmake -P` by hoverweb_embed_glsl (cmake/modules.cmake).
string(REPLACE "," ";" files "${SOURCES}")
set(out "// Generated from ${FILE_PREFIX} by cmake/embed_glsl.cmake; do not edit.\n#pragma once\n\n")
string(APPEND out "#include \"platform/render/shader.h\"\n\nnamespace ${NAMESPACE} {\n\n")
foreach(file IN LISTS files)
  get_filename_component(name ${file} NAME)
  get_filename_component(stem ${file} NAME_WE)
  string(REPLACE "_" ";" words "${stem}")
  set(constant "k")
  foreach(word IN LISTS words)
    string(SUBSTRING "${word}" 0 1 first)
    string(SUBSTRING "${word}" 1 -1 rest)
    string(TOUPPER "${first}" first)
    string(APPEND constant "${first}${rest}")
  endforeach()
  file(READ ${file} text)
  string(APPEND out "inline constexpr render::ShaderSource ${constant}{\"${FILE_PREFIX}${name}\",\n")
  string(APPEND out "    R\"glsl(${text})glsl\"};\n\n")
endforeach()
string(APPEND out "}  // namespace ${NAMESPACE}\n")
file(WRITE ${OUTPUT}.tmp "${out}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
