# The map check on small trees of its own: a tree whose map holds, then
# the same tree with one claim made untrue (a function, record or variable
# not where the map puts it, a run setting without its word or in the
# wrong row of the table, a README naming a caller that does not call its
# folder), each judged by the check and compared with the expected verdict
# and the words its refusal must hold.
#
#   cmake -DCHECK=<check_map.cmake> -DWORK=<scratch dir> -P this file

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED CHECK OR NOT DEFINED WORK)
  message(FATAL_ERROR "usage: cmake -DCHECK=... -DWORK=... -P check_map_cases.cmake")
endif()

set(kMap [=[
# Map

`NSxFun` (driver/a.cpp) fills `NSxRec` (run/r.h) with `NSkvnxGlob`
(run/g.cpp) and `NSkvnxExt` (run/r.h).

## Run globals

The debug settings (`NSkvnxDbgA` to `NSkvnxDbgB`) are all INIT.

| word | who sets them | settings |
|---|---|---|
| INIT | the driver | `NSkvnxA` |
| per area | the stages, area by area | `NSkvnxB` |

## Layers

Nothing more.
]=])
set(kRun [=[
#pragma once
extern int NSkvnxA;  // [INIT]
extern int NSkvnxB;  // [per area]
extern int NSkvnxDbgA;  // [INIT] DBGA
extern int NSkvnxDbgB;  // [INIT]
inline int& NSkvnxOther = NSkvnxA;
]=])
set(kClaims [=[
set(kMapClaims
  "fn|NSxFun|driver/a.cpp"
  "rec|NSxRec|run/r.h"
  "glob|NSkvnxGlob|run/g.cpp"
  "ext|NSkvnxExt|run/r.h")
]=])

# The tree whose map holds.
function(base_tree tree)
  file(REMOVE_RECURSE "${tree}")
  file(WRITE "${tree}/ARCHITECTURE.md" "${kMap}")
  file(WRITE "${tree}/run/nskvn_run.h" "${kRun}")
  file(WRITE "${tree}/claims.cmake" "${kClaims}")
  file(WRITE "${tree}/driver/a.cpp"
       "#include \"scan/nsscn.h\"\n\n// NSxFun() { in a comment\nint NSxFun(int a,\n           int b) {\n  return a + b;\n}\n")
  file(WRITE "${tree}/run/r.h" "#pragma once\nstruct NSxRec {\n  int a[4];\n};\nextern int NSkvnxExt;\n")
  file(WRITE "${tree}/run/g.cpp" "#include \"run/r.h\"\nint NSkvnxGlob[2] = {0, 0};\n")
  file(WRITE "${tree}/scan/nsscn.h" "#pragma once\n")
  file(WRITE "${tree}/scan/README.md"
       "# scan/\n\n**Called by:** the stage (driver/a.cpp, driver/*.cpp, driver). It calls\nboundary/ for its lines.\n\n**Records in:** common/ (not a caller).\n")
  file(WRITE "${tree}/boundary/b.cpp" "int f() { return 0; }\n")
endfunction()

set(failures 0)

# Runs the check on the tree and counts a failure when its verdict is not
# `verdict` or its output does not hold `expect`; the tree is removed after.
function(judge name tree verdict expect)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -DCLAIMS=${tree}/claims.cmake
                          -P ${CHECK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(got fail)
  if(rc EQUAL 0)
    set(got pass)
  endif()
  set(bad "")
  if(NOT got STREQUAL verdict)
    set(bad "expected ${verdict}, got ${got}")
  elseif(NOT expect STREQUAL "")
    string(FIND "${out}${err}" "${expect}" at)
    if(at EQUAL -1)
      set(bad "the output does not hold \"${expect}\"")
    endif()
  endif()
  if(NOT bad STREQUAL "")
    message("case ${name}: ${bad}\n${out}${err}")
    math(EXPR failures "${failures} + 1")
    set(failures ${failures} PARENT_SCOPE)
  endif()
  file(REMOVE_RECURSE "${tree}")
endfunction()

set(t "${WORK}/tree")

base_tree("${t}")
judge(map_holds "${t}" pass "claims of ARCHITECTURE.md")

# Claims of the map.
base_tree("${t}")
file(WRITE "${t}/driver/a.cpp" "#include \"scan/nsscn.h\"\nint NSxFun(int a, int b);\n")
file(WRITE "${t}/driver/b.cpp" "int NSxFun(int a, int b) { return a + b; }\n")
judge(function_only_declared_there "${t}" fail "puts NSxFun in driver/a.cpp, which holds no function")

base_tree("${t}")
file(WRITE "${t}/driver/a.cpp" "#include \"scan/nsscn.h\"\nint g() { return NSxFun(1, 2); }\n")
file(WRITE "${t}/driver/b.cpp" "int NSxFun(int a, int b) { return a + b; }\n")
file(WRITE "${t}/claims.cmake" "set(kMapClaims \"fn|NSxFun|driver/\")\n")
judge(function_in_the_folder "${t}" pass "")

base_tree("${t}")
file(WRITE "${t}/common/c.cpp" "int NSxFun(int a, int b) { return a + b; }\n")
file(WRITE "${t}/claims.cmake" "set(kMapClaims \"fn|NSxFun|model/\")\n")
judge(function_in_another_folder "${t}" fail "puts NSxFun in model/")

base_tree("${t}")
file(WRITE "${t}/run/r.h" "#pragma once\nstruct NSxRec;\nextern int NSkvnxExt;\n")
judge(record_only_named_there "${t}" fail "puts NSxRec in run/r.h, which holds no record")

base_tree("${t}")
file(WRITE "${t}/run/g.cpp" "extern int NSkvnxGlob[2];\nint f() { return NSkvnxGlob[0]; }\n")
judge(variable_only_declared_there "${t}" fail "puts NSkvnxGlob in run/g.cpp, which holds no variable")

base_tree("${t}")
file(WRITE "${t}/run/r.h" "#pragma once\nstruct NSxRec {\n  int a;\n};\n")
judge(extern_declaration_gone "${t}" fail "puts NSkvnxExt in run/r.h")

base_tree("${t}")
file(WRITE "${t}/claims.cmake" "${kClaims}\nlist(APPEND kMapClaims \"fn|NSxGone|driver/a.cpp\")\n")
judge(claim_the_map_does_not_make "${t}" fail "ARCHITECTURE.md does not name NSxGone")

# The run globals.
base_tree("${t}")
file(APPEND "${t}/run/nskvn_run.h" "extern double NSkvnxC;\n")
judge(setting_without_its_word "${t}" fail "declares NSkvnxC without the word")

base_tree("${t}")
file(APPEND "${t}/run/nskvn_run.h" "extern double NSkvnxC[2];  // [constants]\n")
judge(setting_left_out_of_the_table "${t}" fail "leaves out NSkvnxC ([constants]")

base_tree("${t}")
string(REPLACE "| `NSkvnxA` |" "| `NSkvnxA`, `NSkvnxB` |" map "${kMap}")
file(WRITE "${t}/ARCHITECTURE.md" "${map}")
judge(setting_in_the_wrong_row "${t}" fail "lists NSkvnxB under INIT; run/nskvn_run.h says [per area]")

base_tree("${t}")
string(REPLACE "| `NSkvnxB` |" "| `NSkvnxB`, `NSkvnxGone` |" map "${kMap}")
file(WRITE "${t}/ARCHITECTURE.md" "${map}")
judge(setting_the_header_lacks "${t}" fail "lists NSkvnxGone under per area")

base_tree("${t}")
string(REPLACE "NSkvnxDbgB;  // [INIT]" "NSkvnxDbgB;  // [SET S_MODEL]" run "${kRun}")
file(WRITE "${t}/run/nskvn_run.h" "${run}")
judge(debug_range_not_init "${t}" fail "says NSkvnxDbgB is INIT; run/nskvn_run.h says [SET S_MODEL]")

base_tree("${t}")
string(REPLACE "## Run globals" "## Globals" map "${kMap}")
file(WRITE "${t}/ARCHITECTURE.md" "${map}")
judge(no_table_of_run_globals "${t}" fail "no section \"Run globals\"")

# The callers of the folder READMEs.
base_tree("${t}")
file(WRITE "${t}/scan/README.md" "# scan/\n\n**Called by:** the stage (driver/a.cpp) and common/.\n")
file(WRITE "${t}/common/c.cpp" "int g() { return 0; }\n")
judge(caller_that_does_not_call "${t}" fail "scan/README.md names common as a caller, and none of its files")

base_tree("${t}")
file(WRITE "${t}/scan/README.md" "# scan/\n\n**Entries:** `NSscnX` (driver/ and common/);\n`NSscnY` (driver).\n")
file(WRITE "${t}/common/c.cpp" "// #include \"scan/nsscn.h\"\nint g() { return 0; }\n")
judge(entry_caller_that_does_not_call "${t}" fail "names common as a caller")

base_tree("${t}")
file(WRITE "${t}/scan/README.md" "# scan/\n\n**Called by:** driver/zz.cpp.\n")
judge(caller_that_is_no_file "${t}" fail "names driver/zz.cpp as a caller, which is no file")

base_tree("${t}")
file(WRITE "${t}/driver/a.cpp" "int NSxFun(int a, int b) { return a + b; }\n")
judge(the_driver_does_not_call "${t}" fail "names driver/a.cpp as a caller")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} map case(s) gave the wrong verdict")
endif()
message("all map cases gave the expected verdict")
