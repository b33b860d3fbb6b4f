# House-rules check of the whole tree: fails on the kinds of fault that a
# grep can see and that the house does not allow.
#
#   cmake -DROOT=<source tree> [-DLISTS=<lists file>] -P tools/check_house_rules.cmake
#
# The lists (the file-scope state allowed, the files allowed the C library's
# heap, the test skips allowed and the known breaks) are read from tools/house_rules_lists.cmake of the tree, or
# from LISTS when given. Comments are taken out before a rule looks at the
# text. The rules, by the name that the messages and the lists use:
#
# - alloc-size (production code): an allocation size computed in int32. The
#   memory manager's and the kernel's calls that take an int32 size
#   (BmAllocArea, BmCAllocArea, BmReallocArea, BmAllocVseg, BmCAllocVseg,
#   BmReallocVseg, WmAllcWk, WmFAllcWk, WmRAlcWk, WmAllcAr, WmFAllcAr) must
#   not be given a product, a value cast down to int32 (sizeof alone aside),
#   or a variable that its function sets from a product (not a constant),
#   or the result of a function of the same file that returns an int32
#   computed with a product (a helper like sq(n) for sizeof(T) * n; a
#   helper of another file is not followed: the rule reads one file).
#   Sizes built from counts go through the checked forms (BmAllocAry,
#   BmCAllocAry, BmReallocAry, BmAllocVsgAry, BmCAllocVsgAry,
#   BmReallocVsgAry; BmArySize and WmSizAry for a size that is kept), whose
#   arguments in turn must not be products computed in int32 (a product
#   that names int64_t, size_t, long or sizeof is computed in 64 bits).
# - local-helper (production code): π written as a literal (3.14159...) or
#   M_PI, or a function of its own named as a plain vector helper (Dot, Dist,
#   Len, Norm, Distance, Sub, Cross, Unit with a digit or Sq after, any
#   case) taking only points (double* or double[], const or not) and
#   dimension counts (an int, with a default or not), outside
#   kernel/base/zgeom.h, which holds the one form of each. A helper that
#   takes a tolerance or a record is not plain. In kernel/ the rule looks
#   only for Dot, Dist, Len, Norm and Distance taking only const points:
#   the kernel's own files still hold local forms of the others.
# - std-container (production code): a std:: container (vector, string,
#   map, set, the unordered ones, deque, list, queue, stack): its memory
#   escapes the memory manager, its accounting and its failure sweeps.
# - file-state (production code): a mutable variable at file scope (a
#   definition at the start of a line that is not const or constexpr; a
#   pointer to const is mutable, a reference is no state of its own; a
#   volatile variable and a pointer to a function are state too) that
#   kState does not name, by its directory, with its owner and what it
#   holds.
# - c-heap (production code): a call of malloc, calloc, realloc or free
#   (plain, std:: or ::) in a file that kCHeap does not list with why it
#   names the C library's heap (the memory manager's own records, the
#   stored model forms that are one block from that heap freed with one
#   free, and the like). Every other allocation goes through the memory
#   manager, its user ids, its accounting and its failure sweeps.
# - test-skip (tests, benchmarks, fuzz targets): a GTEST_SKIP whose reason
#   (the string streamed into it) and file name kSkips do not list.
# - trace-id (production code): the literal trace id of a BDG_TRACE written
#   again before the next one (in the same function): the function names it
#   once and uses bdg_trc.id() after.
# - long-function (production code): a function defined at file or
#   namespace scope whose body, from the line of its opening brace to its
#   closing brace, is longer than kMaxFunctionLines: split it along its steps.
#   The body is found by the house layout (a signature starting in the first
#   column, its closing brace alone in the first column).
#
# kKnown lists the breaks of today as "rule|file|count"; it should be empty.
# The count must match the breaks found: more fails (a new break), fewer
# fails too (the entry is to be brought down or removed), so the list only
# shrinks. Entries of kState, kCHeap and kSkips that no longer occur fail as
# well.

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> [-DLISTS=<file>] -P check_house_rules.cmake")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)
if(NOT DEFINED LISTS)
  set(LISTS "${ROOT}/tools/house_rules_lists.cmake")
endif()
set(kState)
set(kCHeap)
set(kSkips)
set(kKnown)
if(EXISTS "${LISTS}")
  include("${LISTS}")
endif()

set(kProduction base kernel entity run model store common scan projection boundary
                machining driver)
set(kTestDirs tests bench fuzz)
set(kMaxFunctionLines 150)

# Whitespace, an operand's end and start, for the product pattern.
set(ws "[ \t\r\n]*")
set(kProduct "[A-Za-z0-9_)}]${ws}\\*${ws}[A-Za-z0-9_({]")
# A balanced argument list, three levels deep.
set(kArgs "\\(([^()]|\\(([^()]|\\(([^()]|\\([^()]*\\))*\\))*\\))*\\)")
set(kInt32Calls "BmC?AllocArea|BmReallocArea|BmC?AllocVseg|BmReallocVseg|WmF?AllcWk|WmRAlcWk|WmF?AllcAr")
set(kAryCalls "BmC?AllocAry|BmReallocAry|BmC?AllocVsgAry|BmReallocVsgAry|WmSizAry")
set(kContainers "vector|string|basic_string|map|multimap|set|multiset|unordered_map|unordered_set|unordered_multimap|unordered_multiset|deque|list|forward_list|queue|priority_queue|stack")

set(breaks 0)
set(found)        # "rule|file" once per break
set(used_state)
set(used_heap)
set(used_skips)

macro(break_at rule file what)
  list(APPEND found "${rule}|${file}")
  string(REGEX REPLACE "[ \t\r\n]+" " " _what "${what}")
  list(APPEND msg_${rule} "${file}: ${_what}")
endmacro()

include("${CMAKE_CURRENT_LIST_DIR}/code_text.cmake")

# The text of a file as code_text reads it, its brackets as doubled braces.
macro(clean_text path out)
  code_text("${path}" ${out} "{{" "}}")
endmacro()

# The arguments of a call (the text between its parentheses) split at the
# top-level commas; parentheses inside become braces.
function(split_args args out)
  set(s "${args}")
  while(s MATCHES "\\(([^()]*)\\)")
    set(inner "${CMAKE_MATCH_1}")
    string(REPLACE "," "`" inner2 "${inner}")
    string(REPLACE "(${inner})" "{${inner2}}" s "${s}")
  endwhile()
  string(REPLACE "," ";" s "${s}")
  set(${out} "${s}" PARENT_SCOPE)
endfunction()

# True when the argument (parentheses as braces) is a product in int32.
function(int32_product arg out)
  set(r FALSE)
  string(REGEX REPLACE "sizeof${ws}{[^{}]*}" "sizeof" a "${arg}")
  if(a MATCHES "${kProduct}")
    set(r TRUE)
    if(a MATCHES "int64_t|size_t|sizeof|long")
      set(r FALSE)
      # ... unless the product is taken before the widening cast.
      if(a MATCHES "(int64_t|size_t|long)>${ws}{[^{}]*[A-Za-z0-9_)]${ws}\\*${ws}[A-Za-z0-9_({]")
        set(r TRUE)
      endif()
    endif()
  endif()
  set(${out} ${r} PARENT_SCOPE)
endfunction()

function(check_alloc file text)
  string(REGEX MATCHALL "(${kInt32Calls})${ws}${kArgs}" calls "${text}")
  foreach(call IN LISTS calls)
    string(REGEX REPLACE "^[A-Za-z]+${ws}\\((.*)\\)$" "\\1" args "${call}")
    split_args("${args}" parts)
    list(GET parts -1 size)
    string(REGEX REPLACE "sizeof${ws}{[^{}]*}" "sizeof" sz "${size}")
    string(STRIP "${sz}" sz)
    # A checked form as the size: its own arguments are looked at below.
    string(REGEX REPLACE "^(${kAryCalls})${ws}{.*}$" "checked" sz "${sz}")
    set(bad "")
    if(sz MATCHES "${kProduct}")
      set(bad "a product as the size")
    elseif(sz MATCHES "static_cast<${ws}(std::)?int(32_t)?${ws}>${ws}{" AND
           NOT sz MATCHES "^static_cast<${ws}(std::)?int(32_t)?${ws}>${ws}{sizeof}$")
      set(bad "a size cast down to int32")
    elseif(sz MATCHES "^([A-Za-z_][A-Za-z0-9_]*)${ws}{.*}$")
      # A helper's result as the size: a function of the file that returns
      # an int32 computed with a product (sq(n) for sizeof(T) * n). Helpers
      # of other files are not followed.
      set(fn "${CMAKE_MATCH_1}")
      string(REGEX MATCH
             "(^|\n)[A-Za-z_ \t:]*(int|std::int32_t|int32_t)${ws}${fn}${ws}\\([^()]*\\)${ws}{[^{}]*return[^@]*@"
             def "${text}")
      string(REGEX REPLACE ".*return" "" rhs "${def}")
      string(REGEX REPLACE "sizeof${ws}\\([^()]*\\)" "sizeof" rhs "${rhs}")
      if(NOT def MATCHES "constexpr" AND rhs MATCHES "${kProduct}")
        set(bad "a size from a helper that multiplies in int32")
      endif()
    elseif(sz MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
      # The last statement before the call that sets the variable: a
      # product in int32 there, not a constant (a constant product that
      # overflows does not build) and not through a checked form.
      string(FIND "${text}" "${call}" at)
      string(SUBSTRING "${text}" 0 ${at} before)
      # ... within the function: from the end of the one before it.
      string(FIND "${before}" "\n}" last REVERSE)
      if(last GREATER -1)
        string(SUBSTRING "${before}" ${last} -1 before)
      endif()
      string(REGEX MATCHALL "[^@{}]*[^A-Za-z0-9_.>]${sz}${ws}=[^=@][^@]*@" sets "${before}")
      list(LENGTH sets nsets)
      if(nsets GREATER 1)
        list(GET sets -1 sets)
      endif()
      foreach(set IN LISTS sets)
        string(REGEX REPLACE ".*[^A-Za-z0-9_.>]${sz}${ws}=" "" rhs "${set}")
        string(STRIP "${rhs}" rhs)
        if(set MATCHES "constexpr" OR rhs MATCHES "^(${kAryCalls}|BmArySize)${ws}\\(")
          continue()
        endif()
        string(REGEX REPLACE "sizeof${ws}\\([^()]*\\)" "sizeof" rhs "${rhs}")
        if(rhs MATCHES "${kProduct}")
          set(bad "a size set from a product")
        endif()
      endforeach()
    endif()
    if(NOT bad STREQUAL "")
      break_at(alloc-size "${file}" "${bad}: ${call}")
    endif()
  endforeach()
  string(REGEX MATCHALL "(${kAryCalls})${ws}${kArgs}" calls "${text}")
  foreach(call IN LISTS calls)
    string(REGEX REPLACE "^[A-Za-z]+${ws}\\((.*)\\)$" "\\1" args "${call}")
    if(args MATCHES "std::int(32|64)_t[ \t]+[A-Za-z_]")
      continue()  # the declaration
    endif()
    split_args("${args}" parts)
    foreach(arg IN LISTS parts)
      int32_product("${arg}" p)
      if(p)
        break_at(alloc-size "${file}" "a count multiplied in int32: ${call}")
        break()
      endif()
    endforeach()
  endforeach()
  set(found "${found}" PARENT_SCOPE)
  set(msg_alloc-size "${msg_alloc-size}" PARENT_SCOPE)
endfunction()

function(check_helpers file text)
  string(REGEX MATCHALL "M_PI|3\\.14159[0-9]*" pis "${text}")
  foreach(pi IN LISTS pis)
    break_at(local-helper "${file}" "π written as ${pi}")
  endforeach()
  if(file MATCHES "^kernel/")
    set(names "dot|dist|len|norm|distance")
    set(rets "double")
    set(pt "^const${ws}double${ws}(\\*${ws}[A-Za-z_0-9]*|[A-Za-z_0-9]*${ws}{{[0-9]*}})$")
    set(dim "^$")
  else()
    set(names "dot|dist|len|norm|distance|sub|cross|unit")
    set(rets "double|void|bool|int")
    set(pt "^(const${ws})?double${ws}(\\*${ws}[A-Za-z_0-9]*|[A-Za-z_0-9]*${ws}{{[0-9]*}})$")
    set(dim "^(const${ws})?(std::)?int(32_t)?${ws}[A-Za-z_0-9]+(${ws}=${ws}[0-9]+)?$")
  endif()
  # Every definition whose name is a plain vector helper's, then its
  # parameters: points, and for the wider form dimension counts besides.
  string(REGEX MATCHALL
         "(^|\n)[A-Za-z_ \t:]*(${rets})[ \t\r\n]+([A-Za-z_][A-Za-z0-9_]*::)?[A-Za-z]+[0-9]?(Sq)?${ws}\\([^()]*\\)${ws}{"
         defs "${text}")
  foreach(def IN LISTS defs)
    string(REGEX MATCH "([A-Za-z]+)[0-9]?(Sq)?${ws}\\(([^()]*)\\)" fn "${def}")
    set(params "${CMAKE_MATCH_3}")
    string(REGEX REPLACE "(.)Sq$" "\\1" fname "${CMAKE_MATCH_1}")
    string(TOLOWER "${fname}" base)
    string(SUBSTRING "${fname}" 1 -1 rest)
    string(TOLOWER "${rest}" rest_low)
    if(NOT base MATCHES "^(${names})$" OR NOT rest STREQUAL rest_low)
      continue()  # another name (a capital inside: CrossUnit, UnitOrUp)
    endif()
    string(REPLACE "," ";" params "${params}")
    set(points 0)
    set(plain TRUE)
    foreach(p IN LISTS params)
      string(STRIP "${p}" p)
      if(p MATCHES "${pt}")
        math(EXPR points "${points} + 1")
      elseif(NOT p MATCHES "${dim}")
        set(plain FALSE)
      endif()
    endforeach()
    if(plain AND points GREATER 0)
      string(REGEX MATCH "[A-Za-z]+[0-9]?(Sq)?${ws}\\(" fn "${fn}")
      break_at(local-helper "${file}" "a helper of its own: ${fn}")
    endif()
  endforeach()
  set(found "${found}" PARENT_SCOPE)
  set(msg_local-helper "${msg_local-helper}" PARENT_SCOPE)
endfunction()

function(check_containers file text)
  string(REGEX MATCHALL "std::(${kContainers})([^A-Za-z0-9_]|$)" uses "${text}")
  foreach(use IN LISTS uses)
    string(REGEX REPLACE "[^A-Za-z0-9_:]$" "" use "${use}")
    break_at(std-container "${file}" "${use}")
  endforeach()
  set(found "${found}" PARENT_SCOPE)
  set(msg_std-container "${msg_std-container}" PARENT_SCOPE)
endfunction()

function(check_state file dir text)
  string(REGEX MATCHALL
         "(^|\n)(static[ \t]+|inline[ \t]+|thread_local[ \t]+|const[ \t]+|constexpr[ \t]+|volatile[ \t]+)*[A-Za-z_][A-Za-z0-9_:]*(<[^@(){}\n]*>)?([ \t]+const|[ \t]+volatile)*[ \t*&]+(const[ \t]+|volatile[ \t]+)*[A-Za-z_][A-Za-z0-9_]*[ \t]*({{[^}\n]*}}[ \t]*)*(=[^@(\n]*|{[^@\n]*})?@"
         defs "${text}")
  # Pointers to functions: "void (*name)(int) = f@", and arrays of them.
  string(REGEX MATCHALL
         "(^|\n)(static[ \t]+|inline[ \t]+|thread_local[ \t]+|volatile[ \t]+)*[A-Za-z_][A-Za-z0-9_:]*(<[^@(){}\n]*>)?[ \t*&]*\\([ \t]*\\*[ \t]*(const[ \t]*|volatile[ \t]*)*[A-Za-z_][A-Za-z0-9_]*[ \t]*({{[^}\n]*}}[ \t]*)*\\)[ \t]*\\([^@{}]*\\)[ \t]*(=[^@\n]*|{[^@\n]*})?@"
         fptrs "${text}")
  foreach(def IN LISTS fptrs)
    string(STRIP "${def}" def)
    if(def MATCHES "^(return|using|typedef|extern|friend)[ \t]")
      continue()
    endif()
    string(REGEX MATCH "\\([ \t]*\\*[ \t]*((const[ \t]*|volatile[ \t]*)*)([A-Za-z_][A-Za-z0-9_]*)" m "${def}")
    set(quals "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_3}")
    if(quals MATCHES "const")
      continue()  # a constant pointer
    endif()
    # Written as the plain definitions below read them: "type name@".
    list(APPEND defs "fnptr ${name}@")
  endforeach()
  foreach(def IN LISTS defs)
    string(STRIP "${def}" def)
    if(def MATCHES "^(return|using|typedef|extern|friend|namespace|template|struct|class|enum|union|delete|goto|case|default|else|do|throw)[ \t]")
      continue()
    endif()
    string(REGEX REPLACE "(=.*|@)$" "" decl "${def}")
    string(REGEX REPLACE "{{.*" "" decl "${decl}")
    string(REGEX REPLACE "{.*" "" decl "${decl}")
    if(decl MATCHES "^((static|inline)[ \t]+)*const(expr)?[ \t]" AND NOT decl MATCHES "\\*[ \t]*[A-Za-z_]")
      continue()
    endif()
    # Constants, constant pointers and references (another name for state
    # that is listed where it is defined) are not state of their own.
    if(decl MATCHES "(^|[ \t])constexpr[ \t]" OR decl MATCHES "\\*[ \t]*const[ \t]" OR
       decl MATCHES "&[ \t]*[A-Za-z_][A-Za-z0-9_]*[ \t]*$")
      continue()
    endif()
    string(REGEX MATCH "[A-Za-z_][A-Za-z0-9_]*[ \t]*$" var "${decl}")
    string(STRIP "${var}" var)
    if(def MATCHES "^fnptr ")
      set(def "pointer to a function")
    endif()
    set(hit "")
    foreach(entry IN LISTS kState)
      string(REPLACE "|" ";" f "${entry}")
      list(GET f 0 edir)
      list(GET f 1 evar)
      if(edir STREQUAL dir AND evar STREQUAL var)
        set(hit "${edir}|${evar}")
        break()
      endif()
    endforeach()
    if(hit STREQUAL "")
      break_at(file-state "${file}" "file-scope state not listed: ${var} (${def})")
    else()
      list(APPEND used_state "${hit}")
    endif()
  endforeach()
  set(found "${found}" PARENT_SCOPE)
  set(used_state "${used_state}" PARENT_SCOPE)
  set(msg_file-state "${msg_file-state}" PARENT_SCOPE)
endfunction()

function(check_heap file text)
  string(REGEX MATCHALL "(^|[^A-Za-z0-9_.>])((std)?::)?(malloc|calloc|realloc|free)${ws}\\(" calls "${text}")
  foreach(call IN LISTS calls)
    string(REGEX MATCH "(malloc|calloc|realloc|free)" fn "${call}")
    if(file IN_LIST kCHeapFiles)
      list(APPEND used_heap "${file}")
    else()
      break_at(c-heap "${file}" "a call of ${fn} outside the files listed for the C library's heap")
    endif()
  endforeach()
  set(found "${found}" PARENT_SCOPE)
  set(used_heap "${used_heap}" PARENT_SCOPE)
  set(msg_c-heap "${msg_c-heap}" PARENT_SCOPE)
endfunction()

function(check_traces file text)
  string(REGEX MATCHALL "BDG_TRACE${ws}\\(${ws}[0-9]+|BDG_TRACE" marks "${text}")
  set(rest "${text}")
  foreach(mark IN LISTS marks)
    if(NOT mark MATCHES "([0-9]+)$")
      continue()
    endif()
    set(id "${CMAKE_MATCH_1}")
    string(FIND "${rest}" "${mark}" at)
    string(LENGTH "${mark}" n)
    math(EXPR from "${at} + ${n}")
    string(SUBSTRING "${rest}" ${from} -1 rest)
    string(FIND "${rest}" "BDG_TRACE" next)
    string(SUBSTRING "${rest}" 0 ${next} body)
    string(REGEX MATCHALL "[^A-Za-z0-9_]${id}[^A-Za-z0-9_.]" again "${body}")
    foreach(use IN LISTS again)
      break_at(trace-id "${file}" "trace id ${id} written again in its function")
    endforeach()
  endforeach()
  set(found "${found}" PARENT_SCOPE)
  set(msg_trace-id "${msg_trace-id}" PARENT_SCOPE)
endfunction()

function(check_length file text)
  string(REPLACE "\n" ";" lines "${text}")
  set(n 0)          # line number
  set(stmt "")      # the statement that began in the first column, so far
  set(open 0)       # line of the opening brace of the function being read
  set(name "")
  foreach(line IN LISTS lines)
    math(EXPR n "${n} + 1")
    if(open GREATER 0)
      if(line MATCHES "^}")
        math(EXPR len "${n} - ${open} + 1")
        if(len GREATER kMaxFunctionLines)
          break_at(long-function "${file}" "${name} is ${len} lines (line ${open})")
        endif()
        set(open 0)
        set(stmt "")
      endif()
      continue()
    endif()
    if(line MATCHES "^[A-Za-z_~]")
      set(stmt "${line}")
    elseif(NOT stmt STREQUAL "")
      string(APPEND stmt " ${line}")
    endif()
    if(line MATCHES "^[ \t]*$" OR line MATCHES "^[}#]" OR line MATCHES "@[ \t]*$")
      set(stmt "")
    elseif(line MATCHES "[^{]{[ \t]*$" AND NOT stmt STREQUAL "")
      if(stmt MATCHES "\\(" AND
         NOT stmt MATCHES "^(namespace|struct|class|union|enum|extern|typedef|using|template[ \t]*<[^>]*>[ \t]*(struct|class))([^A-Za-z0-9_]|$)" AND
         NOT stmt MATCHES "^[^(]*=")
        set(open ${n})
        string(REGEX MATCH "[A-Za-z_~][A-Za-z0-9_:~]*[ \t]*\\(" name "${stmt}")
        string(REGEX REPLACE "[ \t]*\\($" "" name "${name}")
      endif()
      set(stmt "")
    endif()
  endforeach()
  set(found "${found}" PARENT_SCOPE)
  set(msg_long-function "${msg_long-function}" PARENT_SCOPE)
endfunction()

function(check_skips file text)
  get_filename_component(base "${file}" NAME)
  file(READ "${ROOT}/${file}" raw)
  string(REPLACE ";" "@" raw "${raw}")
  string(REGEX MATCHALL "GTEST_SKIP${ws}\\(${ws}\\)${ws}(<<${ws}\"[^\"]*\")?" skips "${raw}")
  foreach(skip IN LISTS skips)
    set(why "")
    if(skip MATCHES "\"([^\"]*)\"$")
      set(why "${CMAKE_MATCH_1}")
    endif()
    if("${base}|${why}" IN_LIST kSkipKeys)
      list(APPEND used_skips "${base}|${why}")
    else()
      break_at(test-skip "${file}" "a skip not listed: \"${why}\"")
    endif()
  endforeach()
  set(found "${found}" PARENT_SCOPE)
  set(used_skips "${used_skips}" PARENT_SCOPE)
  set(msg_test-skip "${msg_test-skip}" PARENT_SCOPE)
endfunction()

# kSkips entries are "file name|reason streamed|why the skip is sound".
set(kSkipKeys)
foreach(entry IN LISTS kSkips)
  string(REPLACE "|" ";" f "${entry}")
  list(LENGTH f nf)
  list(GET f 0 a)
  list(GET f 1 b)
  if(nf LESS 3)
    message("house rules: the skip \"${entry}\" gives no reason why it is sound")
    math(EXPR breaks "${breaks} + 1")
  endif()
  list(APPEND kSkipKeys "${a}|${b}")
endforeach()
# kCHeap entries are "file|why it names the C library's heap".
set(kCHeapFiles)
foreach(entry IN LISTS kCHeap)
  string(REPLACE "|" ";" f "${entry}")
  list(LENGTH f nf)
  list(GET f 0 a)
  if(nf LESS 2)
    message("house rules: the C-heap file \"${entry}\" gives no reason")
    math(EXPR breaks "${breaks} + 1")
  endif()
  list(APPEND kCHeapFiles "${a}")
endforeach()
foreach(entry IN LISTS kState)
  string(REPLACE "|" ";" f "${entry}")
  list(LENGTH f nf)
  if(nf LESS 3)
    message("house rules: the state \"${entry}\" names no owner and what it holds")
    math(EXPR breaks "${breaks} + 1")
  endif()
endforeach()

set(nfiles 0)
foreach(top IN LISTS kProduction kTestDirs)
  if(NOT IS_DIRECTORY "${ROOT}/${top}")
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/${top}/*.h" "${ROOT}/${top}/*.cpp")
  list(SORT files)
  foreach(file IN LISTS files)
    math(EXPR nfiles "${nfiles} + 1")
    if(top IN_LIST kTestDirs)
      check_skips("${file}" "")
      continue()
    endif()
    clean_text("${ROOT}/${file}" text)
    get_filename_component(dir "${file}" DIRECTORY)
    if(NOT file MATCHES "^base/bm_")
      check_alloc("${file}" "${text}")
    endif()
    if(NOT file STREQUAL "kernel/base/zgeom.h")
      check_helpers("${file}" "${text}")
    endif()
    check_containers("${file}" "${text}")
    check_state("${file}" "${dir}" "${text}")
    check_heap("${file}" "${text}")
    check_traces("${file}" "${text}")
    check_length("${file}" "${text}")
  endforeach()
endforeach()

# Breaks against the known list.
set(known_keys)
foreach(entry IN LISTS kKnown)
  string(REPLACE "|" ";" f "${entry}")
  list(GET f 0 rule)
  list(GET f 1 file)
  list(GET f 2 want)
  list(APPEND known_keys "${rule}|${file}")
  set(got 0)
  foreach(b IN LISTS found)
    if(b STREQUAL "${rule}|${file}")
      math(EXPR got "${got} + 1")
    endif()
  endforeach()
  if(got EQUAL 0)
    message("house rules: the known break \"${entry}\" no longer occurs; remove it from kKnown")
    math(EXPR breaks "${breaks} + 1")
  elseif(got LESS want)
    message("house rules: the known break \"${entry}\" occurs ${got} times now; bring its count down")
    math(EXPR breaks "${breaks} + 1")
  elseif(got GREATER want)
    message("house rules: ${rule}: ${file} breaks the rule ${got} times, ${want} known")
    math(EXPR breaks "${breaks} + ${got} - ${want}")
  endif()
endforeach()
foreach(rule alloc-size local-helper std-container file-state c-heap test-skip trace-id long-function)
  foreach(m IN LISTS msg_${rule})
    string(REGEX MATCH "^[^:]*" file "${m}")
    if(NOT "${rule}|${file}" IN_LIST known_keys)
      string(REPLACE "@" ";" m "${m}")
      string(REPLACE "{{" "[" m "${m}")
      string(REPLACE "}}" "]" m "${m}")
      message("house rules: ${rule}: ${m}")
      math(EXPR breaks "${breaks} + 1")
    endif()
  endforeach()
endforeach()
foreach(entry IN LISTS kState)
  string(REPLACE "|" ";" f "${entry}")
  list(GET f 0 a)
  list(GET f 1 b)
  if(NOT "${a}|${b}" IN_LIST used_state)
    message("house rules: the listed state \"${a}|${b}\" no longer occurs; remove it from kState")
    math(EXPR breaks "${breaks} + 1")
  endif()
endforeach()
foreach(a IN LISTS kCHeapFiles)
  if(NOT a IN_LIST used_heap)
    message("house rules: the C-heap file \"${a}\" calls none of malloc, calloc, realloc, free; remove it from kCHeap")
    math(EXPR breaks "${breaks} + 1")
  endif()
endforeach()
foreach(key IN LISTS kSkipKeys)
  if(NOT key IN_LIST used_skips)
    message("house rules: the listed skip \"${key}\" no longer occurs; remove it from kSkips")
    math(EXPR breaks "${breaks} + 1")
  endif()
endforeach()

set(counts)
foreach(rule alloc-size local-helper std-container file-state c-heap test-skip trace-id long-function)
  list(LENGTH msg_${rule} n)
  string(APPEND counts " ${rule} ${n}")
endforeach()
message("house rules: found by rule (known ones included):${counts}")
if(breaks GREATER 0)
  message(FATAL_ERROR "house rules: ${breaks} break(s) in ${nfiles} files")
endif()
message("house rules: ${nfiles} files keep the house rules")
