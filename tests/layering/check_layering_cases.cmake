# The layering check on small trees of its own: each case writes one file
# with one include (and the header it names) into an empty tree, runs the
# check there and compares its verdict with the expected one. An include
# written with angle brackets is taken as written; any other is quoted.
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
  "store_calls_common_dumps|store/x.cpp|common/nscmn.h|common/nscmn.h|pass"
  "boundary_uses_projection|boundary/x.cpp|projection/nsprj.h|projection/nsprj.h|pass"
  "projection_does_not_use_boundary|projection/x.cpp|boundary/nsbnd.h|boundary/nsbnd.h|fail"
  "offset_adds_to_the_cl_list|machining/offset/x.cpp|machining/pathout/nskvn_out.h|machining/pathout/nskvn_out.h|pass"
  "pathout_uses_offset|machining/pathout/x.cpp|machining/offset/nskvn_ofs.h|machining/offset/nskvn_ofs.h|pass"
  "offset_does_not_use_trace|machining/offset/x.cpp|machining/trace/nstrc.h|machining/trace/nstrc.h|fail"
  "model_uses_the_case_records|model/x.cpp|driver/nskvn.h|driver/nskvn.h|pass"
  "model_not_other_driver_headers|model/x.cpp|driver/nskvn_svc.h|driver/nskvn_svc.h|fail"
  "entity_not_the_case_records|entity/x.cpp|driver/nskvn.h|driver/nskvn.h|fail"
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
            entity model store common scan projection boundary
            machining/offset machining/offsetedit machining/clmake
            machining/trace machining/pathout)
  string(REPLACE "/" "_" stem "${dir}")
  list(APPEND kCases
    "quoted_upward_from_${stem}|${dir}/x.cpp|driver/nskvn_svc.h|driver/nskvn_svc.h|fail"
    "angle_upward_from_${stem}|${dir}/x.h|<driver/nskvn_svc.h>|driver/nskvn_svc.h|fail")
endforeach()

# A copy of the check with the given known breaks instead of the tree's.
function(check_copy known path)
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
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -P ${WORK}/check.cmake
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
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -P ${WORK}/check.cmake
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
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -P ${WORK}/stale_check.cmake
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "no longer occurs")
  message("case stale_known_break: expected a failure naming the stale entry\n${err}")
  math(EXPR failures "${failures} + 1")
endif()
# ... and the same entry excuses the include while it occurs.
file(WRITE "${tree}/base/x.cpp" "#include \"kernel/base/wm.h\"\n")
file(WRITE "${tree}/kernel/base/wm.h" "#pragma once\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -P ${WORK}/stale_check.cmake
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message("case known_break_excused: expected a pass\n${err}")
  math(EXPR failures "${failures} + 1")
endif()
file(REMOVE_RECURSE "${tree}" "${WORK}/stale_check.cmake" "${WORK}/check.cmake")

list(LENGTH kCases n)
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) of the layering check failed")
endif()
message("all ${n} layering cases and the known-break cases gave the expected verdict")
