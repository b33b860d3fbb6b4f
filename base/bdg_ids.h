// Trace ids of the functions whose ids the system assigns itself.
//
// Every traced function has a six-digit trace id; most are fixed per module.
// The ids below belong to functions that have none of their own. They take
// the block 80000 to 80999, which no fixed id uses, so a snap control file
// can name any of them without meeting another function.
#pragma once

#include <cstdint>

// Solver driver: parameter-file helpers, run steps and the progress log.
constexpr std::int32_t BDG_ID_NSkvnSlvTrm = 80002;
constexpr std::int32_t BDG_ID_NSkvnSetPrm = 80004;
constexpr std::int32_t BDG_ID_NSkvnSetMtx = 80007;
constexpr std::int32_t BDG_ID_NSkvnPrtNowTm = 80011;
constexpr std::int32_t BDG_ID_NSkvnSetPrmC = 80012;
constexpr std::int32_t BDG_ID_NSprmSetSnpC = 80013;
constexpr std::int32_t BDG_ID_NSprmSetCalC = 80014;
constexpr std::int32_t BDG_ID_NSprmSetCutC = 80015;
constexpr std::int32_t BDG_ID_NSprmSetTool = 80016;
constexpr std::int32_t BDG_ID_NSprmSetAprC = 80017;
constexpr std::int32_t BDG_ID_NSprmSetRetC = 80018;
constexpr std::int32_t BDG_ID_NSprmSetPicC = 80019;
constexpr std::int32_t BDG_ID_NSkvnIniGlb = 80020;
constexpr std::int32_t BDG_ID_NSkvnOfsSts = 80021;
constexpr std::int32_t BDG_ID_NSkvnMakDivOne = 80022;
constexpr std::int32_t BDG_ID_NSkvnSelDivAre = 80023;
constexpr std::int32_t BDG_ID_NSkvnSetCnst = 80024;
constexpr std::int32_t BDG_ID_NSkvnRstTarShp = 80025;
constexpr std::int32_t BDG_ID_NSkvnSlvEnd = 80026;
constexpr std::int32_t BDG_ID_NSkvnSrtRgn = 80028;
constexpr std::int32_t BDG_ID_NSprmGetLine = 80029;
constexpr std::int32_t BDG_ID_NSprmEcho = 80030;
constexpr std::int32_t BDG_ID_NSprmTok = 80031;
constexpr std::int32_t BDG_ID_NSprmIsCmt = 80032;
constexpr std::int32_t BDG_ID_NSprmRealEnd = 80033;
constexpr std::int32_t BDG_ID_NSprmReal = 80035;
constexpr std::int32_t BDG_ID_NSprmIntEnd = 80037;
constexpr std::int32_t BDG_ID_NSprmCut = 80038;
constexpr std::int32_t BDG_ID_NSprmCopy = 80039;
constexpr std::int32_t BDG_ID_NSprmJoin = 80040;
constexpr std::int32_t BDG_ID_NSprmIs = 80041;
constexpr std::int32_t BDG_ID_NSprmOnOff = 80042;
constexpr std::int32_t BDG_ID_NSkvnSetPrmCDbg = 80043;
constexpr std::int32_t BDG_ID_NSprmRdSec = 80045;
constexpr std::int32_t BDG_ID_NScmnOnSig = 80102;
constexpr std::int32_t BDG_ID_NScmnBatStr = 80103;
constexpr std::int32_t BDG_ID_NScmnBatEnd = 80104;
constexpr std::int32_t BDG_ID_NScmnBatPrg = 80105;
// Common services: the interference surfaces of the target shape and the
// region, constraint and pin information files.
constexpr std::int32_t BDG_ID_NScmnSetItf = 80110;
constexpr std::int32_t BDG_ID_NScmnSetRgnIf = 80111;
constexpr std::int32_t BDG_ID_NScmnGetSfInf = 80112;
constexpr std::int32_t BDG_ID_NScmnSetSfInf = 80113;
constexpr std::int32_t BDG_ID_NScmnGetBdInf = 80114;
constexpr std::int32_t BDG_ID_NScmnSetBdInf = 80115;
constexpr std::int32_t BDG_ID_NScmnSetVxInf = 80116;
constexpr std::int32_t BDG_ID_NScmnGetSrfTa = 80117;
constexpr std::int32_t BDG_ID_NScmnGetSrfCs = 80118;
constexpr std::int32_t BDG_ID_NScmnGetBndPn = 80119;
constexpr std::int32_t BDG_ID_NScmnSetSrfTa = 80120;
constexpr std::int32_t BDG_ID_NScmnSetSrfCs = 80121;
constexpr std::int32_t BDG_ID_NScmnSetBndTa = 80122;
constexpr std::int32_t BDG_ID_NScmnSetBndPn = 80123;

// Geometry kernel: nearest points on curves (entries and workers without ids of
// their own).
constexpr std::int32_t BDG_ID_ynpcR11 = 80500;
constexpr std::int32_t BDG_ID_ynpcC0 = 80501;
constexpr std::int32_t BDG_ID_ynpc10_03 = 80502;
constexpr std::int32_t BDG_ID_ynpc11_03 = 80503;
constexpr std::int32_t BDG_ID_ynpc10_01 = 80504;
constexpr std::int32_t BDG_ID_ynpc11_01 = 80505;
constexpr std::int32_t BDG_ID_ynpc10_02 = 80506;
constexpr std::int32_t BDG_ID_ynpc11_02 = 80507;
constexpr std::int32_t BDG_ID_ynpcRn = 80508;
constexpr std::int32_t BDG_ID_ynpcRp = 80509;
constexpr std::int32_t BDG_ID_ynpc10 = 80510;
constexpr std::int32_t BDG_ID_ynpc11 = 80511;
constexpr std::int32_t BDG_ID_ynpcR14 = 80512;
constexpr std::int32_t BDG_ID_ynpcR13 = 80513;
constexpr std::int32_t BDG_ID_ynpcDx = 80514;
constexpr std::int32_t BDG_ID_ynpcR91 = 80515;
constexpr std::int32_t BDG_ID_ynpc10_05 = 80516;
constexpr std::int32_t BDG_ID_ynpc10_04 = 80517;
constexpr std::int32_t BDG_ID_ynpc11_04 = 80518;

// Geometry kernel: nearest points and feet on surfaces.
constexpr std::int32_t BDG_ID_yhpsR2 = 80600;
constexpr std::int32_t BDG_ID_yhpsR3 = 80601;
constexpr std::int32_t BDG_ID_yhpsR4 = 80602;
constexpr std::int32_t BDG_ID_yhps11 = 80603;
constexpr std::int32_t BDG_ID_ynpsR2 = 80604;
constexpr std::int32_t BDG_ID_ynpsR3 = 80605;
constexpr std::int32_t BDG_ID_ynpsR4 = 80606;
constexpr std::int32_t BDG_ID_ynps10_02 = 80607;
constexpr std::int32_t BDG_ID_ynps11_02 = 80608;
constexpr std::int32_t BDG_ID_ynps10_03 = 80609;
constexpr std::int32_t BDG_ID_ynps11_03 = 80610;
constexpr std::int32_t BDG_ID_ynps10_04 = 80611;
constexpr std::int32_t BDG_ID_ynps11_04 = 80612;
constexpr std::int32_t BDG_ID_ynps10 = 80613;
constexpr std::int32_t BDG_ID_ynps11 = 80614;
constexpr std::int32_t BDG_ID_ynps10D0 = 80615;
constexpr std::int32_t BDG_ID_ynps11D0 = 80616;
constexpr std::int32_t BDG_ID_yhpsR1 = 80617;
constexpr std::int32_t BDG_ID_ynpsQ1 = 80618;
constexpr std::int32_t BDG_ID_ynpsP11 = 80619;
// Geometry kernel: control-net search and Newton iteration on free surfaces.
constexpr std::int32_t BDG_ID_ynpsP13 = 80700;
constexpr std::int32_t BDG_ID_ynpsP13_01 = 80701;
constexpr std::int32_t BDG_ID_ynpsP13_02 = 80702;
constexpr std::int32_t BDG_ID_ynpsP13_03 = 80703;
constexpr std::int32_t BDG_ID_ynpsP13_04 = 80704;
constexpr std::int32_t BDG_ID_ynpsP13_05 = 80705;
constexpr std::int32_t BDG_ID_ynpsP13_06 = 80706;
constexpr std::int32_t BDG_ID_ynpsR6 = 80707;
constexpr std::int32_t BDG_ID_ynpsF6 = 80708;
constexpr std::int32_t BDG_ID_ynpsD10 = 80709;
// Geometry kernel: point inversion and nearest points on surfaces of revolution.
constexpr std::int32_t BDG_ID_yvspD3 = 80650;
constexpr std::int32_t BDG_ID_yvsp01 = 80651;
constexpr std::int32_t BDG_ID_yvspD0 = 80652;
constexpr std::int32_t BDG_ID_yvspD1 = 80653;
constexpr std::int32_t BDG_ID_ynpsQ3_01 = 80654;
constexpr std::int32_t BDG_ID_ynpsQ3 = 80655;
constexpr std::int32_t BDG_ID_ynpsQ4_03 = 80656;
constexpr std::int32_t BDG_ID_ynpsQ4_02 = 80657;
constexpr std::int32_t BDG_ID_ynpsQ4_01 = 80658;
constexpr std::int32_t BDG_ID_ynpsQ4 = 80659;
constexpr std::int32_t BDG_ID_ynpsQ2_01 = 80660;
constexpr std::int32_t BDG_ID_ynpsQ2 = 80661;
// Geometry kernel: surfaces of revolution, inversion near a surface and the
// nearest point on a trimmed surface.
constexpr std::int32_t BDG_ID_ynpsP12 = 80740;
constexpr std::int32_t BDG_ID_ynpsP12_01 = 80741;
constexpr std::int32_t BDG_ID_ynpsP12_02 = 80742;
constexpr std::int32_t BDG_ID_ynpsE0 = 80743;
constexpr std::int32_t BDG_ID_ynpsD11 = 80744;
constexpr std::int32_t BDG_ID_yvsp00 = 80745;
constexpr std::int32_t BDG_ID_yvsp10 = 80746;
constexpr std::int32_t BDG_ID_yvsp11 = 80747;
constexpr std::int32_t BDG_ID_yvspD2 = 80748;
constexpr std::int32_t BDG_ID_ynps00 = 80749;
constexpr std::int32_t BDG_ID_ynps00_05 = 80750;
constexpr std::int32_t BDG_ID_ynps00_06 = 80751;
constexpr std::int32_t BDG_ID_ynps00_07 = 80752;

// Trimming: in/out test of a parameter point, uv form of the boundaries,
// recovery of undecided results.
constexpr std::int32_t BDG_ID_ykio00 = 80820;
constexpr std::int32_t BDG_ID_ykio10 = 80821;
constexpr std::int32_t BDG_ID_ykioD0 = 80822;
constexpr std::int32_t BDG_ID_ykioD3 = 80823;
constexpr std::int32_t BDG_ID_ykioD1 = 80824;
constexpr std::int32_t BDG_ID_ykioF0 = 80825;
constexpr std::int32_t BDG_ID_ykioF2 = 80826;
constexpr std::int32_t BDG_ID_ykioD2 = 80827;
constexpr std::int32_t BDG_ID_ykioE20 = 80828;
constexpr std::int32_t BDG_ID_ykioE21 = 80829;
constexpr std::int32_t BDG_ID_ykioE23 = 80830;
constexpr std::int32_t BDG_ID_ykioE24 = 80831;
constexpr std::int32_t BDG_ID_ykioE25 = 80832;
constexpr std::int32_t BDG_ID_ykioF25 = 80833;
constexpr std::int32_t BDG_ID_ykioF1 = 80834;
constexpr std::int32_t BDG_ID_yguv00 = 80835;
constexpr std::int32_t BDG_ID_ykioP0 = 80836;
constexpr std::int32_t BDG_ID_ykioP1 = 80837;
constexpr std::int32_t BDG_ID_ykioP2 = 80838;
constexpr std::int32_t BDG_ID_ykioRe = 80839;

// Free-form nearest points: patch walk on bicubic nets and area division.
constexpr std::int32_t BDG_ID_ynpsF63 = 80720;
constexpr std::int32_t BDG_ID_ynpsF64 = 80721;
constexpr std::int32_t BDG_ID_ynpsF65 = 80722;
constexpr std::int32_t BDG_ID_ynpsE64 = 80723;
constexpr std::int32_t BDG_ID_ynpsE61 = 80724;
constexpr std::int32_t BDG_ID_ynpsE62 = 80725;
constexpr std::int32_t BDG_ID_ynpsE63 = 80726;
constexpr std::int32_t BDG_ID_ynpsD6 = 80727;
constexpr std::int32_t BDG_ID_ynpsD7 = 80728;
constexpr std::int32_t BDG_ID_ynpsE80 = 80729;
constexpr std::int32_t BDG_ID_ynpsE81 = 80730;
constexpr std::int32_t BDG_ID_ynpsE82 = 80731;
constexpr std::int32_t BDG_ID_ynpsE83 = 80732;
constexpr std::int32_t BDG_ID_ynpsE84 = 80733;
constexpr std::int32_t BDG_ID_ynpsE85 = 80734;
constexpr std::int32_t BDG_ID_ynpsE86 = 80735;
constexpr std::int32_t BDG_ID_ynpsE87 = 80736;
constexpr std::int32_t BDG_ID_ynpsD8 = 80737;
constexpr std::int32_t BDG_ID_ynpsD9 = 80738;

// Geometry kernel: boundary-box structure of trimmed surfaces and the
// dissection list.
constexpr std::int32_t BDG_ID_ygpaLcr = 80840;
constexpr std::int32_t BDG_ID_ygpaLdl = 80841;
constexpr std::int32_t BDG_ID_ygpaJ0 = 80842;
constexpr std::int32_t BDG_ID_ygpaJ01 = 80843;
constexpr std::int32_t BDG_ID_ygpaJ02 = 80844;
constexpr std::int32_t BDG_ID_ygpaJ04 = 80845;
constexpr std::int32_t BDG_ID_ygpaL0 = 80846;
constexpr std::int32_t BDG_ID_ygpaL1 = 80847;
constexpr std::int32_t BDG_ID_ygpaL1_01 = 80848;
constexpr std::int32_t BDG_ID_ygpaJ04_01 = 80849;
constexpr std::int32_t BDG_ID_ygpaL5 = 80850;
constexpr std::int32_t BDG_ID_yksfJ2 = 80851;
constexpr std::int32_t BDG_ID_ygpaL2 = 80852;
constexpr std::int32_t BDG_ID_ygpaL3 = 80853;
constexpr std::int32_t BDG_ID_ygpaL4 = 80854;
constexpr std::int32_t BDG_ID_ydscLcr = 80855;
constexpr std::int32_t BDG_ID_ydscLdl = 80856;
constexpr std::int32_t BDG_ID_ydscLs2 = 80857;
constexpr std::int32_t BDG_ID_ydscFg2 = 80858;
constexpr std::int32_t BDG_ID_ydscLck = 80859;

// Geometry kernel: the steps of the in/out test and of the uv form, the
// links of the boundary-box and dissection lists, the dissection drivers,
// crossings and records, and the curves made from a dissection.
constexpr std::int32_t BDG_ID_yguvD1 = 80860;
constexpr std::int32_t BDG_ID_yguvD2 = 80861;
constexpr std::int32_t BDG_ID_yguvD3 = 80862;
constexpr std::int32_t BDG_ID_ykioE2s = 80863;
constexpr std::int32_t BDG_ID_ykioE22 = 80864;
constexpr std::int32_t BDG_ID_ykioP0_02 = 80865;
constexpr std::int32_t BDG_ID_ykioRe_10 = 80866;
constexpr std::int32_t BDG_ID_ygpaLa1 = 80867;
constexpr std::int32_t BDG_ID_ygpaLa2 = 80868;
constexpr std::int32_t BDG_ID_ydscLa1 = 80869;
constexpr std::int32_t BDG_ID_ydscLa2 = 80870;
constexpr std::int32_t BDG_ID_ydscLc2 = 80871;
constexpr std::int32_t BDG_ID_ydscJ0 = 80872;
constexpr std::int32_t BDG_ID_ydscJ00 = 80873;
constexpr std::int32_t BDG_ID_ydscJ01 = 80874;
constexpr std::int32_t BDG_ID_ydscJ1 = 80875;
constexpr std::int32_t BDG_ID_ydscJ10 = 80876;
constexpr std::int32_t BDG_ID_ydscJ11 = 80877;
constexpr std::int32_t BDG_ID_ydscJ3 = 80878;
constexpr std::int32_t BDG_ID_ydscJc = 80879;
constexpr std::int32_t BDG_ID_ydscK00 = 80880;
constexpr std::int32_t BDG_ID_ydscK01 = 80881;
constexpr std::int32_t BDG_ID_ydscK02 = 80882;
constexpr std::int32_t BDG_ID_ydscK03 = 80883;
constexpr std::int32_t BDG_ID_ydscK04 = 80884;
constexpr std::int32_t BDG_ID_ydscK05 = 80885;
constexpr std::int32_t BDG_ID_ydscK06 = 80886;
constexpr std::int32_t BDG_ID_ydscK07 = 80887;
constexpr std::int32_t BDG_ID_ydscL0 = 80888;
constexpr std::int32_t BDG_ID_ydscL00 = 80889;
constexpr std::int32_t BDG_ID_ydscL01 = 80890;
constexpr std::int32_t BDG_ID_ydscL02 = 80891;
constexpr std::int32_t BDG_ID_ydscL1 = 80892;
constexpr std::int32_t BDG_ID_ydscL10 = 80893;
constexpr std::int32_t BDG_ID_ydscL11 = 80894;
constexpr std::int32_t BDG_ID_ydscL2 = 80895;
constexpr std::int32_t BDG_ID_ydscL3 = 80896;
constexpr std::int32_t BDG_ID_ydscL4 = 80897;
constexpr std::int32_t BDG_ID_ywconsfJ0 = 80898;
constexpr std::int32_t BDG_ID_ywconsfJ01 = 80899;
constexpr std::int32_t BDG_ID_ywconsfJ5 = 80990;
constexpr std::int32_t BDG_ID_ywtmfitM7 = 80991;
// Geometry kernel: dissection along iso-parameter lines (crossings of one
// boundary segment with the line, common ranges, period shifts, seam
// records and the alternating states).
constexpr std::int32_t BDG_ID_ydscK10 = 80920;
constexpr std::int32_t BDG_ID_ydscK11 = 80921;
constexpr std::int32_t BDG_ID_ydscK12 = 80922;
constexpr std::int32_t BDG_ID_ydscK13 = 80923;
constexpr std::int32_t BDG_ID_ydscK15 = 80924;
constexpr std::int32_t BDG_ID_ydscK15_01 = 80925;
constexpr std::int32_t BDG_ID_ydscK15_02 = 80926;
constexpr std::int32_t BDG_ID_ydscK16 = 80927;
constexpr std::int32_t BDG_ID_ydscK17 = 80928;
constexpr std::int32_t BDG_ID_ydscL5 = 80929;
constexpr std::int32_t BDG_ID_ydscM0 = 80930;
constexpr std::int32_t BDG_ID_ykccK0 = 80931;
constexpr std::int32_t BDG_ID_ykccK0_01 = 80932;
constexpr std::int32_t BDG_ID_yxccK0 = 80933;
constexpr std::int32_t BDG_ID_yxccK1 = 80934;
constexpr std::int32_t BDG_ID_yxccK2 = 80935;
constexpr std::int32_t BDG_ID_yxccK2_01 = 80936;
constexpr std::int32_t BDG_ID_yxccK2_02 = 80937;
constexpr std::int32_t BDG_ID_yxccK3 = 80938;
constexpr std::int32_t BDG_ID_yxccK3_01 = 80939;
constexpr std::int32_t BDG_ID_yxccK4 = 80940;
constexpr std::int32_t BDG_ID_yxccK40 = 80941;
constexpr std::int32_t BDG_ID_yxccK41 = 80942;
constexpr std::int32_t BDG_ID_yxccL0 = 80943;
constexpr std::int32_t BDG_ID_yxccL0_01 = 80944;
constexpr std::int32_t BDG_ID_yxccL0_02 = 80945;
constexpr std::int32_t BDG_ID_yxccL0_03 = 80946;
constexpr std::int32_t BDG_ID_yxccL1 = 80947;
// Free-form inversion drivers and the area division on surfaces of
// revolution of a twisted free curve.
constexpr std::int32_t BDG_ID_yvspD6 = 80960;
constexpr std::int32_t BDG_ID_yvspD7 = 80961;
constexpr std::int32_t BDG_ID_yvspD8 = 80962;
constexpr std::int32_t BDG_ID_yvspD9 = 80963;
constexpr std::int32_t BDG_ID_ynpsD12 = 80964;
constexpr std::int32_t BDG_ID_ynpsE88 = 80965;
constexpr std::int32_t BDG_ID_ynpsE89 = 80966;
constexpr std::int32_t BDG_ID_ynpsWalkComplete = 80967;

// Polyhedral model: the surface point and normal and the parameter
// tolerances of a surface.
constexpr std::int32_t BDG_ID_NSglbCSfPtNrm = 80240;
constexpr std::int32_t BDG_ID_NSglbNPrTolEx = 80241;

// Projection and tool touch: the calculation tool, the tool drop onto the
// patches and the polyline box and pitch division.
constexpr std::int32_t BDG_ID_NSprjSetCalTl = 80470;
constexpr std::int32_t BDG_ID_NSprjPlMinMax = 80471;
constexpr std::int32_t BDG_ID_NSprjLPitPly = 80472;
constexpr std::int32_t BDG_ID_NSprjPntPhTch = 80473;
constexpr std::int32_t BDG_ID_NSprjPjPntSf = 80474;
constexpr std::int32_t BDG_ID_NSprjPntSfTch = 80475;
constexpr std::int32_t BDG_ID_NSprjPntSfTc2 = 80476;
constexpr std::int32_t BDG_ID_NSprjMPtSfTch = 80477;
constexpr std::int32_t BDG_ID_NSprjPlyLPnt = 80478;
constexpr std::int32_t BDG_ID_NSprjPlyLPnt2 = 80479;
// Polyhedral model: boundary-edge polylines and the boundary loops of a
// surface.
constexpr std::int32_t BDG_ID_NSglbPlyDiv = 80250;
constexpr std::int32_t BDG_ID_NSglbPlyDiv_01 = 80251;
constexpr std::int32_t BDG_ID_NSglbMdlBndPt = 80252;
constexpr std::int32_t BDG_ID_NSglbMdlBndCk = 80253;
constexpr std::int32_t BDG_ID_NSglbMdlBndDv = 80254;
constexpr std::int32_t BDG_ID_NSglbBndUVChk = 80255;
constexpr std::int32_t BDG_ID_NSglbMdlBndDv_01 = 80256;
constexpr std::int32_t BDG_ID_NSglbBndUVChk_01 = 80257;
constexpr std::int32_t BDG_ID_NSglbBndReMak = 80258;
constexpr std::int32_t BDG_ID_NSglbMdlBndFr = 80259;
constexpr std::int32_t BDG_ID_NSglbMdlBndAs = 80260;
constexpr std::int32_t BDG_ID_NSglbMdlBndLn = 80261;
constexpr std::int32_t BDG_ID_NSglbMdlBndLp = 80262;
constexpr std::int32_t BDG_ID_NSglbMdlBndRv = 80263;

// Machining module: records, shapes and region arrays of the offsets.
constexpr std::int32_t BDG_ID_NSkvnMakUcr00 = 80770;
constexpr std::int32_t BDG_ID_NSkvnMakIniOA = 80771;
constexpr std::int32_t BDG_ID_NSkvnIniShpAr = 80772;
constexpr std::int32_t BDG_ID_NSkvnFreShpAr = 80773;
constexpr std::int32_t BDG_ID_NSkvnIniRgnAr = 80774;
constexpr std::int32_t BDG_ID_NSkvnFreRgnAr = 80775;
constexpr std::int32_t BDG_ID_NSkvnMakRgnDt = 80776;
constexpr std::int32_t BDG_ID_NSkvnCnvShpDt = 80777;
constexpr std::int32_t BDG_ID_NSkvnIniMidAr = 80778;
constexpr std::int32_t BDG_ID_NSkvnFreUcr00 = 80779;
constexpr std::int32_t BDG_ID_NSkvnGetShpPt = 80780;

// Polyhedral model: the layer's start and end and the patch form (the work
// arena has its own id, NSGLB_PHWRK_UID).
constexpr std::int32_t BDG_ID_NSglbInt = 80270;
constexpr std::int32_t BDG_ID_NSglbTrm = 80271;
constexpr std::int32_t BDG_ID_NSglbPhChgRef = 80272;
constexpr std::int32_t BDG_ID_NSglbPhSrtFac = 80273;
constexpr std::int32_t BDG_ID_NSglbPhGrpFac = 80274;
constexpr std::int32_t BDG_ID_NSglbChgPhLin = 80275;

// Polyhedral model: the mesh grid of a surface.
constexpr std::int32_t BDG_ID_NSglbNInPcCre = 80400;
constexpr std::int32_t BDG_ID_NSglbNInPcPln = 80401;
constexpr std::int32_t BDG_ID_NSglbNInPcTbc = 80402;
constexpr std::int32_t BDG_ID_NSglbNInPcRvl = 80403;
constexpr std::int32_t BDG_ID_NSglbNInPcCyl = 80404;
constexpr std::int32_t BDG_ID_NSglbNInPcCon = 80405;
constexpr std::int32_t BDG_ID_NSglbNInPcSph = 80406;
constexpr std::int32_t BDG_ID_NSglbNInPcFsf = 80407;
constexpr std::int32_t BDG_ID_NSglbNInPcRvl_01 = 80408;
constexpr std::int32_t BDG_ID_NSglbNPcUVDv = 80410;
constexpr std::int32_t BDG_ID_NSglbNPcUVDv_01 = 80411;
constexpr std::int32_t BDG_ID_NSglbNPcUVDv_02 = 80412;
constexpr std::int32_t BDG_ID_NSglbNInMhCre = 80413;
constexpr std::int32_t BDG_ID_NSglbNMshReDv = 80414;
constexpr std::int32_t BDG_ID_NSglbNMshPrAd = 80415;
constexpr std::int32_t BDG_ID_NSglbEVtxCre = 80416;
constexpr std::int32_t BDG_ID_NSglbEVtxChk = 80417;
constexpr std::int32_t BDG_ID_NSglbEVtxChk_01 = 80418;

// Machining module: point and line operations and the debug path files.
constexpr std::int32_t BDG_ID_NSkvnNptLinpt = 80790;
constexpr std::int32_t BDG_ID_NSkvnGetNerPt = 80791;
constexpr std::int32_t BDG_ID_NSrztLinCrsPT = 80792;
constexpr std::int32_t BDG_ID_NSkvnPlyCrsPT = 80793;
constexpr std::int32_t BDG_ID_NSkvnDivPntLN = 80794;
constexpr std::int32_t BDG_ID_NSkvnDivPlyLn = 80795;
constexpr std::int32_t BDG_ID_NSkvnRevDirDt = 80796;
constexpr std::int32_t BDG_ID_NSkvnChkOnUcr = 80797;
constexpr std::int32_t BDG_ID_NSkvnGetRefSA = 80798;
constexpr std::int32_t BDG_ID_NSkvnGetClpPT = 80799;
constexpr std::int32_t BDG_ID_NSkvnMakBnd00 = 80800;
constexpr std::int32_t BDG_ID_NSkvnOpnCmnFL = 80801;
constexpr std::int32_t BDG_ID_NSkvnPutCmnFL = 80802;
constexpr std::int32_t BDG_ID_NSkvnClsCmnFL = 80803;
constexpr std::int32_t BDG_ID_NSkvnPutPntFL = 80804;
constexpr std::int32_t BDG_ID_NSkvnDmpUcrFL = 80805;
constexpr std::int32_t BDG_ID_NSkvnPutUcrFL = 80806;
constexpr std::int32_t BDG_ID_kvnPutStrSRG = 80807;
constexpr std::int32_t BDG_ID_NSkvnPutDbgFL = 80808;
constexpr std::int32_t BDG_ID_kvnPDFSub00 = 80809;
constexpr std::int32_t BDG_ID_kvnPDFSub01 = 80810;
constexpr std::int32_t BDG_ID_kvnPDFSub02 = 80811;
constexpr std::int32_t BDG_ID_kvnPDFSub03 = 80812;

// Machining module: CL records, boundary points, scan-mesh correction, the
// CL path list and the CL dump file.
constexpr std::int32_t BDG_ID_NSkvnWrAllCL = 80900;
constexpr std::int32_t BDG_ID_kvnOutCLHed = 80901;
constexpr std::int32_t BDG_ID_kvnOutCL = 80902;
constexpr std::int32_t BDG_ID_kvnGetCLHed = 80903;
constexpr std::int32_t BDG_ID_kvnGetCL = 80904;
constexpr std::int32_t BDG_ID_NSkvnMkCLInfo = 80905;
constexpr std::int32_t BDG_ID_kvnMCISub00 = 80906;
constexpr std::int32_t BDG_ID_kvnMCISub01 = 80907;
constexpr std::int32_t BDG_ID_NSkvnAddTrpCL = 80908;
constexpr std::int32_t BDG_ID_NSkvnGetMemRG = 80909;
constexpr std::int32_t BDG_ID_NSkvnDelCLLst = 80910;
constexpr std::int32_t BDG_ID_kvnDCLSub00 = 80911;
constexpr std::int32_t BDG_ID_kvnDCLSub01 = 80912;
constexpr std::int32_t BDG_ID_kvnDCLSub02 = 80913;
constexpr std::int32_t BDG_ID_NSkvnPrjLinCL = 80914;
constexpr std::int32_t BDG_ID_NSkvnMbkCldat = 80915;
constexpr std::int32_t BDG_ID_NSkvnGetRngBD = 80916;
constexpr std::int32_t BDG_ID_kvnACLSub00 = 80917;
constexpr std::int32_t BDG_ID_kvnACLSub01 = 80918;
constexpr std::int32_t BDG_ID_NSkvnAddBndPT = 80919;
constexpr std::int32_t BDG_ID_NSkvnGetNerPL = 80950;
constexpr std::int32_t BDG_ID_NSkvnJdgInsPT = 80951;
constexpr std::int32_t BDG_ID_NSkvnInsBnd02 = 80952;
constexpr std::int32_t BDG_ID_NSkvnInsBnd00 = 80953;
constexpr std::int32_t BDG_ID_kvnIB0Sub00 = 80954;
constexpr std::int32_t BDG_ID_kvnIB0Sub01 = 80955;
constexpr std::int32_t BDG_ID_kvnIB0Sub02 = 80956;
constexpr std::int32_t BDG_ID_kvnIB0Sub03 = 80957;
constexpr std::int32_t BDG_ID_NSkvnSrhMshNO = 80958;
constexpr std::int32_t BDG_ID_NSkvnDivLinMS = 80959;
constexpr std::int32_t BDG_ID_kvnDLMSub01 = 80970;
constexpr std::int32_t BDG_ID_kvnDLMSub02 = 80971;
constexpr std::int32_t BDG_ID_kvnDLMSub03 = 80972;
constexpr std::int32_t BDG_ID_kvnDLMSub04 = 80973;
constexpr std::int32_t BDG_ID_kvnDLMSub05 = 80974;
constexpr std::int32_t BDG_ID_kvnLHOSub00 = 80975;
constexpr std::int32_t BDG_ID_NSkvnLinHsiOP = 80976;
constexpr std::int32_t BDG_ID_NSkvnDelTrpCL = 80977;
constexpr std::int32_t BDG_ID_NSkvnCvtPntCL = 80978;
constexpr std::int32_t BDG_ID_NSprjACSetCalOf = 80540;
constexpr std::int32_t BDG_ID_NSprjACSetCalPt = 80541;
constexpr std::int32_t BDG_ID_NSprjACSetApPmt = 80542;
constexpr std::int32_t BDG_ID_NSprjACCpyCalTl = 80543;
constexpr std::int32_t BDG_ID_NSprjACPthOfs = 80544;

constexpr std::int32_t BDG_ID_kvnSOLSub00 = 79744;
constexpr std::int32_t BDG_ID_NSkvnSrtCLTbl = 79789;
constexpr std::int32_t BDG_ID_NSkvnSrtOfLvl = 80570;
constexpr std::int32_t BDG_ID_kvnSCTSub00 = 80571;
constexpr std::int32_t BDG_ID_kvnSCTSub01 = 80572;
constexpr std::int32_t BDG_ID_kvnRAGSub08 = 80573;
constexpr std::int32_t BDG_ID_NSkvnSrtCLPnt = 78149;
constexpr std::int32_t BDG_ID_kvnMBGSub03 = 79766;
constexpr std::int32_t BDG_ID_NSkvnMakBasGr = 80574;
constexpr std::int32_t BDG_ID_kvnMBGSub00 = 80575;
constexpr std::int32_t BDG_ID_kvnMBGSub01 = 80576;
constexpr std::int32_t BDG_ID_kvnMBGSub02 = 80577;
constexpr std::int32_t BDG_ID_NSkvnUniNinGr = 80578;
constexpr std::int32_t BDG_ID_NSkvnUniBasGr = 80579;
constexpr std::int32_t BDG_ID_kvnUBGSub00 = 80580;
constexpr std::int32_t BDG_ID_kvnUBGSub02 = 80581;
constexpr std::int32_t BDG_ID_kvnUBGSub03 = 80582;
constexpr std::int32_t BDG_ID_NSkvnDspBasGr = 80583;
constexpr std::int32_t BDG_ID_NSkvnArgNinGr = 80584;
constexpr std::int32_t BDG_ID_kvnANGSub01 = 80585;
constexpr std::int32_t BDG_ID_kvnANGSub02 = 80586;
constexpr std::int32_t BDG_ID_NSkvn2WyOpnCL = 80587;
constexpr std::int32_t BDG_ID_NSkvnEdtSeq = 80588;
constexpr std::int32_t BDG_ID_kvnESBSub00 = 80589;
constexpr std::int32_t BDG_ID_kvnESBSub01 = 80590;
constexpr std::int32_t BDG_ID_kvnHRCSub01 = 79770;
constexpr std::int32_t BDG_ID_NSkvnMakRltIn = 79771;
constexpr std::int32_t BDG_ID_NSkvnHsiRltCL = 80591;
constexpr std::int32_t BDG_ID_kvnHRCSub00 = 80592;
constexpr std::int32_t BDG_ID_NSkvnRvsAstGr = 79768;
constexpr std::int32_t BDG_ID_kvnRAGSub00 = 80593;
constexpr std::int32_t BDG_ID_kvnRAGSub01 = 80594;
constexpr std::int32_t BDG_ID_kvnRAGSub02 = 80595;
constexpr std::int32_t BDG_ID_kvnRAGSub03 = 80596;
constexpr std::int32_t BDG_ID_kvnRAGSub04 = 80597;
constexpr std::int32_t BDG_ID_kvnRAGSub06 = 80598;
constexpr std::int32_t BDG_ID_kvnRAGSub07 = 80599;

constexpr std::int32_t BDG_ID_NSglbOfsMsh = 80519;
constexpr std::int32_t BDG_ID_NSglbEBptPrm = 80520;
constexpr std::int32_t BDG_ID_NSglbNFacCre = 80521;
constexpr std::int32_t BDG_ID_NSglbETrFcCre = 80522;
constexpr std::int32_t BDG_ID_NSglbEBifCre = 80523;
constexpr std::int32_t BDG_ID_NSglbETrFcSrt = 80524;
constexpr std::int32_t BDG_ID_NSglbEPrjPol = 80525;
constexpr std::int32_t BDG_ID_NSglbEPrjPly = 80526;
constexpr std::int32_t BDG_ID_NSglbEGauPly = 80527;
constexpr std::int32_t BDG_ID_NSglbETmpPly = 80528;
constexpr std::int32_t BDG_ID_NSglbETrIfCre = 80529;

// CL ordering steps of a non-GUIDE area.
constexpr std::int32_t BDG_ID_kvnESBSub07 = 81080;
constexpr std::int32_t BDG_ID_kvnESBSub08 = 81081;
constexpr std::int32_t BDG_ID_kvnESBSub09 = 81082;
// Trace CL: clipping by the swept volume of earlier CL and range edits.
constexpr std::int32_t BDG_ID_NSkvnMakCSRng = 81000;
constexpr std::int32_t BDG_ID_NSkvnChkCrsCS = 81001;
constexpr std::int32_t BDG_ID_NSkvnMrgScnBD = 81002;
constexpr std::int32_t BDG_ID_NSkvnCmpClpPar = 81003;
constexpr std::int32_t BDG_ID_NSkvnCmpBlkPar = 81004;
constexpr std::int32_t BDG_ID_kvnExpScnRng = 81005;
constexpr std::int32_t BDG_ID_kvnSetScnBD = 81006;
constexpr std::int32_t BDG_ID_kvnCalDist = 81007;
constexpr std::int32_t BDG_ID_kvnCSCSub07 = 81008;
constexpr std::int32_t BDG_ID_kvnCSCSub06 = 81009;
constexpr std::int32_t BDG_ID_kvnSAOSub00 = 81010;
constexpr std::int32_t BDG_ID_kvnSAOSub01 = 81011;
constexpr std::int32_t BDG_ID_kvnSAOSub02 = 81012;
constexpr std::int32_t BDG_ID_kvnSAOSub03 = 81013;
constexpr std::int32_t BDG_ID_kvnSAOSub04 = 81014;
constexpr std::int32_t BDG_ID_kvnSAOSub05 = 81015;
constexpr std::int32_t BDG_ID_kvnSAOSub06 = 81016;
constexpr std::int32_t BDG_ID_kvnSAOSub07 = 81017;
constexpr std::int32_t BDG_ID_kvnSAOSub08 = 81018;
constexpr std::int32_t BDG_ID_kvnSAOSub09 = 81019;
constexpr std::int32_t BDG_ID_kvnSAOSub10 = 81020;
constexpr std::int32_t BDG_ID_NSkvnMakNrmPT = 81021;
constexpr std::int32_t BDG_ID_kvnMNPSub00 = 81022;
constexpr std::int32_t BDG_ID_NSkvnPutScnCL = 81023;
// Offset area editing: scan indexes, projections onto the scan lines, clip
// positions and the line projection with insertion checks.
constexpr std::int32_t BDG_ID_NSkvnGetScnPt = 81040;
constexpr std::int32_t BDG_ID_NSkvnCalScnPt = 81041;
constexpr std::int32_t BDG_ID_NSkvnGetScnP0 = 81042;
constexpr std::int32_t BDG_ID_NSkvnTrsPrjLn = 81043;
constexpr std::int32_t BDG_ID_kvnSrhEdg = 81044;
constexpr std::int32_t BDG_ID_NSkvnTrsBndLn = 81045;
constexpr std::int32_t BDG_ID_kvnTrsBndPnt = 81046;
constexpr std::int32_t BDG_ID_NSkvnSrhPrjPt = 81047;
constexpr std::int32_t BDG_ID_NSkvnCalBndPt = 81048;
constexpr std::int32_t BDG_ID_NSkvnPrjScnPT = 81049;
constexpr std::int32_t BDG_ID_kvnPSPSub00 = 81050;
constexpr std::int32_t BDG_ID_kvnPSPSub01 = 81051;
constexpr std::int32_t BDG_ID_NSkvnClpGetPT = 81052;
constexpr std::int32_t BDG_ID_kvnMbkPntLN = 81053;
constexpr std::int32_t BDG_ID_NSkvnPrjLin01 = 81054;

// Feet of a point on trimmed surfaces and the ray-vote in/out test of the
// boundary module.
constexpr std::int32_t BDG_ID_NSbndyhps00 = 81100;
constexpr std::int32_t BDG_ID_NSbndyhps00_01 = 81101;
constexpr std::int32_t BDG_ID_NSbndyhps00_02 = 81102;
constexpr std::int32_t BDG_ID_NSbndyhps00_03 = 81103;
constexpr std::int32_t BDG_ID_NSbndyhps00_04 = 81104;
constexpr std::int32_t BDG_ID_NSbndyhps00_05 = 81105;
constexpr std::int32_t BDG_ID_NSbndyhps00_06 = 81106;
constexpr std::int32_t BDG_ID_NSbndyhpsT0 = 81107;
constexpr std::int32_t BDG_ID_NSbndyhpsP4 = 81108;
constexpr std::int32_t BDG_ID_NSbndyhpsP4_01 = 81109;
constexpr std::int32_t BDG_ID_NSbndyhpsR1 = 81110;
constexpr std::int32_t BDG_ID_NSbndyhpsR2 = 81111;
constexpr std::int32_t BDG_ID_NSbndyhpsR3 = 81112;
constexpr std::int32_t BDG_ID_NSbndyhpsR4 = 81113;
constexpr std::int32_t BDG_ID_NSbndyhpsP11 = 81114;
constexpr std::int32_t BDG_ID_NSbndyhpsP12 = 81115;
constexpr std::int32_t BDG_ID_NSbndyhpsP13 = 81116;
constexpr std::int32_t BDG_ID_NSbndyhpsP14 = 81117;
constexpr std::int32_t BDG_ID_NSbndyhpsQ1 = 81118;
constexpr std::int32_t BDG_ID_NSbndyhpsQ2 = 81119;
constexpr std::int32_t BDG_ID_NSbndyhpsP1 = 81120;
constexpr std::int32_t BDG_ID_NSbndyhpsP1_01 = 81121;
constexpr std::int32_t BDG_ID_NSbndyhpsP1_02 = 81122;
constexpr std::int32_t BDG_ID_NSbndyhpsP1_03 = 81123;
constexpr std::int32_t BDG_ID_NSbndyhpsP2 = 81124;
constexpr std::int32_t BDG_ID_NSbndyhpsP2_01 = 81125;
constexpr std::int32_t BDG_ID_NSbndyhpsP2_02 = 81126;
constexpr std::int32_t BDG_ID_NSbndyhpsP2_03 = 81127;
constexpr std::int32_t BDG_ID_NSbndyhpsP3 = 81128;
constexpr std::int32_t BDG_ID_NSbndykio00P0 = 81129;
constexpr std::int32_t BDG_ID_NSbndykioP0 = 81130;
constexpr std::int32_t BDG_ID_NSbndyxcc00P1 = 81131;
constexpr std::int32_t BDG_ID_NSbndFltAxis1 = 81132;
constexpr std::int32_t BDG_ID_NSbndGetHePl = 81133;
constexpr std::int32_t BDG_ID_NSbndExtHePl = 81134;
constexpr std::int32_t BDG_ID_NSbndCreHeSP = 81135;
constexpr std::int32_t BDG_ID_bndGHPSub00 = 81136;
constexpr std::int32_t BDG_ID_bndGHPSub01 = 81137;
constexpr std::int32_t BDG_ID_NSbndSetHek00 = 81138;
constexpr std::int32_t BDG_ID_NSbndSetHek10 = 81139;
constexpr std::int32_t BDG_ID_NSbndChkHeko = 81140;
constexpr std::int32_t BDG_ID_bndSHkSub00 = 81141;
constexpr std::int32_t BDG_ID_bndSHkSub01 = 81142;
constexpr std::int32_t BDG_ID_NSglbNMdlSrf = 80530;
constexpr std::int32_t BDG_ID_NSglbNMdlSrf1 = 80531;
constexpr std::int32_t BDG_ID_NSglbMdlErMsg = 80532;
// Approach, retract and pick-feed moves (projection).
constexpr std::int32_t BDG_ID_NSprjACHdTch = 74831;
constexpr std::int32_t BDG_ID_NSprjACHdTch2 = 80210;
constexpr std::int32_t BDG_ID_NSprjACApRt = 80211;
constexpr std::int32_t BDG_ID_NSprjACSetAR = 80212;
constexpr std::int32_t BDG_ID_NSprjMovSfTch = 80213;
constexpr std::int32_t BDG_ID_NSprjACAreAR = 80214;
constexpr std::int32_t BDG_ID_NSprjIOMovSp = 80215;
constexpr std::int32_t BDG_ID_NSprjACCntAR = 80216;
constexpr std::int32_t BDG_ID_NSprjCntMovAc = 80217;
constexpr std::int32_t BDG_ID_NSprjCntMovSp = 80218;
constexpr std::int32_t BDG_ID_NSprjMovPlyLn = 80219;
constexpr std::int32_t BDG_ID_NSprjMovPlyAc = 80220;
constexpr std::int32_t BDG_ID_NSprjCArcPly = 80221;
constexpr std::int32_t BDG_ID_NSprjACPicFed = 80222;
constexpr std::int32_t BDG_ID_NSprjACSetPF = 80223;
constexpr std::int32_t BDG_ID_NSprjACAreaZ = 80224;
constexpr std::int32_t BDG_ID_NSprjACCrePF = 80225;
// Output path records, tool postures, touch lines, partition, debug path files.
constexpr std::int32_t BDG_ID_NScmnCreEP3D = 75910;
constexpr std::int32_t BDG_ID_NScmnCrePh3D = 75911;
constexpr std::int32_t BDG_ID_NScmnAddPPt = 75912;
constexpr std::int32_t BDG_ID_NScmnDelPPt = 75913;
constexpr std::int32_t BDG_ID_NScmnCrePh5D = 75914;
constexpr std::int32_t BDG_ID_NScmnCreEP5D = 75915;
constexpr std::int32_t BDG_ID_NScmnAddPPt5 = 75916;
constexpr std::int32_t BDG_ID_NScmnDelPPt5 = 75917;
constexpr std::int32_t BDG_ID_NScmnSetNrm5D = 74656;
constexpr std::int32_t BDG_ID_NScmnCreTchLn = 74657;
constexpr std::int32_t BDG_ID_NScmnCreTchMs = 74658;
constexpr std::int32_t BDG_ID_NScmnCreSPly = 74660;
constexpr std::int32_t BDG_ID_NSscnPrtinPt = 76548;
constexpr std::int32_t BDG_ID_NScmnDbgPthOpn = 75834;
constexpr std::int32_t BDG_ID_NScmnDbgPthAdd = 75835;
constexpr std::int32_t BDG_ID_NScmnDbgPthScn = 75836;
constexpr std::int32_t BDG_ID_NScmnDbgPthCls = 75837;
constexpr std::int32_t BDG_ID_NScmnDbgPthIni = 75838;
constexpr std::int32_t BDG_ID_NScmnDbgPthTrm = 75839;
constexpr std::int32_t BDG_ID_NScmnDbgPthTrn = 75840;
constexpr std::int32_t BDG_ID_NScmnDbgPthFind = 75841;
constexpr std::int32_t BDG_ID_cmnSetPrm2D = 80420;
constexpr std::int32_t BDG_ID_cmnSetNrmVc = 80421;
constexpr std::int32_t BDG_ID_NScmnIofTblPL = 80422;
constexpr std::int32_t BDG_ID_cmnScnLinFree = 80423;
constexpr std::int32_t BDG_ID_NScmnChkNrmPt = 80424;
constexpr std::int32_t BDG_ID_NScmnDelSPly = 80425;
constexpr std::int32_t BDG_ID_NScmnDbgPthPutSPlyL = 80426;
constexpr std::int32_t BDG_ID_NScmnDbgPthPutTPlyL = 80427;
constexpr std::int32_t BDG_ID_scnPrtinFin = 80428;
// Scan model: cut planes, target regions and the sectioning of meshes,
// boundary-edge polyhedra and vertices. The growing arrays share 76414.
constexpr std::int32_t BDG_ID_NSscnMem = 76414;
constexpr std::int32_t BDG_ID_NSscnGetCtPl = 80330;
constexpr std::int32_t BDG_ID_NSscnCreTRgn = 80331;
constexpr std::int32_t BDG_ID_NSscnSetTSfR = 80332;
constexpr std::int32_t BDG_ID_NSscnSetTBdR = 80333;
constexpr std::int32_t BDG_ID_NSscnSetTVxR = 80334;
constexpr std::int32_t BDG_ID_NSscnDelTRgn = 80335;
constexpr std::int32_t BDG_ID_NSscnCrRgPlPm = 80336;
constexpr std::int32_t BDG_ID_NSscnCreScPl = 80337;
constexpr std::int32_t BDG_ID_NSscnCutMsh2 = 80338;
constexpr std::int32_t BDG_ID_NSscnCutBnd2 = 80339;
constexpr std::int32_t BDG_ID_NSscnCutVtx2 = 80340;
constexpr std::int32_t BDG_ID_NSscnCutMsh00 = 80341;
constexpr std::int32_t BDG_ID_NSscnChkAxsVt = 80342;
constexpr std::int32_t BDG_ID_NSscnChkFacPl = 80343;
constexpr std::int32_t BDG_ID_NSscnMakDstVP = 80344;
constexpr std::int32_t BDG_ID_NSscnMakPasFC = 80345;
constexpr std::int32_t BDG_ID_NSscnGetVecFc = 80346;
constexpr std::int32_t BDG_ID_NSscnCutMshBs = 80347;
constexpr std::int32_t BDG_ID_NSscnDmpMdlDt = 80348;
constexpr std::int32_t BDG_ID_NSscnCutMsh01 = 80349;
constexpr std::int32_t BDG_ID_scnChkLoop = 80350;
constexpr std::int32_t BDG_ID_NSscnCutIniFc = 80351;
constexpr std::int32_t BDG_ID_NSscnCutCntFc = 80352;
constexpr std::int32_t BDG_ID_NSscnCutCntPt = 80353;
constexpr std::int32_t BDG_ID_NSscnGetFacEg = 80354;
constexpr std::int32_t BDG_ID_NSscnGetFacVt = 80355;
constexpr std::int32_t BDG_ID_NSscnChkDirPt = 80356;
constexpr std::int32_t BDG_ID_NSscnChkCutFc = 80357;
constexpr std::int32_t BDG_ID_NSscnSetCutLn = 80358;
constexpr std::int32_t BDG_ID_NSscnAreCPnt = 80359;
constexpr std::int32_t BDG_ID_NSscnAreCLin = 80360;
constexpr std::int32_t BDG_ID_NSscnSetCutPt = 80361;
constexpr std::int32_t BDG_ID_NSscnSetMshTP = 80362;
constexpr std::int32_t BDG_ID_NSscnSetBndTP = 80363;
constexpr std::int32_t BDG_ID_NSscnSetBLnTP = 80364;
constexpr std::int32_t BDG_ID_NSscnCutBLn = 80365;
constexpr std::int32_t BDG_ID_NSscnCutBLnPl = 80366;
constexpr std::int32_t BDG_ID_scnChkDist = 80367;
constexpr std::int32_t BDG_ID_NSscnSrtCutPt = 80368;
constexpr std::int32_t BDG_ID_NSscnAreWrk = 80369;
constexpr std::int32_t BDG_ID_NSscnChgGauPt = 80370;
constexpr std::int32_t BDG_ID_NSscnChkCPtIO = 80371;
constexpr std::int32_t BDG_ID_scnSrhBndPt = 80372;
constexpr std::int32_t BDG_ID_NSscnMrgCutPt = 80373;
constexpr std::int32_t BDG_ID_NSscnDelDupPt = 80374;
constexpr std::int32_t BDG_ID_NSscnDivCutLn = 80375;
constexpr std::int32_t BDG_ID_scnAddCLMng = 80376;
constexpr std::int32_t BDG_ID_NSscnChkPlyLp = 80377;
constexpr std::int32_t BDG_ID_NSscnCutEgDvL = 80378;
constexpr std::int32_t BDG_ID_NSscnSetSecLn = 80379;
constexpr std::int32_t BDG_ID_NSscnChkEdgLn = 80380;
constexpr std::int32_t BDG_ID_NSscnCrePlyPt = 80381;
constexpr std::int32_t BDG_ID_NSscnCreTmpPl = 80382;
constexpr std::int32_t BDG_ID_scnDmpCutLn = 80383;
constexpr std::int32_t BDG_ID_NSscnCreTpSf = 80384;
constexpr std::int32_t BDG_ID_NSscnCreTpBd = 80385;
constexpr std::int32_t BDG_ID_NSscnCreTpVx = 80386;
constexpr std::int32_t BDG_ID_NSscnGetBdVx = 80387;
constexpr std::int32_t BDG_ID_NSscnSetCpTp = 80388;

// Polyhedral model: normal samplers of the undercut check and the fillet
// check.
constexpr std::int32_t BDG_ID_NSglbChkSOPln = 80140;
constexpr std::int32_t BDG_ID_NSglbChkSOTbc = 80141;
constexpr std::int32_t BDG_ID_NSglbChkSORvl = 80142;
constexpr std::int32_t BDG_ID_NSglbChkSOCyl = 80143;
constexpr std::int32_t BDG_ID_NSglbChkSOCon = 80144;
constexpr std::int32_t BDG_ID_NSglbChkSOSph = 80145;
constexpr std::int32_t BDG_ID_NSglbChkSOFsf = 80146;
constexpr std::int32_t BDG_ID_NSglbChkSOFsf_01 = 80147;
constexpr std::int32_t BDG_ID_NSglbChkFlt = 80148;
constexpr std::int32_t BDG_ID_NSglbChkArc = 80149;
constexpr std::int32_t BDG_ID_NSbndChkFlt = 81143;
constexpr std::int32_t BDG_ID_NSbndFltAxis0 = 81144;
constexpr std::int32_t BDG_ID_NSbndFreFltIf = 81145;
constexpr std::int32_t BDG_ID_NSbndDelBPly = 81146;
constexpr std::int32_t BDG_ID_NSrmcDelSPly = 81147;
constexpr std::int32_t BDG_ID_NSrmcPlyLMab2 = 81148;
constexpr std::int32_t BDG_ID_NSbndCrTIntBk = 81149;
constexpr std::int32_t BDG_ID_NSbndCrTAddPt = 81150;
constexpr std::int32_t BDG_ID_NSbndCrTSetBk = 81151;
constexpr std::int32_t BDG_ID_NSbndCrTRndBp = 81152;
constexpr std::int32_t BDG_ID_NSbndCrTJdgBk = 81153;
constexpr std::int32_t BDG_ID_NSbndCrTBHdr1 = 81154;
constexpr std::int32_t BDG_ID_NSbndCreBPly = 81155;

// CL making stage: its clipping, removal, divided CL helpers and debug data file.
constexpr std::int32_t BDG_ID_NSkvnMakMclmn = 81420;
constexpr std::int32_t BDG_ID_kvnMMCSub00 = 81421;
constexpr std::int32_t BDG_ID_NSkvnWrDbgDat = 81422;
constexpr std::int32_t BDG_ID_NSkvnRdDbgDat = 81423;
constexpr std::int32_t BDG_ID_NSkvnClpArePL = 81424;
constexpr std::int32_t BDG_ID_kvnCAPSub00 = 81425;
constexpr std::int32_t BDG_ID_kvnCAPSub02 = 81426;
constexpr std::int32_t BDG_ID_kvnCAPSub03 = 81427;
constexpr std::int32_t BDG_ID_NSkvnClpPlyLn = 81428;
constexpr std::int32_t BDG_ID_NSkvnRmvAreCL = 81429;
constexpr std::int32_t BDG_ID_NSkvnRmkRltCL = 81430;
constexpr std::int32_t BDG_ID_kvnRACSub02 = 81431;
constexpr std::int32_t BDG_ID_NSkvnClpBndBD = 81432;
constexpr std::int32_t BDG_ID_kvnCBBSub00 = 81433;
constexpr std::int32_t BDG_ID_kvnCBBSub01 = 81434;
constexpr std::int32_t BDG_ID_kvnCBBSub02 = 81435;
constexpr std::int32_t BDG_ID_kvnCBBSub03 = 81436;
constexpr std::int32_t BDG_ID_NSkvnPutBndFL = 81437;
constexpr std::int32_t BDG_ID_NSkvnMakDivCL = 81438;
constexpr std::int32_t BDG_ID_NSkvnJdgDivCL = 81439;
constexpr std::int32_t BDG_ID_kvnJDCSub00 = 81440;
constexpr std::int32_t BDG_ID_kvnJDCSub01 = 81441;
constexpr std::int32_t BDG_ID_kvnJDCSub02 = 81442;
constexpr std::int32_t BDG_ID_NSkvnCnvMacAr = 81443;
constexpr std::int32_t BDG_ID_NSkvnClrOffRG = 81444;
constexpr std::int32_t BDG_ID_NSkvnDelRmnRG = 81445;
constexpr std::int32_t BDG_ID_kvnOutExtVal = 81446;
constexpr std::int32_t BDG_ID_kvnOutUCR = 81447;
constexpr std::int32_t BDG_ID_kvnOutCLDbg = 81448;  // kvnOutCL of the debug data file
constexpr std::int32_t BDG_ID_kvnOutOff = 81449;
constexpr std::int32_t BDG_ID_kvnGetExtVal = 81450;
constexpr std::int32_t BDG_ID_kvnGetUCR = 81451;
constexpr std::int32_t BDG_ID_kvnGetCLDbg = 81452;  // kvnGetCL of the debug data file
constexpr std::int32_t BDG_ID_kvnGetOff = 81453;
constexpr std::int32_t BDG_ID_kvnGetBnd = 81454;
