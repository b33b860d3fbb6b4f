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
#   reads), then the pipeline (model, store, common, projection, scan,
#   boundary, machining/offset, offsetedit, clmake, trace, pathout), and
#   driver last. The pipeline stands in the order of its subsystems but
#   for the tool touch (projection), which the scan module's face points
#   call and which uses nothing of the scan module. A file may include
#   headers of its own directory and of every directory below it. base/ thus uses nothing of
#   ours, entity/ base/ and kernel/, and the driver everything.
# - Every source file of the production tree lies in a directory of the
#   table: a new directory is placed in its layer before it holds code.
# - An include against the order is allowed only as a pair listed in
#   kUpward below, each with its reason: the families and subsystems call a
#   few functions of later ones. A listed pair that no file needs fails the
#   check, so the list never outlives what it allows.
# - A header named *_internal.h belongs to its own directory alone.
#
# A public header declares only what other directories use (see "Public
# faces" below).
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
  "projection:14"
  "scan:15"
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

# ---------------------------------------------------------------------------
# Public faces. A public header (one not named *_internal.h) declares what
# other directories use: each name it declares at file or namespace scope
# (a function, inline function, record, enumeration, alias, constant or
# variable) must be named by a production file of another directory (the
# driver included), or by another declaration of its directory's public
# headers (a record in a public function's signature, a function an inline
# one calls). What only its own directory and its tests use belongs in an
# *_internal.h header. The driver's headers are left out: nothing lies above
# the driver, so all it declares is its own.
#
# tools/public_faces_known.cmake lists the declarations that break this
# today ("header>name"); it only shrinks, and an entry that no longer breaks
# fails the check.
# ---------------------------------------------------------------------------

include("${CMAKE_CURRENT_LIST_DIR}/code_text.cmake")

# The text of a file as code_text reads it, its brackets as backquotes (the
# braces stay, for the depth of a declaration).
macro(public_text path out)
  code_text("${path}" ${out} "`" "`")
endmacro()

# The name a file-scope statement declares (its text up to the end or up to
# its body's brace), or "" when it declares none of its own.
function(declared_name stmt out)
  set(name "")
  string(REGEX REPLACE "[ \t\r\n]+" " " s " ${stmt} ")
  string(REGEX REPLACE "^ template ?<([^<>]|<[^<>]*>)*> " " " s "${s}")
  if(s MATCHES "^ (static_assert|friend|typedef)[ (]")
  elseif(s MATCHES "^ (struct|union|class|enum|enum class|enum struct) ([A-Za-z_][A-Za-z0-9_]*)( ?:.*)? $")
    set(name "${CMAKE_MATCH_2}")
  elseif(s MATCHES "^ using ([A-Za-z_][A-Za-z0-9_]*) ?=")
    set(name "${CMAKE_MATCH_1}")
  elseif(s MATCHES "^ using ")
  else()
    string(FIND "${s}" "(" paren)
    string(FIND "${s}" "=" equal)
    if(paren GREATER -1 AND (equal EQUAL -1 OR paren LESS equal))
      string(SUBSTRING "${s}" 0 ${paren} head)
      if(head MATCHES "([A-Za-z_][A-Za-z0-9_]*) ?$")
        set(name "${CMAKE_MATCH_1}")
      endif()
    else()
      if(equal GREATER -1)
        string(SUBSTRING "${s}" 0 ${equal} s)
      endif()
      string(REGEX REPLACE "(`[^`]*`)+ ?$" "" s "${s}")
      if(s MATCHES "[ *&]([A-Za-z_][A-Za-z0-9_]*) ?@? ?$")
        set(name "${CMAKE_MATCH_1}")
      endif()
    endif()
  endif()
  if(name MATCHES "^(operator|if|while|for|return|sizeof|alignof|decltype)$")
    set(name "")
  endif()
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

# Adds the name a statement declares, if any, to `names`.
macro(take_name stmt_text)
  declared_name("${stmt_text}" _name)
  if(_name)
    list(APPEND names "${_name}")
  endif()
endmacro()

# The names the public header `hdr` declares at file or namespace scope.
function(public_names hdr text out)
  set(names)
  string(REPLACE "\n" ";" lines "${text}")
  set(depth 0)
  set(stmt "")
  foreach(line IN LISTS lines)
    if(depth EQUAL 0 AND stmt STREQUAL "" AND line MATCHES "^[ \t]*#")
      continue()
    endif()
    if(depth EQUAL 0 AND line MATCHES "^[ \t]*namespace[ \t]+[A-Za-z0-9_:]*[ \t]*{[ \t]*$")
      continue()
    endif()
    if(depth EQUAL 0 AND line MATCHES "^[ \t]*}[ \t]*$")
      continue()  # the end of a namespace
    endif()
    string(REGEX MATCHALL "{" opens "${line}")
    string(REGEX MATCHALL "}" closes "${line}")
    list(LENGTH opens nopen)
    list(LENGTH closes nclose)
    if(depth EQUAL 0)
      if(nopen GREATER 0)
        string(FIND "${line}" "{" at)
        string(SUBSTRING "${line}" 0 ${at} head)
        take_name("${stmt} ${head}")
        set(stmt "")
      else()
        # Statements that end on this line, and the start of the next.
        string(APPEND stmt " ${line}")
        while(stmt MATCHES "^([^@]*)@(.*)$")
          set(rest "${CMAKE_MATCH_2}")
          take_name("${CMAKE_MATCH_1}")
          set(stmt "${rest}")
        endwhile()
        if(stmt MATCHES "^[ \t]*$")
          set(stmt "")
        endif()
      endif()
    endif()
    math(EXPR depth "${depth} + ${nopen} - ${nclose}")
    if(depth LESS 0)
      set(depth 0)
    endif()
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

set(kUnusedPublic)
if(EXISTS "${ROOT}/tools/public_faces_known.cmake")
  include("${ROOT}/tools/public_faces_known.cmake")
endif()

# Pass 1: the declarations of every public header, and how often each name
# is written in its directory's public headers (static_assert aside).
set(public_decls)  # "header>name"
foreach(file IN LISTS files)
  if(NOT file MATCHES "\\.h$" OR file MATCHES "_internal\\.h$")
    continue()
  endif()
  owner_dir("${file}" dir)
  if(dir STREQUAL "driver")
    continue()
  endif()
  public_text("${ROOT}/${file}" text)
  set("code_${file}" "${text}")
  public_names("${file}" "${text}" names)
  foreach(name IN LISTS names)
    list(APPEND public_decls "${file}>${name}")
    list(APPEND "ndecl_${dir}_${name}" 1)
    set("declared_${name}" 1)
  endforeach()
  string(REGEX REPLACE "static_assert\\(([^()]|\\(([^()]|\\([^()]*\\))*\\))*\\)" " " bare "${text}")
  string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*" words "${bare}")
  foreach(w IN LISTS words)
    list(APPEND "npub_${dir}_${w}" 1)
  endforeach()
endforeach()
list(REMOVE_DUPLICATES public_decls)

# Pass 2: which directories name each declared name.
foreach(file IN LISTS files)
  owner_dir("${file}" dir)
  if(DEFINED "code_${file}")
    set(text "${code_${file}}")
  else()
    public_text("${ROOT}/${file}" text)
  endif()
  string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*" words "${text}")
  list(REMOVE_DUPLICATES words)
  foreach(w IN LISTS words)
    if(DEFINED "declared_${w}" AND NOT DEFINED "uses_${dir}_${w}")
      set("uses_${dir}_${w}" 1)
      list(APPEND "users_${w}" "${dir}")
    endif()
  endforeach()
endforeach()

set(used_unused)
set(nunused 0)
foreach(decl IN LISTS public_decls)
  string(REPLACE ">" ";" pair "${decl}")
  list(GET pair 0 hdr)
  list(GET pair 1 name)
  owner_dir("${hdr}" dir)
  set(others ${users_${name}})
  list(REMOVE_ITEM others "${dir}")
  list(LENGTH "ndecl_${dir}_${name}" nd)
  list(LENGTH "npub_${dir}_${name}" np)
  if(others OR np GREATER nd)
    continue()
  endif()
  if(decl IN_LIST kUnusedPublic)
    list(APPEND used_unused "${decl}")
    continue()
  endif()
  message("layering: ${hdr} declares ${name}, which no other directory uses: "
          "move it to an *_internal.h header of ${dir}/")
  math(EXPR breaks "${breaks} + 1")
endforeach()
if(NOT KEEP_UNUSED_PAIRS)
  foreach(entry IN LISTS kUnusedPublic)
    if(NOT entry IN_LIST used_unused)
      message("layering: \"${entry}\" is used by another directory or no "
              "longer declared; remove it from tools/public_faces_known.cmake")
      math(EXPR breaks "${breaks} + 1")
    endif()
  endforeach()
endif()

list(LENGTH files nfiles)
if(breaks GREATER 0)
  message(FATAL_ERROR "layering: ${breaks} break(s) in ${nfiles} files")
endif()
message("layering: ${nfiles} files keep the layers")
