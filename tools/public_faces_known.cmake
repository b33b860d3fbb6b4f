# Declarations of public headers that no other directory uses yet
# ("header>name"), read by tools/check_layering.cmake. Each belongs in an
# *_internal.h header of its directory; the list only shrinks.
set(kUnusedPublic
  "base/bm.h>BmFailFired"
  "base/bm.h>BmFailNth"
)
