# The claims of ARCHITECTURE.md that tools/check_map.cmake holds against
# the code: "kind|name|path", a name the map writes with the file or folder
# it puts it in (fn function, rec record, glob variable defined there, ext
# variable declared extern there; a path ending in / is a folder). A name
# the map gives a new place gets its row here.
set(kMapClaims
  # The run and its stages.
  "fn|NSkvnSlvMan|driver/slv_main.cpp"
  "fn|NSkvnSlvEnd|driver/slv_end.cpp"
  "rec|SlvRun|driver/slv_main.cpp"
  "glob|NSscnxCtPnSet|scan/"
  "fn|NSkvnSlvIni|driver/slv_init.cpp"
  "rec|NSkvnfArea|run/nskvn_run.h"
  "rec|NSkvnfMidGudHd|machining/offset/nskvn_mch.h"
  "fn|NSkvnCreSPly|driver/smodel_stage.cpp"
  "fn|NScmnCreMesh|common/"
  "rec|NSkvnfBndLine|machining/offset/nskvn_mch.h"
  "fn|NSkvnSetCnst|driver/slv_steps.cpp"
  "fn|NSkvnOffAre|machining/offset/offset_3d_stage.cpp"
  "fn|NSkvnOffAre2D|machining/offset/offset_2d_stage.cpp"
  "fn|NSkvnMakDivOne|driver/slv_steps.cpp"
  "fn|NSkvnOffAreMD|machining/offset/md_offset_stage.cpp"
  "rec|NSkvnfDivAreaHd|machining/offset/nskvn_mch.h"
  "rec|NSkvnfUnCutRegion|machining/offset/nskvn_mch.h"
  "rec|NSkvnfOffAreaDat|machining/offset/nskvn_mch.h"
  "fn|NSkvnMakMclmn|machining/clmake/cl_stage.cpp"
  "fn|NSkvnOutMclmn|machining/pathout/path_output.cpp"
  "fn|NSkvnWrAllCL|machining/pathout/cl_dump.cpp"
  "fn|NSkvnRdAllCL|machining/pathout/cl_dump.cpp"
  "fn|NSscnCreScPl|scan/"
  "fn|NSscnCreTRgn|scan/"
  # Run globals and caches.
  "glob|NSkvnxPrmSet|run/run_settings.cpp"
  "glob|NSkvnxScnSetA|run/run_settings.cpp"
  "glob|NSkvnxOfstSideFlg|run/run_settings.cpp"
  "glob|NSkvnxGudLoopNumA|run/run_settings.cpp"
  "glob|NSkvnxLdmTyp|run/run_settings.cpp"
  "fn|SetAreaCase|machining/offset/mch_helpers.cpp"
  "ext|NSkvnxRunCch|run/nskvn_cch.h"
  "fn|NSkvnDropCch|driver/slv_end.cpp"
  "fn|DropWholeTool|projection/whole_tool_drop.cpp"
  # Prefixes and layers.
  "fn|NScmnSetSig|driver/"
  "fn|NScmnPrtTime|driver/"
  "fn|NSprmGetLine|common/prm_lines.cpp"
  "rec|NSplbfPlyLPnt|model/nsglb.h"
  "rec|NScmnfRgnInf|model/nsglb.h")
