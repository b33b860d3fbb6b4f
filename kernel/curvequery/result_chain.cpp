// Result lists of points on curves: building one from parallel arrays and
// reading a datum by position.
#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/curvequery/feet_internal.h"
#include "kernel/curvequery/ycurvequery.h"
#include "kernel/curvequery/yfeet.h"

int ywponcvA1(const YCrv* crv_p, int num, const double* point, const double* t, double tol,
              YHead** head_p) {
  BDG_TRACE(61458, "ywponcvA1");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("num", "%d", num);
    BdgSnpVal("tol", "%E", tol);
  }
  if (num <= 0) {
    if (snap) BdgSnpLin("num error");
    BdgErrSts(-1);
    return -1;
  }
  if (!(tol > 0.0)) {
    if (snap) BdgSnpLin("tol error");
    BdgErrSts(-2);
    return -2;
  }
  YHead* head = WmAllcCnH(YHPC);
  if (head == nullptr) {
    if (snap) BdgSnpLin("ywponseA1() alloc error");
    BdgErrSts(-10);
    return -10;
  }
  for (int i = 0; i < num; ++i) {
    YChain* node = WmAllcCnCD(1, head, YPC);
    if (node == nullptr) {
      // A list half built is released: the caller gets nothing.
      WmFreeCn(head);
      if (snap) BdgSnpLin("ywponseA1() alloc error");
      BdgErrSts(-10);
      return -10;
    }
    auto* d = static_cast<YPcData*>(node->data_p_p);
    for (int k = 0; k < 3; ++k) d->point[k] = point[3 * i + k];
    d->t = t[i];
    d->ends_flag = static_cast<YeEndsf>(ywponseA1(crv_p, &point[3 * i], tol));
  }
  *head_p = head;
  if (snap) WmSnpHead(bdg_trc.id(), "head", head, 0);
  return 0;
}

int ywponcvA2(const YHead* head_p, int no, YPcData** data_p) {
  BDG_TRACE(61459, "ywponcvA2");
  const bool snap = bdg_trc.snapping();
  if (no < 0) {
    if (snap) BdgSnpLin("number error");
    BdgErrSts(-1);
    return -1;
  }
  const YCommon* com = head_p->common_p;
  if (no >= com->num_data) {
    if (snap) BdgSnpLin("number too big");
    BdgErrSts(-2);
    return -2;
  }
  const YChain* c = com->start_chain_p;
  for (int i = 0; i < no; ++i) c = c->next_p;
  *data_p = static_cast<YPcData*>(c->data_p_p);
  if (snap) BdgSnpVal("no", "%d", no);
  return 0;
}
