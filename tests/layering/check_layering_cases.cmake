# The layering check on small trees of its own: each case writes one file
# with one include (and the header it names) into an empty tree, runs the
# check there and compares its verdict with the expected one. An include
# written with angle brackets is taken as written; any other is quoted. The
# trees hold a few files, so the listed upward pairs may go unused in them
# (KEEP_UNUSED_PAIRS) except in the cases that check exactly that.
#
#   cmake -DCHECK=<check_layering.cmake> -DWORK=<scratch dir> -P this file

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED CHECK OR NOT DEFINED WORK)
  message(FATAL_ERROR "usage: cmake -DCHECK=... -DWORK=... -P check_layering_cases.cmake")
endif()

# name | including file | include as written | header file made | verdict
set(kCases
  "base_uses_nothing_of_ours|base/bm_x.cpp|kernel/base/ykernel.h|kernel/base/ykernel.h|fail"
  "base_uses_itself|base/bm_x.cpp|base/bm.h|base/bm.h|pass"
  "kernel_uses_base|kernel/spline/x.cpp|base/bdg.h|base/bdg.h|pass"
  "kernel_does_not_use_entity|kernel/base/x.cpp|entity/nsapi.h|entity/nsapi.h|fail"
  "kernel_family_uses_earlier|kernel/trim/x.cpp|kernel/spline/yspline.h|kernel/spline/yspline.h|pass"
  "kernel_family_not_later|kernel/base/x.cpp|kernel/trim/ytrim.h|kernel/trim/ytrim.h|fail"
  "kernel_listed_upward_pair|kernel/surfacequery/x.cpp|kernel/trim/ytrim.h|kernel/trim/ytrim.h|pass"
  "kernel_unlisted_upward_pair|kernel/spline/x.cpp|kernel/surfacequery/ysurfacequery.h|kernel/surfacequery/ysurfacequery.h|fail"
  "angle_include_upward|kernel/base/x.cpp|<entity/nsapi.h>|entity/nsapi.h|fail"
  "angle_include_downward|model/x.cpp|<entity/nsapi.h>|entity/nsapi.h|pass"
  "angle_include_internal|entity/x.cpp|<base/bm_internal.h>|base/bm_internal.h|fail"
  "entity_uses_kernel|entity/x.cpp|kernel/base/zgeom.h|kernel/base/zgeom.h|pass"
  "entity_does_not_use_store|entity/x.h|store/nsplb.h|store/nsplb.h|fail"
  "entity_parks_model_forms|entity/x.cpp|model/nsglb.h|model/nsglb.h|pass"
  "model_uses_entity|model/x.cpp|entity/nsapi.h|entity/nsapi.h|pass"
  "store_does_not_use_projection|store/x.cpp|projection/nsprj.h|projection/nsprj.h|fail"
  "store_does_not_use_common|store/x.cpp|common/nscmn.h|common/nscmn.h|fail"
  "scan_uses_the_tool_touch|scan/x.cpp|projection/nsprj.h|projection/nsprj.h|pass"
  "projection_does_not_use_scan|projection/x.cpp|scan/nsscn.h|scan/nsscn.h|fail"
  "model_does_not_use_store|model/x.cpp|store/nsplb.h|store/nsplb.h|fail"
  "common_does_not_use_scan|common/x.cpp|scan/nsscn.h|scan/nsscn.h|fail"
  "boundary_uses_projection|boundary/x.cpp|projection/nsprj.h|projection/nsprj.h|pass"
  "projection_does_not_use_boundary|projection/x.cpp|boundary/nsbnd.h|boundary/nsbnd.h|fail"
  "offset_adds_to_the_cl_list|machining/offset/x.cpp|machining/pathout/nskvn_out.h|machining/pathout/nskvn_out.h|pass"
  "pathout_uses_offset|machining/pathout/x.cpp|machining/offset/nskvn_ofs.h|machining/offset/nskvn_ofs.h|pass"
  "offset_does_not_use_trace|machining/offset/x.cpp|machining/trace/nstrc.h|machining/trace/nstrc.h|fail"
  "model_uses_the_run_records|model/x.cpp|run/nskvn_run.h|run/nskvn_run.h|pass"
  "run_uses_entity|run/x.cpp|entity/nsapi.h|entity/nsapi.h|pass"
  "run_does_not_use_model|run/x.h|model/nsglb.h|model/nsglb.h|fail"
  "entity_not_the_run_records|entity/x.cpp|run/nskvn_run.h|run/nskvn_run.h|fail"
  "probe_model_includes_the_driver|model/zz_probe.cpp|driver/nskvn.h|driver/nskvn.h|fail"
  "machining_includes_the_driver|machining/offset/x.cpp|driver/nskvn.h|driver/nskvn.h|fail"
  "model_not_other_driver_headers|model/x.cpp|driver/nskvn_svc.h|driver/nskvn_svc.h|fail"
  "offsetedit_not_the_cl_list|machining/offsetedit/x.cpp|machining/pathout/nskvn_out.h|machining/pathout/nskvn_out.h|fail"
  "driver_uses_everything|driver/x.cpp|machining/trace/nstrc.h|machining/trace/nstrc.h|pass"
  "internal_header_stays_home|entity/x.cpp|base/bm_internal.h|base/bm_internal.h|fail"
  "internal_header_at_home|base/x.cpp|base/bm_internal.h|base/bm_internal.h|pass"
  "relative_include_of_a_neighbour|base/x.cpp|bm.h|base/bm.h|pass"
  "relative_include_upward|kernel/base/x.cpp|../../model/nsglb.h|model/nsglb.h|fail"
  "production_does_not_use_tests|common/x.cpp|tests/support/test_dirs.h|tests/support/test_dirs.h|fail"
  "system_headers_are_not_ours|base/x.cpp|stdio.h||pass"
  "angle_system_header|base/x.cpp|<cstdio>||pass")

# From every directory of the table below the driver, an include of the
# driver's own header goes against the order, in either form.
foreach(dir base kernel/base kernel/spline kernel/construct kernel/curvequery
            kernel/surfacequery kernel/intersect kernel/oncurve kernel/trim
            entity run model store common scan projection boundary
            machining/offset machining/offsetedit machining/clmake
            machining/trace machining/pathout)
  string(REPLACE "/" "_" stem "${dir}")
  list(APPEND kCases
    "quoted_upward_from_${stem}|${dir}/x.cpp|driver/nskvn_svc.h|driver/nskvn_svc.h|fail"
    "angle_upward_from_${stem}|${dir}/x.h|<driver/nskvn_svc.h>|driver/nskvn_svc.h|fail")
endforeach()

# A copy of the check with the given known breaks instead of the tree's.
function(check_copy known path)
  get_filename_component(tools "${CHECK}" DIRECTORY)
  get_filename_component(to "${path}" DIRECTORY)
  file(COPY "${tools}/code_text.cmake" DESTINATION "${to}")
  file(READ "${CHECK}" text)
  string(REGEX REPLACE "set\\(kKnown[^)]*\\)" "set(kKnown ${known})" text "${text}")
  file(WRITE "${path}" "${text}")
endfunction()
check_copy("" "${WORK}/check.cmake")

set(failures 0)
foreach(case IN LISTS kCases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 includer)
  list(GET fields 2 written)
  list(GET fields 3 header)
  list(GET fields 4 verdict)

  set(tree "${WORK}/${name}")
  file(REMOVE_RECURSE "${tree}")
  if(NOT written MATCHES "^<")
    set(written "\"${written}\"")
  endif()
  file(WRITE "${tree}/${includer}" "#include ${written}  // under test\nint x;\n")
  if(NOT header STREQUAL "")
    file(WRITE "${tree}/${header}" "#pragma once\n")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -DKEEP_UNUSED_PAIRS=ON
                          -P ${WORK}/check.cmake
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0)
    set(got pass)
  else()
    set(got fail)
  endif()
  if(NOT got STREQUAL verdict)
    message("case ${name}: expected ${verdict}, got ${got}\n${out}${err}")
    math(EXPR failures "${failures} + 1")
  elseif(got STREQUAL "fail")
    # A refusal names the file and the include.
    string(FIND "${err}" "${includer} includes ${written}" at)
    if(at EQUAL -1)
      message("case ${name}: the refusal does not name the include\n${err}")
      math(EXPR failures "${failures} + 1")
    endif()
  endif()
  file(REMOVE_RECURSE "${tree}")
endforeach()

# A file in a directory the table does not name fails, whatever it includes.
foreach(includer kernel/newfamily/x.cpp kernel/x.h machining/x.cpp)
  set(tree "${WORK}/unlisted_directory")
  file(REMOVE_RECURSE "${tree}")
  file(WRITE "${tree}/${includer}" "#include \"base/bm.h\"\n")
  file(WRITE "${tree}/base/bm.h" "#pragma once\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -DKEEP_UNUSED_PAIRS=ON
                          -P ${WORK}/check.cmake
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0 OR NOT err MATCHES "a directory the layers do not name")
    message("case unlisted_directory (${includer}): expected a failure naming the directory\n${err}")
    math(EXPR failures "${failures} + 1")
  endif()
  file(REMOVE_RECURSE "${tree}")
endforeach()

# An entry of the known breaks that no longer occurs fails the check: copy
# the check with one excused include that the tree does not have.
set(tree "${WORK}/stale_known_break")
file(REMOVE_RECURSE "${tree}")
file(WRITE "${tree}/base/x.cpp" "#include \"base/bm.h\"\n")
file(WRITE "${tree}/base/bm.h" "#pragma once\n")
check_copy("\"base/x.cpp>kernel/base/wm.h\"" "${WORK}/stale_check.cmake")
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -DKEEP_UNUSED_PAIRS=ON
                        -P ${WORK}/stale_check.cmake
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "no longer occurs")
  message("case stale_known_break: expected a failure naming the stale entry\n${err}")
  math(EXPR failures "${failures} + 1")
endif()
# ... and the same entry excuses the include while it occurs.
file(WRITE "${tree}/base/x.cpp" "#include \"kernel/base/wm.h\"\n")
file(WRITE "${tree}/kernel/base/wm.h" "#pragma once\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -DKEEP_UNUSED_PAIRS=ON
                        -P ${WORK}/stale_check.cmake
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message("case known_break_excused: expected a pass\n${err}")
  math(EXPR failures "${failures} + 1")
endif()
file(REMOVE_RECURSE "${tree}" "${WORK}/stale_check.cmake")

# Runs the check on `tree` (with the options `opt`) and counts a failure
# when its verdict is not `verdict` or its output does not hold `expect`
# (or holds it, written "!text"); the tree is removed after.
function(judge_tree name tree opt verdict expect)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} ${opt} -P ${WORK}/check.cmake
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(got fail)
  if(rc EQUAL 0)
    set(got pass)
  endif()
  set(bad "")
  if(NOT got STREQUAL verdict)
    set(bad "expected ${verdict}, got ${got}")
  elseif(expect MATCHES "^!(.*)$")
    string(FIND "${out}${err}" "${CMAKE_MATCH_1}" at)
    if(NOT at EQUAL -1)
      set(bad "the output names ${CMAKE_MATCH_1}")
    endif()
  elseif(NOT expect STREQUAL "")
    string(FIND "${out}${err}" "${expect}" at)
    if(at EQUAL -1)
      set(bad "the output does not name ${expect}")
    endif()
  endif()
  if(NOT bad STREQUAL "")
    message("case ${name}: ${bad}\n${out}${err}")
    math(EXPR failures "${failures} + 1" OUTPUT_FORMAT DECIMAL)
    set(failures ${failures} PARENT_SCOPE)
  endif()
  file(REMOVE_RECURSE "${tree}")
endfunction()

# Trees of several files, each written with the includes given
# ("file=header,header;..."; a header given and not written is made empty).
# The check judges a file on every header it reaches: a header allowed on
# its own may lead to one that is not. `expect` is a text the check's output
# must hold (or must not, written "!text").
function(tree_case name edges verdict keep expect)
  set(tree "${WORK}/${name}")
  file(REMOVE_RECURSE "${tree}")
  set(made)
  foreach(edge IN LISTS edges)
    string(REPLACE "=" ";" parts "${edge}")
    list(GET parts 0 f)
    list(LENGTH parts np)
    set(text "")
    if(np GREATER 1)
      list(GET parts 1 hs)
      string(REPLACE "," ";" hs "${hs}")
      foreach(h IN LISTS hs)
        string(APPEND text "#include \"${h}\"\n")
        list(APPEND made "${h}")
      endforeach()
    endif()
    file(WRITE "${tree}/${f}" "#pragma once\n${text}")
    list(APPEND made "${f}")
  endforeach()
  foreach(h IN LISTS made)
    if(NOT EXISTS "${tree}/${h}")
      file(WRITE "${tree}/${h}" "#pragma once\n")
    endif()
  endforeach()
  set(opt)
  if(keep)
    set(opt -DKEEP_UNUSED_PAIRS=ON)
  endif()
  judge_tree("${name}" "${tree}" "${opt}" "${verdict}" "${expect}")
  set(failures ${failures} PARENT_SCOPE)
endfunction()

# The probe: a model file that includes the driver's header to call a
# stage's function fails, directly or through a header of its own folder.
tree_case(probe_direct "model/zz_probe.cpp=driver/nskvn.h;driver/nskvn.h=machining/clmake/nskvn_clm.h"
          fail ON "model/zz_probe.cpp includes \"driver/nskvn.h\"")
tree_case(probe_through_own_header
          "model/zz_probe.cpp=model/probe.h;model/probe.h=driver/nskvn.h"
          fail ON "model/zz_probe.cpp includes \"model/probe.h\", which reaches driver/nskvn.h")
# Two includes each allowed (offsetedit>clmake, clmake>trace listed) make
# the area editing reach the traced CL, which no pair allows.
tree_case(transitive_breach
          "machining/offsetedit/x.cpp=machining/clmake/nskvn_clm.h;machining/clmake/nskvn_clm.h=machining/trace/nstrc.h"
          fail ON "machining/offsetedit/x.cpp includes \"machining/clmake/nskvn_clm.h\", which reaches machining/trace/nstrc.h")
# ... and a chain that stays allowed all along passes.
tree_case(transitive_allowed "scan/x.cpp=store/nsplb.h;store/nsplb.h=model/nsglb.h"
          pass ON "")
# Three headers deep, through a cycle of two headers.
tree_case(transitive_deep_with_cycle
          "kernel/trim/x.cpp=kernel/trim/a.h;kernel/trim/a.h=kernel/trim/b.h;kernel/trim/b.h=kernel/trim/a.h,base/c.h;base/c.h=entity/nsapi.h"
          fail ON "reaches entity/nsapi.h")
# An internal header reached through its folder's public header.
tree_case(transitive_internal "entity/x.cpp=base/bm.h;base/bm.h=base/bm_internal.h"
          fail ON "reaches base/bm_internal.h")
# On a whole tree every listed pair must be used: one file using one pair
# leaves the others unused, and each of those is named; the pair in use is
# not.
tree_case(unused_pair "entity/x.cpp=model/nsglb.h" fail OFF
          "the upward pair \"machining/offset>machining/pathout\" is used by no file")
tree_case(used_pair_not_named "entity/x.cpp=model/nsglb.h" fail OFF
          "!\"entity>model\"")
# A pair used only through another header counts as used.
tree_case(pair_used_transitively "entity/x.cpp=entity/a.h;entity/a.h=model/nsglb.h" fail OFF
          "!\"entity>model\"")
# Public faces: trees of a few files written as given ("file=text|..."),
# each judged on what its public headers declare and who names it.
function(face_case name files verdict expect)
  set(tree "${WORK}/${name}")
  file(REMOVE_RECURSE "${tree}")
  string(REPLACE "|" ";" files "${files}")
  foreach(entry IN LISTS files)
    string(FIND "${entry}" "=" at)
    string(SUBSTRING "${entry}" 0 ${at} f)
    math(EXPR at "${at} + 1")
    string(SUBSTRING "${entry}" ${at} -1 text)
    string(REPLACE "@" ";" text "${text}")
    string(REPLACE "~" "\n" text "${text}")
    file(WRITE "${tree}/${f}" "${text}\n")
  endforeach()
  judge_tree("${name}" "${tree}" "-DKEEP_UNUSED_PAIRS=ON" "${verdict}" "${expect}")
  set(failures ${failures} PARENT_SCOPE)
endfunction()

set(kFace "#pragma once~struct StoreRec {~  int n@~}@~int StoreUse(const StoreRec* r)@~")
# A function another directory calls, and the record its signature names.
face_case(face_used_elsewhere
  "store/nsplb.h=${kFace}|scan/x.cpp=#include \"store/nsplb.h\"~int f() { return StoreUse(0)@ }"
  pass "")
# The same header with nobody outside the store calling it: the function
# is named, the record is kept by the function's signature.
face_case(face_used_at_home
  "store/nsplb.h=${kFace}|store/x.cpp=#include \"store/nsplb.h\"~int f() { return StoreUse(0)@ }"
  fail "store/nsplb.h declares StoreUse, which no other directory uses")
# A name written only in another directory's comment is no use.
face_case(face_named_in_a_comment
  "store/nsplb.h=${kFace}|scan/x.cpp=// StoreUse is not called here~int f()@"
  fail "declares StoreUse")
# Multi-line declarations, inline functions, constants and aliases.
face_case(face_kinds
  "model/nsglb.h=#pragma once~constexpr int kLimit = 3@~using Pair = int`2`@~inline int Twice(int a,~                 int b) {~  return a + b@~}~enum class Mode : int { kA, kB }@~|scan/x.cpp=int u = kLimit + Twice(1, 2)@ Pair p@ Mode m@"
  pass "")
face_case(face_unused_constant
  "model/nsglb.h=#pragma once~constexpr double kUnusedTol = 1e-6@~"
  fail "model/nsglb.h declares kUnusedTol")
# What an internal header and the driver's headers declare is their own.
face_case(face_internal_and_driver
  "store/ply_internal.h=#pragma once~int StoreOwn()@|driver/nskvn.h=#pragma once~int KvnRun()@"
  pass "")
# A declaration inside a namespace is judged like one at file scope.
face_case(face_in_a_namespace
  "machining/offset/nskvn_ofs.h=#pragma once~namespace mch {~int ClpOwn()@~}  // namespace mch"
  fail "declares ClpOwn")
file(REMOVE_RECURSE "${WORK}/check.cmake")


list(LENGTH kCases n)
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) of the layering check failed")
endif()
message("all ${n} layering cases, the known-break cases and the tree cases gave the expected verdict")
