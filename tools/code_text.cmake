# The text of a source file as the tree checks read it: comments and the
# contents of string literals taken out (the quotes stay), and ; written as
# @ so that CMake's lists leave the text whole. Brackets are left to the
# caller, which makes them harmless as its own reading needs.
function(code_text path out)
  file(READ "${path}" text)
  string(REPLACE "\\\"" "" text "${text}")
  string(REGEX REPLACE "\"[^\"\n]*\"" "\"\"" text "${text}")
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" " " text "${text}")
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  string(REPLACE ";" "@" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
