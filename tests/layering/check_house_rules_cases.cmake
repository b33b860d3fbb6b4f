# The house-rules check on small trees of its own: each case writes one
# file into an empty tree, runs the check there with empty lists and
# compares its verdict with the expected one; a refusal names the rule and
# the file. Then the lists: listed state and skips pass, stale entries and
# known breaks whose count is off fail.
#
#   cmake -DCHECK=<check_house_rules.cmake> -DWORK=<scratch dir> -P this file

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED CHECK OR NOT DEFINED WORK)
  message(FATAL_ERROR "usage: cmake -DCHECK=... -DWORK=... -P check_house_rules_cases.cmake")
endif()

# name | file | its text (one line; @ stands for ;) | verdict (pass or the rule)
set(kCases
  "int32_product_size|machining/clmake/x.cpp|void* f(int n) { return BmCAllocArea(1, n * 24)@ }|alloc-size"
  "size_t_product_size|model/x.cpp|void* f(int n) { return BmAllocArea(1, n * sizeof(double))@ }|alloc-size"
  "size_t_product_cast_down|store/x.cpp|void* f(long n) { return BmAllocArea(1, static_cast<std::int32_t>(n * sizeof(double)))@ }|alloc-size"
  "bytes_cast_down|kernel/trim/x.cpp|void* f(std::int64_t bytes) { return WmAllcWk(static_cast<std::int32_t>(bytes))@ }|alloc-size"
  "size_through_a_variable|driver/x.cpp|void* f(int n) { std::int32_t bytes = static_cast<std::int32_t>(sizeof(R)) * n@ return BmAllocArea(1, bytes)@ }|alloc-size"
  "count_product_in_int32|kernel/curvequery/x.cpp|void* f(int m) { return WmAllcWk(WmSizAry((m + 1) * 4, sizeof(double)))@ }|alloc-size"
  "count_product_in_checked_form|boundary/x.cpp|void* f(int n) { return BmCAllocAry(1, 2 * n, sizeof(int))@ }|alloc-size"
  "product_before_widening|scan/x.cpp|void* f(int n) { return BmAllocAry(1, static_cast<std::int64_t>(n * 3), 8)@ }|alloc-size"
  "realloc_vseg_product|common/x.cpp|void* f(void* s, int n) { return BmReallocVseg(s, n * 8)@ }|alloc-size"
  "product_over_lines|projection/x.cpp|void* f(int n) {\n  return BmAllocArea(1,\n                     n *\n                         8)@\n}|alloc-size"
  "size_set_from_a_checked_size|driver/x.cpp|void* f(int n) { std::int32_t bytes = BmArySize(n, sizeof(R))@ return BmAllocArea(1, bytes)@ }|pass"
  "size_set_from_a_constant_product|scan/x.cpp|constexpr std::int32_t kBytes = 64 * sizeof(R)@\nvoid* f() { return BmAllocArea(1, kBytes)@ }|pass"
  "size_set_elsewhere_in_the_file|entity/x.cpp|void g(int n) {\n  std::int32_t bytes = n * 4@\n  h(bytes)@\n}\nvoid* f(std::int32_t bytes) { return BmAllocArea(1, bytes)@ }|pass"
  "checked_form|machining/clmake/x.cpp|void* f(int n) { return BmCAllocAry(1, n, 24)@ }|pass"
  "checked_form_in_64_bits|boundary/x.cpp|void* f(int n) { return BmCAllocAry(1, 2 * static_cast<std::int64_t>(n), sizeof(int))@ }|pass"
  "element_size_product_of_sizeof|model/x.cpp|void* f(int n) { return BmAllocAry(1, n, 3 * sizeof(double))@ }|pass"
  "kernel_checked_size_of_a_64_bit_count|kernel/trim/x.cpp|void* f(int n) { return WmAllcWk(WmSizAry(static_cast<std::int64_t>(n + 1) * 3, 8))@ }|pass"
  "kernel_checked_size|kernel/trim/x.cpp|void* f(int n) { return WmAllcWk(WmSizAry(n, sizeof(int)))@ }|pass"
  "record_size|entity/x.cpp|void* f() { return WmAllcWk(static_cast<std::int32_t>(sizeof(R)))@ }|pass"
  "plain_size_variable|store/x.cpp|void* f(std::int32_t size) { return BmAllocArea(1, size)@ }|pass"
  "pointer_size_argument|store/x.cpp|void* f(const int* n) { return BmAllocArea(1, *n)@ }|pass"
  "product_in_a_comment|model/x.cpp|void* f(int n) { return BmAllocArea(1, n)@ }  // BmAllocArea(1, n * 8)|pass"
  "product_in_tests|tests/model/x_test.cpp|void* f(int n) { return BmAllocArea(1, n * 8)@ }|pass"
  "size_from_an_int32_helper|machining/offset/x.cpp|int sq(int n) { return static_cast<int>(sizeof(P)) * n@ }\nvoid* f(int n) { return BmAllocArea(1, sq(n - 1))@ }|alloc-size"
  "size_from_a_helper_without_product|machining/offset/x.cpp|int bytes(const R* r) { return r->size@ }\nvoid* f(const R* r) { return BmAllocArea(1, bytes(r))@ }|pass"
  "size_from_a_helper_of_another_file|machining/offset/x.cpp|void* f(int n) { return BmAllocArea(1, sq(n))@ }|pass"
  "pi_macro|model/x.cpp|double f(double a) { return a * M_PI@ }|local-helper"
  "pi_literal|scan/x.cpp|constexpr double kPi = 3.14159265358979323846@|local-helper"
  "local_dot|projection/x.cpp|double Dot(const double* a, const double* b) { return a[0] * b[0]@ }|local-helper"
  "local_distance|boundary/x.cpp|static double Dist3(const double a[3], const double b[3]) { return 0@ }|local-helper"
  "local_length|machining/trace/x.cpp|inline double len(const double* v) { return 0@ }|local-helper"
  "local_distance_of_a_namespace|machining/clmake/x.cpp|double clm::Dist(const double* a, const double* b) { return 0@ }|local-helper"
  "local_squared_distance|scan/x.cpp|double DistSq(const double* a, const double* b) { return 0@ }|local-helper"
  "local_sub|model/x.h|inline void Sub(const double* a, const double* b, double* out) { *out = *a - *b@ }|local-helper"
  "local_cross_with_a_digit|scan/x.cpp|void cross3(const double* a, const double* b, double* r) { *r = *a * *b@ }|local-helper"
  "local_cross_of_xy|store/x.cpp|double cross(const double* a, const double* b) { return 0@ }|local-helper"
  "local_unit_in_place|machining/pathout/x.cpp|bool Unit(double* v) { return *v > 0@ }|local-helper"
  "local_unit_of_two_points|boundary/x.h|inline void Unit(const double* a, const double* b, double* u) { *u = *b - *a@ }|local-helper"
  "helper_with_a_defaulted_count|model/x.h|inline double Dot(const double* a, const double* b, int n = 3) { return 0@ }|local-helper"
  "helper_with_a_leading_count|common/x.cpp|void unit(int dim, const double* v, double* u) { *u = *v@ }|local-helper"
  "helper_of_records|boundary/x.cpp|double Dist(const Pnt* a, const Pnt* b) { return 0@ }|pass"
  "unit_with_a_tolerance|driver/x.cpp|bool Unit(double* v, double lo) { return *v > lo@ }|pass"
  "sub_of_counts|entity/x.cpp|int Sub(int a, int b) { return a - b@ }|pass"
  "longer_name|model/x.cpp|void CrossUnit(const double* a, const double* b, double* out) { *out = 0@ }|pass"
  "kernel_file_with_its_own_cross|kernel/oncurve/x.cpp|void Cross(const double* a, const double* b, double* out) { *out = 0@ }|pass"
  "zgeom_holds_the_cross_of_xy|kernel/base/zgeom.h|inline double zqCrossXY(const double* a, const double* b) { return 0@ }|pass"
  "pi_from_zgeom|model/x.cpp|double f(double a) { return a * kZPi@ }|pass"
  "zgeom_holds_pi|kernel/base/zgeom.h|constexpr double kZPi = 3.14159265358979323846@|pass"
  "std_vector|boundary/x.cpp|std::vector<int> v@|std-container"
  "std_unordered_map|model/x.h|struct C { std::unordered_map<int, int> m@ }@|std-container"
  "std_string|driver/x.cpp|void f(const std::string& s)@|std-container"
  "std_array_is_no_container|boundary/x.cpp|void f() {\n  std::array<int, 3> v{}@\n}|pass"
  "std_vector_in_tests|tests/boundary/x_test.cpp|std::vector<int> v@|pass"
  "file_scope_int|scan/x.cpp|std::int32_t NSscnxNegPass = 0@|file-state"
  "file_scope_static|store/x.cpp|static int g_count@|file-state"
  "file_scope_array|entity/x.cpp|char g_buf[16]@|file-state"
  "file_scope_pointer_to_const|boundary/x.cpp|const NSbndKukakuDef* crdGrid = nullptr@|file-state"
  "file_scope_record|machining/offset/x.cpp|NSkvnfMemStat NSkvnxMemStat = NSkvnfMemStat{}@|file-state"
  "file_scope_volatile|driver/x.cpp|volatile sig_atomic_t g_held = 0@|file-state"
  "file_scope_static_volatile|base/x.cpp|static volatile int g_flag@|file-state"
  "file_scope_volatile_after_type|driver/x.cpp|int volatile g_flag = 0@|file-state"
  "file_scope_function_pointer|entity/x.cpp|void (*NSapixMdlGone)(std::int32_t fd) = nullptr@|file-state"
  "file_scope_static_function_pointer|model/x.cpp|static int (*g_hook)(int, double*)@|file-state"
  "file_scope_function_pointer_table|scan/x.cpp|void (*g_steps[4])(int) = {}@|file-state"
  "file_scope_const_function_pointer|scan/x.cpp|int (*const kStep)(int) = f@|pass"
  "function_pointer_type|scan/x.cpp|typedef void (*Hook)(int)@\nusing Step = int (*)(int)@|pass"
  "function_pointer_declaration|entity/x.h|extern void (*NSapixMdlGone)(std::int32_t fd)@|pass"
  "function_taking_a_function_pointer|model/x.cpp|void Set(void (*hook)(int)) {\n  x = hook@\n}|pass"
  "file_scope_constant|scan/x.cpp|constexpr int kMax = 3@|pass"
  "file_scope_const_table|scan/x.cpp|static const char* const kNames[] = {\"a\"}@|pass"
  "file_scope_const_value|model/x.cpp|const double kTurn = 1.0@|pass"
  "local_variable|scan/x.cpp|void f() {\n  int n = 0@\n}|pass"
  "file_scope_reference|entity/x.cpp|NSapiStore& st = NSapixStore@|pass"
  "declaration_only|scan/x.h|extern int NSscnxNegPass@|pass"
  "c_heap_malloc|model/x.cpp|void* f() { return std::malloc(64)@ }|c-heap"
  "c_heap_plain_calloc|scan/x.cpp|void* f(int n) { return calloc(n, 8)@ }|c-heap"
  "c_heap_global_realloc|entity/x.cpp|void* f(void* p) { return ::realloc(p, 64)@ }|c-heap"
  "c_heap_free|projection/x.cpp|void f(void* p) {\n  if (p != nullptr) std::free (p)@\n}|c-heap"
  "c_heap_in_a_header|machining/trace/x.h|inline void f(void* p) { free(p)@ }|c-heap"
  "c_heap_in_a_comment|model/x.cpp|void f(void* p) { BmFreeArea(p)@ }  // std::free(p)|pass"
  "c_heap_names_of_others|scan/x.cpp|void f(S* s, void* p) { BmFreeArea(p)@ nrmFree(p)@ s->free(p)@ s.malloc(8)@ freeAxis(p)@ my_free(p)@ }|pass"
  "c_heap_in_tests|tests/model/x_test.cpp|void f(void* p) { std::free(p)@ }|pass"
  "skip_not_listed|tests/base/x_test.cpp|TEST(A, B) { GTEST_SKIP() << \"not here\"@ }|test-skip"
  "skip_without_reason|tests/machining/x_test.cpp|TEST(A, B) { GTEST_SKIP()@ }|test-skip"
  "trace_id_repeated|model/x.cpp|int f() {\n  BDG_TRACE(74587, \"f\")@\n  return BmCAllocAry(74587, 1, 8) != nullptr@\n}|trace-id"
  "trace_id_named_once|model/x.cpp|int f() {\n  BDG_TRACE(74587, \"f\")@\n  return BmCAllocAry(bdg_trc.id(), 1, 8) != nullptr@\n}|pass"
  "trace_id_in_the_next_function|model/x.cpp|int f() {\n  BDG_TRACE(74587, \"f\")@\n  return 0@\n}\nint g() {\n  BDG_TRACE(74588, \"g\")@\n  return h(bdg_trc.id())@\n}|pass")

# Long functions: bodies of 150 and 151 lines (from the opening brace's line
# to the closing brace's), with a signature over two lines, nested blocks,
# and long blocks that are no function.
string(REPEAT "  x()@\\n" 148 k148)
string(REPEAT "  x()@\\n" 149 k149)
list(APPEND kCases
  "function_of_150_lines|model/x.cpp|int f(int a,\n      int b) {\n${k148}}|pass"
  "function_of_151_lines|model/x.cpp|int f(int a,\n      int b) {\n${k149}}|long-function"
  "function_in_a_namespace|scan/x.cpp|namespace {\n\nvoid g() {\n  if (a) {\n${k149}  }\n}\n\n}  // namespace|long-function"
  "member_defined_outside|store/x.cpp|int C::f() const {\n${k149}}|long-function"
  "long_namespace|scan/x.cpp|namespace s {\n${k149}}|pass"
  "long_record|model/x.h|struct R {\n${k149}}@|pass"
  "long_table|common/x.cpp|const int kTable[] = {\n${k149}}@|pass"
  "long_function_in_tests|tests/model/x_test.cpp|void f() {\n${k149}}|pass")

# Writes a copy of the check's lists: the state, skips, known breaks and
# C-heap files given.
function(write_lists path state skips known)
  set(heap "${ARGN}")
  file(WRITE "${path}" "set(kState ${state})\nset(kSkips ${skips})\nset(kKnown ${known})\nset(kCHeap ${heap})\n")
endfunction()
write_lists("${WORK}/empty_lists.cmake" "" "" "")

# Runs the check on tree with the lists file; sets rc and err.
macro(run_check tree lists)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -DLISTS=${lists} -P ${CHECK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
endmacro()

set(failures 0)
foreach(case IN LISTS kCases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 path)
  list(GET fields 2 text)
  list(GET fields 3 verdict)
  string(REPLACE "@" ";" text "${text}")
  string(REPLACE "\\n" "\n" text "${text}")

  set(tree "${WORK}/${name}")
  file(REMOVE_RECURSE "${tree}")
  file(WRITE "${tree}/${path}" "${text}\n")
  run_check("${tree}" "${WORK}/empty_lists.cmake")
  if(verdict STREQUAL "pass")
    if(NOT rc EQUAL 0)
      message("case ${name}: expected a pass\n${err}")
      math(EXPR failures "${failures} + 1")
    endif()
  elseif(rc EQUAL 0)
    message("case ${name}: expected a ${verdict} break, got a pass")
    math(EXPR failures "${failures} + 1")
  elseif(NOT err MATCHES "house rules: ${verdict}: ${path}")
    message("case ${name}: the refusal does not name ${verdict} and ${path}\n${err}")
    math(EXPR failures "${failures} + 1")
  endif()
  file(REMOVE_RECURSE "${tree}")
endforeach()

# The lists, on one tree that breaks a rule of each listed kind.
set(tree "${WORK}/lists")
file(REMOVE_RECURSE "${tree}")
file(WRITE "${tree}/scan/x.cpp" "std::int32_t NSscnxNegPass = 0;\nvoid* f(int n) { return BmAllocArea(1, n * 8); }\n")
file(WRITE "${tree}/model/y.cpp" "void g(NMdlDat* m) { std::free(m); }\n")
file(WRITE "${tree}/tests/scan/x_test.cpp" "TEST(A, B) { GTEST_SKIP() << \"no /dev/full\"; }\n")
set(state "\"scan|NSscnxNegPass|scan: the pass of the negative regions\"")
set(skip "\"x_test.cpp|no /dev/full|the machine has no full device\"")
set(heap "\"model/y.cpp|the stored model, one block of the C heap\"")
# name # state # skips # known # verdict [# C-heap files, when not heap]
set(kListCases
  "all_listed#${state}#${skip}#\"alloc-size|scan/x.cpp|1\"#pass"
  "state_not_listed##${skip}#\"alloc-size|scan/x.cpp|1\"#fail"
  "state_in_another_module#\"model|NSscnxNegPass|model: what\"#${skip}#\"alloc-size|scan/x.cpp|1\"#fail"
  "state_without_owner#\"scan|NSscnxNegPass\"#${skip}#\"alloc-size|scan/x.cpp|1\"#fail"
  "state_stale#${state} \"scan|NSscnxGone|scan: gone\"#${skip}#\"alloc-size|scan/x.cpp|1\"#fail"
  "skip_not_listed#${state}##\"alloc-size|scan/x.cpp|1\"#fail"
  "skip_without_reason#${state}#\"x_test.cpp|no /dev/full\"#\"alloc-size|scan/x.cpp|1\"#fail"
  "skip_stale#${state}#${skip} \"y_test.cpp|gone|gone\"#\"alloc-size|scan/x.cpp|1\"#fail"
  "known_break_missing#${state}#${skip}##fail"
  "known_break_count_above#${state}#${skip}#\"alloc-size|scan/x.cpp|2\"#fail"
  "known_break_count_below#${state}#${skip}#\"alloc-size|scan/x.cpp|0\"#fail"
  "known_break_stale#${state}#${skip}#\"alloc-size|scan/x.cpp|1\" \"trace-id|scan/x.cpp|1\"#fail"
  "c_heap_not_listed#${state}#${skip}#\"alloc-size|scan/x.cpp|1\"#fail#"
  "c_heap_without_reason#${state}#${skip}#\"alloc-size|scan/x.cpp|1\"#fail#\"model/y.cpp\""
  "c_heap_other_file#${state}#${skip}#\"alloc-size|scan/x.cpp|1\"#fail#\"model/x.cpp|why\""
  "c_heap_stale#${state}#${skip}#\"alloc-size|scan/x.cpp|1\"#fail#${heap} \"scan/x.cpp|no call here\""
  "c_heap_known_break#${state}#${skip}#\"alloc-size|scan/x.cpp|1\" \"c-heap|model/y.cpp|1\"#pass#")
foreach(case IN LISTS kListCases)
  string(REPLACE "#" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 st)
  list(GET fields 2 sk)
  list(GET fields 3 kn)
  list(GET fields 4 verdict)
  list(LENGTH fields nf)
  set(hp "${heap}")
  if(nf GREATER 5)
    list(GET fields 5 hp)
  endif()
  write_lists("${WORK}/case_lists.cmake" "${st}" "${sk}" "${kn}" "${hp}")
  run_check("${tree}" "${WORK}/case_lists.cmake")
  if(rc EQUAL 0)
    set(got pass)
  else()
    set(got fail)
  endif()
  if(NOT got STREQUAL verdict)
    message("case ${name}: expected ${verdict}, got ${got}\n${err}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
file(REMOVE_RECURSE "${tree}" "${WORK}/case_lists.cmake" "${WORK}/empty_lists.cmake")

list(LENGTH kCases n)
list(LENGTH kListCases m)
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) of the house-rules check failed")
endif()
message("all ${n} house-rules cases and ${m} list cases gave the expected verdict")
