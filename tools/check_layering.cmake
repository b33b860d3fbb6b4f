# Layering check of the production code: fails when a file includes a header
# of a directory it may not use.
#
#   cmake -DROOT=<source tree> -P tools/check_layering.cmake
#
# Includes in either form ("..." or <...>) are looked at; they are taken
# from the tree's root ("kernel/base/ykernel.h") or, failing that, from the
# including file's own directory, and an include that names no file of the
# tree is a system header. The tests, the benchmarks and the fuzz targets are
# not checked.
#
# The rules:
# - The directories stand in layers, lowest first: base, then the kernel's
#   families in the order of their subsystems (base, spline, construct,
#   curvequery, surfacequery, intersect, oncurve, trim), entity, then the
#   pipeline in the order of its subsystems (model, store, common, scan,
#   projection, boundary, machining/offset, offsetedit, clmake, trace,
#   pathout), and driver last. A file may include headers of its own
#   directory and of every directory below it. base/ thus uses nothing of
#   ours, entity/ base/ and kernel/, and the driver everything.
# - Every source file of the production tree lies in a directory of the
#   table: a new directory is placed in its layer before it holds code.
# - The driver's public header driver/nskvn.h (case records, run settings,
#   and the building of machining areas that the stages call back into) may
#   be included from model/ upward. The driver's other headers are its own.
# - An include against the order is allowed only as a pair listed in
#   kUpward below, each with its reason: the families and subsystems call a
#   few functions of later ones.
# - A header named *_internal.h belongs to its own directory alone.
#
# kKnown lists includes that break the rules today and are to be mended; it
# should be empty. An entry that no longer occurs also fails the check, so
# the list never outlives what it excuses.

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
  "model:10"
  "store:11"
  "common:12"
  "scan:13"
  "projection:14"
  "boundary:15"
  "machining/offset:16"
  "machining/offsetedit:17"
  "machining/clmake:18"
  "machining/trace:19"
  "machining/pathout:20"
  "driver:21")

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
  # Every machining module adds its CL to the CL list of the path output.
  "machining/offset>machining/pathout" "machining/offsetedit>machining/pathout"
  "machining/clmake>machining/pathout" "machining/trace>machining/pathout")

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
# in directory `to`), or "" when it may.
function(refusal from to hdr out)
  set(why "")
  get_filename_component(name "${hdr}" NAME)
  if(to STREQUAL "")
    set(why "not a header of the production code")
  elseif(name MATCHES "_internal\\.h$" AND NOT to STREQUAL from)
    set(why "an internal header of ${to}/")
  elseif(to STREQUAL from OR from STREQUAL "driver")
  elseif(layer_${to} LESS layer_${from})
  elseif(hdr STREQUAL "driver/nskvn.h" AND NOT layer_${from} LESS layer_model)
  elseif("${from}>${to}" IN_LIST kUpward)
  else()
    set(why "${to}/ lies above ${from}/")
  endif()
  set(${out} "${why}" PARENT_SCOPE)
endfunction()

set(files)
foreach(top base driver entity kernel model store common scan projection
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

set(breaks 0)
set(used_known)
foreach(file IN LISTS files)
  owner_dir("${file}" from)
  if(from STREQUAL "")
    message("layering: ${file} lies in a directory the layers do not name")
    math(EXPR breaks "${breaks} + 1")
    continue()
  endif()
  get_filename_component(file_dir "${ROOT}/${file}" DIRECTORY)
  file(STRINGS "${ROOT}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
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
    owner_dir("${hdr}" to)
    refusal("${from}" "${to}" "${hdr}" why)
    if(why STREQUAL "")
      continue()
    endif()
    if("${file}>${hdr}" IN_LIST kKnown)
      list(APPEND used_known "${file}>${hdr}")
      continue()
    endif()
    message("layering: ${file} includes ${written}: ${why}")
    math(EXPR breaks "${breaks} + 1")
  endforeach()
endforeach()

foreach(entry IN LISTS kKnown)
  if(NOT entry IN_LIST used_known)
    message("layering: the known break \"${entry}\" no longer occurs; "
            "remove it from kKnown in check_layering.cmake")
    math(EXPR breaks "${breaks} + 1")
  endif()
endforeach()

list(LENGTH files nfiles)
if(breaks GREATER 0)
  message(FATAL_ERROR "layering: ${breaks} break(s) in ${nfiles} files")
endif()
message("layering: ${nfiles} files keep the layers")
