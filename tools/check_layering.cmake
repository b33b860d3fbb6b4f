# Layering check of the production code: fails when a file includes a header
# of a directory it may not use.
#
#   cmake -DROOT=<source tree> -P tools/check_layering.cmake
#
# (-DKEEP_UNUSED_PAIRS=ON lets listed pairs go unused: for the check's own
# cases, whose trees hold a few files.)
#
# Includes in either form ("..." or <...>) are looked at; they are taken
# from the tree's root ("kernel/base/ykernel.h") or, failing that, from the
# including file's own directory, and an include that names no file of the
# tree is a system header. The tests, the benchmarks and the fuzz targets are
# not checked.
#
# Each file is judged on its include closure: every header of ours that it
# reaches, directly or through the headers it includes, must be one its
# directory may use. A refusal names the file, the include it writes and,
# when the header refused lies further down that include's closure, the
# header reached.
#
# The rules:
# - The directories stand in layers, lowest first: base, then the kernel's
#   families in the order of their subsystems (base, spline, construct,
#   curvequery, surfacequery, intersect, oncurve, trim), entity, run (the
#   run's case records and settings, which the driver fills and every stage
#   reads), then the pipeline in the order of its subsystems (model, store,
#   common, scan, projection, boundary, machining/offset, offsetedit, clmake,
#   trace, pathout), and driver last. A file may include headers of its own
#   directory and of every directory below it. base/ thus uses nothing of
#   ours, entity/ base/ and kernel/, and the driver everything.
# - Every source file of the production tree lies in a directory of the
#   table: a new directory is placed in its layer before it holds code.
# - An include against the order is allowed only as a pair listed in
#   kUpward below, each with its reason: the families and subsystems call a
#   few functions of later ones. A listed pair that no file needs fails the
#   check, so the list never outlives what it allows.
# - A header named *_internal.h belongs to its own directory alone.
#
# kKnown lists includes that break the rules today and are to be mended
# ("file>header", the header as reached); it should be empty. An entry that
# no longer occurs also fails the check.

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P check_layering.cmake")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

# Directory and layer.
set(kLayers
  "base:0"
  "kernel/base:1" "kernel/spline:2" "kernel/construct:3"
  "kernel/curvequery:4" "kernel/surfacequery:5" "kernel/intersect:6"
  "kernel/oncurve:7" "kernel/trim:8"
  "entity:9"
  "run:10"
  "model:11"
  "store:12"
  "common:13"
  "scan:14"
  "projection:15"
  "boundary:16"
  "machining/offset:17"
  "machining/offsetedit:18"
  "machining/clmake:19"
  "machining/trace:20"
  "machining/pathout:21"
  "driver:22")

# Includes against the order, allowed by design ("from>to"), with the reason.
set(kUpward
  # The kernel base evaluates free-form curves and surfaces through the
  # B-spline evaluators.
  "kernel/base>kernel/spline"
  # The B-spline workers that make new free-form curves do so through the
  # curve constructors.
  "kernel/spline>kernel/construct"
  # A few constructions call point queries (parameter-area loops, revolution
  # axes), crossings (boxes of curves, revolution profiles), uv curves
  # (sub-surfaces, parameter areas, free-surface makers) and the trimming
  # boundaries (parameter areas).
  "kernel/construct>kernel/curvequery" "kernel/construct>kernel/surfacequery"
  "kernel/construct>kernel/intersect" "kernel/construct>kernel/oncurve"
  "kernel/construct>kernel/trim"
  # Nearest points on periodic curves fold their parameters with the
  # crossing search's range folding.
  "kernel/curvequery>kernel/intersect"
  # Nearest points and inversion on trimmed surfaces ask the in/out test.
  "kernel/surfacequery>kernel/trim"
  # The crossing search chords free curves with the point approximation.
  "kernel/intersect>kernel/oncurve"
  # Iso-parameter curves on trimmed surfaces are cut at the boundary.
  "kernel/oncurve>kernel/trim"
  # The entity store parks the polyhedral model's stored forms (meshes,
  # boundary-edge polylines, patch forms): it sizes, packs and unpacks them
  # with the model layer's helpers and dumps a mesh it has read back.
  "entity>model"
  # The outer edges of the surface groups keep their boundary points in the
  # polyline store's point record.
  "model>store"
  # The offset side of a surface group sets the flags of the group and its
  # surfaces in the machining target shape's records, which the common
  # services own.
  "model>common"
  # The polyline store's debug dumps are the common services' dumps, and it
  # shares its thinning tests with the scan module.
  "store>common" "store>scan"
  # The common services ask the scan module for the scan model.
  "common>scan"
  # Face points of the scan module that need the tool touch.
  "scan>projection"
  # The offsets call the area editing and the range, area and cross-point
  # operations of the CL making; the area editing two cut-line operations.
  "machining/offset>machining/offsetedit" "machining/offset>machining/clmake"
  "machining/offsetedit>machining/clmake"
  # The CL making calls the traced CL and the clipping.
  "machining/clmake>machining/trace"
  # The offsets, the CL making and the traced CL add their CL to the CL list
  # of the path output.
  "machining/offset>machining/pathout" "machining/clmake>machining/pathout"
  "machining/trace>machining/pathout")

# Known breaks ("file>header"), to be emptied; none today.
set(kKnown)

set(kDirs)
foreach(entry IN LISTS kLayers)
  string(REPLACE ":" ";" pair "${entry}")
  list(GET pair 0 dir)
  list(GET pair 1 layer)
  list(APPEND kDirs "${dir}")
  set("layer_${dir}" ${layer})
endforeach()

# The directory of ours that holds the tree-relative path `rel`, or "".
function(owner_dir rel out)
  set(best "")
  foreach(dir IN LISTS kDirs)
    string(LENGTH "${dir}/" n)
    string(SUBSTRING "${rel}" 0 ${n} head)
    if(head STREQUAL "${dir}/")
      string(LENGTH "${best}" m)
      if(n GREATER m)
        set(best "${dir}")
      endif()
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# Why `from` (a directory) may not include `hdr` (a tree-relative header
# in directory `to`), "" when it may, or "upward:<pair>" when it may as a
# listed pair.
function(refusal from to hdr out)
  set(why "")
  get_filename_component(name "${hdr}" NAME)
  if(to STREQUAL "")
    set(why "not a header of the production code")
  elseif(name MATCHES "_internal\\.h$" AND NOT to STREQUAL from)
    set(why "an internal header of ${to}/")
  elseif(to STREQUAL from OR from STREQUAL "driver")
  elseif(layer_${to} LESS layer_${from})
  elseif("${from}>${to}" IN_LIST kUpward)
    set(why "upward:${from}>${to}")
  else()
    set(why "${to}/ lies above ${from}/")
  endif()
  set(${out} "${why}" PARENT_SCOPE)
endfunction()

set(files)
foreach(top base driver entity kernel run model store common scan projection
            boundary machining)
  if(IS_DIRECTORY "${ROOT}/${top}")
    file(GLOB_RECURSE found RELATIVE "${ROOT}" "${ROOT}/${top}/*.h"
         "${ROOT}/${top}/*.cpp")
    list(APPEND files ${found})
  endif()
endforeach()
list(SORT files)
if(NOT files)
  message(FATAL_ERROR "no source files under ${ROOT}")
endif()

# The direct includes of every file: inc_<file> the headers of the tree
# (tree-relative), written_<file>_<header> the include as written.
foreach(file IN LISTS files)
  get_filename_component(file_dir "${ROOT}/${file}" DIRECTORY)
  file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  set(incs)
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(written "\"${CMAKE_MATCH_1}\"")
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(written "<${CMAKE_MATCH_1}>")
    else()
      continue()
    endif()
    set(inc "${CMAKE_MATCH_1}")
    # Taken from the root unless it names a file next to the includer.
    set(hdr "${inc}")
    if(NOT EXISTS "${ROOT}/${inc}" AND EXISTS "${file_dir}/${inc}")
      get_filename_component(abs "${file_dir}/${inc}" ABSOLUTE)
      file(RELATIVE_PATH hdr "${ROOT}" "${abs}")
    elseif(NOT EXISTS "${ROOT}/${inc}")
      continue()  # a system header
    endif()
    if(NOT hdr IN_LIST incs)
      list(APPEND incs "${hdr}")
      set("written_${file}_${hdr}" "${written}")
    endif()
  endforeach()
  set("inc_${file}" "${incs}")
endforeach()

# The headers a header reaches (itself excluded), gathered once per header.
function(closure hdr out)
  if(DEFINED "clo_${hdr}")
    set(${out} "${clo_${hdr}}" PARENT_SCOPE)
    return()
  endif()
  set(seen)
  set(work ${inc_${hdr}})
  while(work)
    list(POP_FRONT work h)
    if(h STREQUAL hdr OR h IN_LIST seen)
      continue()
    endif()
    list(APPEND seen "${h}")
    list(APPEND work ${inc_${h}})
  endwhile()
  set("clo_${hdr}" "${seen}" PARENT_SCOPE)
  set(${out} "${seen}" PARENT_SCOPE)
endfunction()

set(breaks 0)
set(used_known)
set(used_upward)
foreach(file IN LISTS files)
  owner_dir("${file}" from)
  if(from STREQUAL "")
    message("layering: ${file} lies in a directory the layers do not name")
    math(EXPR breaks "${breaks} + 1")
    continue()
  endif()
  # Each header reached once, through the first include that reaches it.
  set(reached)
  foreach(direct IN LISTS inc_${file})
    set(written "${written_${file}_${direct}}")
    if(DEFINED "clo_${direct}")
      set(below "${clo_${direct}}")
    else()
      closure("${direct}" below)
      set("clo_${direct}" "${below}")
    endif()
    foreach(hdr IN ITEMS "${direct}" ${below})
      if(hdr STREQUAL file OR hdr IN_LIST reached)
        continue()
      endif()
      list(APPEND reached "${hdr}")
      owner_dir("${hdr}" to)
      refusal("${from}" "${to}" "${hdr}" why)
      if(why MATCHES "^upward:(.*)$")
        if(NOT CMAKE_MATCH_1 IN_LIST used_upward)
          list(APPEND used_upward "${CMAKE_MATCH_1}")
        endif()
        continue()
      endif()
      if(why STREQUAL "")
        continue()
      endif()
      if("${file}>${hdr}" IN_LIST kKnown)
        list(APPEND used_known "${file}>${hdr}")
        continue()
      endif()
      if(hdr STREQUAL direct)
        message("layering: ${file} includes ${written}: ${why}")
      else()
        message("layering: ${file} includes ${written}, which reaches ${hdr}: ${why}")
      endif()
      math(EXPR breaks "${breaks} + 1")
    endforeach()
  endforeach()
endforeach()

foreach(entry IN LISTS kKnown)
  if(NOT entry IN_LIST used_known)
    message("layering: the known break \"${entry}\" no longer occurs; "
            "remove it from kKnown in check_layering.cmake")
    math(EXPR breaks "${breaks} + 1")
  endif()
endforeach()

# A listed upward pair is checked only on a whole tree: a tree of a few
# files (the check's own cases) leaves most pairs unused.
if(NOT KEEP_UNUSED_PAIRS)
  foreach(pair IN LISTS kUpward)
    if(NOT pair IN_LIST used_upward)
      message("layering: the upward pair \"${pair}\" is used by no file; "
              "remove it from kUpward in check_layering.cmake")
      math(EXPR breaks "${breaks} + 1")
    endif()
  endforeach()
endif()

list(LENGTH files nfiles)
if(breaks GREATER 0)
  message(FATAL_ERROR "layering: ${breaks} break(s) in ${nfiles} files")
endif()
message("layering: ${nfiles} files keep the layers")
