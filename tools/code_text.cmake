# The text of a source file as the tree checks read it: comments and the
# contents of string literals taken out (the quotes stay), ; written as @
# and [ ] as `open` and `close`, so that CMake's lists leave the text whole.
# Each check chooses the brackets' stand-ins its own reading needs.
function(code_text path out open close)
  file(READ "${path}" text)
  string(REPLACE "\\\"" "" text "${text}")
  string(REGEX REPLACE "\"[^\"\n]*\"" "\"\"" text "${text}")
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" " " text "${text}")
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  string(REPLACE ";" "@" text "${text}")
  string(REPLACE "[" "${open}" text "${text}")
  string(REPLACE "]" "${close}" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
