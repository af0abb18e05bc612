# cmake -DOUTPUT=file.cpp -DNAME=kArray -DINPUTS="a.png;b.png" -P EmbedFiles.cmake
# Writes a C++ source holding each input's bytes, as an array of EmbeddedFile named NAME.
set(arrays "")
set(entries "")
set(index 0)
foreach(input ${INPUTS})
  file(READ ${input} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n"
         bytes "${bytes}")
  string(APPEND arrays "const unsigned char kFile${index}[] = {\n${bytes}};\n")
  string(APPEND entries "    {kFile${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}.new "// Generated at build time by cmake/EmbedFiles.cmake.
#include \"frame/embedded_file.h\"

namespace {
${arrays}}  // namespace

extern const EmbeddedFile ${NAME}[] = {
${entries}};
extern const int ${NAME}Count = ${index};
")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
