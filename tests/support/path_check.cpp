// The independent path checker (see path_check.h).
#include "tests/support/path_check.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <thread>
#include <utility>

#include "tests/support/path_file_reader.h"

namespace pathcheck {

namespace {

using anacase::P2;

constexpr double kInf = std::numeric_limits<double>::infinity();
// Element-path kinds.
constexpr int kCut = 1, kApproach = 2, kRetract = 3;

V3 Add(const V3& a, const V3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
V3 Sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 Mul(const V3& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
double Dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Norm(const V3& a) { return std::sqrt(Dot(a, a)); }
V3 Cross(const V3& a, const V3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
V3 Unit(const V3& a) { return Mul(a, 1.0 / Norm(a)); }

// The part's faces, each with a box holding it: a distance query passes
// over the faces that lie no nearer than the nearest face found, by their
// box or by the distance from the whole plane, cylinder, sphere or torus
// the face lies on (either is a lower bound of the distance from the face).
// The face found nearest for the query before is measured first: the
// queries of a search lie close together and mostly share it.
class Faces {
 public:
  explicit Faces(const anacase::Part& part) : part_(part) {
    for (const anacase::Face& f : part.faces) boxes_.push_back(BoxOf(f)), feet_.emplace_back(f);
  }
  const anacase::Part& part() const { return part_; }

  // Distance of q from the faces, negative below the part's top; the
  // nearest point in *foot and that face's index in *face (the first face
  // of the part where two lie equally near).
  double SignedDistance(const V3& q, V3* foot, int* face = nullptr) const {
    const std::size_t n = boxes_.size();
    double best = kInf;
    std::size_t bestK = n;
    auto measure = [&](std::size_t k) {
      const V3 f = feet_[k](q);
      const double d = Norm(Sub(q, f));
      if (d < best || (d == best && k < bestK)) {
        best = d;
        bestK = k;
        *foot = f;
      }
    };
    const std::size_t first = last_ < n ? last_ : 0;
    if (n > 0) measure(first);
    for (std::size_t k = 0; k < n; ++k) {
      if (k != first && !Farther(k, q, best)) measure(k);
    }
    last_ = bestK;
    if (face != nullptr) *face = static_cast<int>(bestK);
    return q[2] < part_.height(q[0], q[1]) ? -best : best;
  }

 private:
  using Box = std::array<double, 6>;  // x, y, z low, then high

  // Whether face k lies, by its bounds, surely farther from q than `best`
  // (by more than the rounding of the distances compared).
  bool Farther(std::size_t k, const V3& q, double best) const {
    if (best == kInf) return false;
    const double reach = best * (1 + 1e-12) + 1e-9;
    const Box& b = boxes_[k];
    double s = 0;
    for (int i = 0; i < 3; ++i) {
      const double d = std::max({b[i] - q[i], 0.0, q[i] - b[i + 3]});
      s += d * d;
    }
    if (s > reach * reach) return true;
    return SurfaceDistance(part_.faces[k], q) > reach;
  }
  // Distance of q from the whole surface the face lies on.
  static double SurfaceDistance(const anacase::Face& f, const V3& q) {
    const V3 w = Sub(q, f.o);
    switch (f.kind) {
      case anacase::Face::kPlane:
        return std::fabs(Dot(w, f.ax));
      case anacase::Face::kCylinder: {
        const V3 across = Sub(w, Mul(f.ax, Dot(w, f.ax)));
        return std::fabs(Norm(across) - f.r);
      }
      case anacase::Face::kSphere:
        return std::fabs(Norm(w) - f.r);
      case anacase::Face::kTorus: {
        const double t = Dot(w, f.ax);
        const double rho = Norm(Sub(w, Mul(f.ax, t)));
        return std::fabs(std::sqrt((rho - f.r2) * (rho - f.r2) + t * t) - f.r);
      }
    }
    return 0.0;
  }

  static Box Around(const V3& c, double h) {
    return {c[0] - h, c[1] - h, c[2] - h, c[0] + h, c[1] + h, c[2] + h};
  }
  static void Grow(Box* b, const V3& p, double h) {
    for (int i = 0; i < 3; ++i) {
      (*b)[i] = std::min((*b)[i], p[i] - h);
      (*b)[i + 3] = std::max((*b)[i + 3], p[i] + h);
    }
  }
  // A box holding the face: a plane's outline, a cylinder's axis segment
  // grown by its radius, a sphere or torus whole.
  static Box BoxOf(const anacase::Face& f) {
    switch (f.kind) {
      case anacase::Face::kPlane: {
        if (f.outer.empty()) return {-kInf, -kInf, -kInf, kInf, kInf, kInf};
        const V3 e2 = Cross(f.ax, f.e1);
        Box b{kInf, kInf, kInf, -kInf, -kInf, -kInf};
        for (const P2& q : f.outer) Grow(&b, Add(f.o, Add(Mul(f.e1, q[0]), Mul(e2, q[1]))), 0);
        return b;
      }
      case anacase::Face::kCylinder: {
        Box b = Around(Add(f.o, Mul(f.ax, f.b0)), f.r);
        Grow(&b, Add(f.o, Mul(f.ax, f.b1)), f.r);
        return b;
      }
      case anacase::Face::kSphere:
        return Around(f.o, f.r);
      case anacase::Face::kTorus:
        return Around(f.o, f.r2 + f.r);
    }
    return {-kInf, -kInf, -kInf, kInf, kInf, kInf};
  }

  const anacase::Part& part_;
  std::vector<Box> boxes_;
  std::vector<anacase::FaceFoot> feet_;  // anacase::Foot of each face, indexed
  mutable std::size_t last_ = 0;  // the face nearest the query before
};

// Calls work(faces, i) for every i below n, on as many threads as the
// machine has cores, each with Faces of its own (their query scratch is
// not shared). The calls must not depend on one another.
template <class Work>
void ForEachIndex(const anacase::Part& part, std::size_t n, Work work) {
  constexpr std::size_t kChunk = 16;
  const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
  const std::size_t threads = std::min(cores, (n + kChunk - 1) / kChunk);
  std::atomic<std::size_t> next{0};
  auto run = [&] {
    const Faces faces(part);
    for (;;) {
      const std::size_t i0 = next.fetch_add(kChunk);
      if (i0 >= n) return;
      for (std::size_t i = i0; i < std::min(n, i0 + kChunk); ++i) work(faces, i);
    }
  };
  std::vector<std::thread> pool;
  for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(run);
  run();
  for (std::thread& t : pool) t.join();
}

// std::hypot(x, y), its exact answer taken without the call where either
// is zero.
double Hypot(double x, double y) {
  if (x == 0) return std::fabs(y);
  if (y == 0) return std::fabs(x);
  return std::hypot(x, y);
}

// Whether std::hypot(x, y) > r: sure not, without the call, well inside.
bool OffDisc(double x, double y, double r) {
  return x * x + y * y > r * r * (1 - 1e-9) && std::hypot(x, y) > r;
}

double SegDist(const V3& p, const V3& a, const V3& b) {
  const V3 e = Sub(b, a);
  const double l2 = Dot(e, e);
  const double u = l2 > 0 ? std::clamp(Dot(Sub(p, a), e) / l2, 0.0, 1.0) : 0.0;
  return Norm(Sub(p, Add(a, Mul(e, u))));
}

double PlanSegDist(double x, double y, const P2& a, const P2& b) {
  const double ex = b[0] - a[0], ey = b[1] - a[1];
  const double l2 = ex * ex + ey * ey;
  const double u = l2 > 0 ? std::clamp(((x - a[0]) * ex + (y - a[1]) * ey) / l2, 0.0, 1.0) : 0.0;
  return std::hypot(x - a[0] - u * ex, y - a[1] - u * ey);
}

bool InPlan(double x, double y, const Plan& poly) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const P2& a = poly[i];
    const P2& b = poly[j];
    if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0]) in = !in;
  }
  return in;
}

// Segments bucketed in plan cells over their extent, for nearest-segment
// queries.
class SegGrid {
 public:
  void Add(const V3& a, const V3& b) { segs_.push_back({a, b}); }
  void Build(double cell) {
    cell_ = cell;
    x0_ = y0_ = kInf;
    double x1 = -kInf, y1 = -kInf;
    for (const auto& s : segs_) {
      for (const V3& p : s) {
        x0_ = std::min(x0_, p[0]), y0_ = std::min(y0_, p[1]);
        x1 = std::max(x1, p[0]), y1 = std::max(y1, p[1]);
      }
    }
    if (segs_.empty()) return;
    nx_ = static_cast<long>((x1 - x0_) / cell_) + 1;
    ny_ = static_cast<long>((y1 - y0_) / cell_) + 1;
    cells_.assign(static_cast<std::size_t>(nx_ * ny_), {});
    first_.clear();
    for (std::size_t id = 0; id < segs_.size(); ++id) {
      const V3& a = segs_[id][0];
      const V3& b = segs_[id][1];
      first_.push_back({Col(std::min(a[0], b[0])), Row(std::min(a[1], b[1]))});
      for (long i = Col(std::min(a[0], b[0])); i <= Col(std::max(a[0], b[0])); ++i)
        for (long j = Row(std::min(a[1], b[1])); j <= Row(std::max(a[1], b[1])); ++j)
          cells_[static_cast<std::size_t>(j * nx_ + i)].push_back(id);
    }
  }
  const std::array<V3, 2>& Seg(std::size_t id) const { return segs_[id]; }
  // The segments bucketed within `reach` of (x, y) in plan, each once (in
  // no particular order): a segment is taken from the first cell of the
  // block searched that it lies in, the block's corner cell or its own.
  void Near(double x, double y, double reach, std::vector<std::size_t>* ids) const {
    ids->clear();
    if (segs_.empty()) return;
    const long i0 = std::max(0L, Col(x - reach)), i1 = std::min(nx_ - 1, Col(x + reach));
    const long j0 = std::max(0L, Row(y - reach)), j1 = std::min(ny_ - 1, Row(y + reach));
    for (long j = j0; j <= j1; ++j) {
      for (long i = i0; i <= i1; ++i) {
        for (std::size_t id : cells_[static_cast<std::size_t>(j * nx_ + i)]) {
          const std::array<long, 2>& c = first_[id];
          if (i == std::max(i0, c[0]) && j == std::max(j0, c[1])) ids->push_back(id);
        }
      }
    }
  }
  // The nearest segment's 3D distance from p, looking within `reach` in
  // plan; infinity when none lies there.
  double Nearest(const V3& p, double reach) const {
    double best = kInf;
    if (segs_.empty()) return best;
    const long i0 = std::max(0L, Col(p[0] - reach)), i1 = std::min(nx_ - 1, Col(p[0] + reach));
    const long j0 = std::max(0L, Row(p[1] - reach)), j1 = std::min(ny_ - 1, Row(p[1] + reach));
    for (long j = j0; j <= j1; ++j)
      for (long i = i0; i <= i1; ++i)
        for (std::size_t id : cells_[static_cast<std::size_t>(j * nx_ + i)])
          best = std::min(best, SegDist(p, segs_[id][0], segs_[id][1]));
    return best;
  }

 private:
  long Col(double x) const { return static_cast<long>(std::floor((x - x0_) / cell_)); }
  long Row(double y) const { return static_cast<long>(std::floor((y - y0_) / cell_)); }
  double cell_ = 1.0, x0_ = 0, y0_ = 0;
  long nx_ = 0, ny_ = 0;
  std::vector<std::array<V3, 2>> segs_;
  std::vector<std::vector<std::size_t>> cells_;
  std::vector<std::array<long, 2>> first_;  // each segment's first cell: column, row
};

// One position of the tool along the path, for the worst-depth record.
struct Where {
  int element, kind;
  bool onMove;
};

void Note(Report* r, double depth, const V3& at, const Where& w) {
  if (depth <= r->worstDepth) return;
  r->worstDepth = depth;
  r->worstAt = at;
  r->worstElement = w.element;
  r->worstKind = w.kind;
  r->worstOnMove = w.onMove;
}

// The deepest point of a flank found at a position just before, along a
// move: its height along the axis and its place across the disc.
struct FlankHint {
  bool have = false;
  double h = 0, x = 0, y = 0;
};

double EndDepth(const Faces& part, const Tool& t, const V3& p, const V3& a, V3* contact,
                P2* hint, bool grid, FlankHint* flankHint = nullptr);
double EndOnlyDepth(const Faces& part, const Tool& t, const V3& p, const V3& a, V3* contact,
                    P2* hint, bool grid, double enough = kInf);

// The tool's depth at every step of the straight move from (p0, a0) to
// (p1, a1), its ends left out: steps of at most TOLERANCE / 2 of the
// motion (translation plus the tool's radius times the turn), longer only
// where the clearance found covers the step. The largest depth found.
double MoveDepth(const Faces& part, const Options& o, const V3& p0, const V3& a0,
                 const V3& p1, const V3& a1, Report* r, const Where& w) {
  const double turn = std::acos(std::clamp(Dot(a0, a1), -1.0, 1.0));
  const double len = Norm(Sub(p1, p0)) + o.tool.radius * turn;
  if (len <= o.tolerance / 2) return -kInf;
  double worst = -kInf;
  double t = 0.0, sinceGrid = 0.0;
  double step = o.tolerance / 2;
  P2 hint{0, 0};
  FlankHint flankHint;
  bool haveHint = false;
  for (;;) {
    t += step / len;
    sinceGrid += step;
    if (t >= 1.0) break;
    const V3 p = Add(p0, Mul(Sub(p1, p0), t));
    const V3 a = Unit(Add(Mul(a0, 1 - t), Mul(a1, t)));
    // The disc of a flat or bull-nose end, and a tilted flank, are
    // searched whole every 0.5 of the motion, and in between from the
    // deepest point found before.
    const bool grid = !haveHint || sinceGrid >= 0.5;
    if (grid) sinceGrid = 0.0;
    const double d = EndDepth(part, o.tool, p, a, nullptr, &hint, grid, &flankHint);
    haveHint = true;
    worst = std::max(worst, d);
    Note(r, d, p, w);
    step = std::max(o.tolerance / 2, -d);
  }
  return worst;
}

}  // namespace

double OutsideArea(const Area& area, double x, double y) {
  bool in = false;
  for (const Plan& l : area.outlines) in = in || InPlan(x, y, l);
  for (const Plan& l : area.islands) in = in && !InPlan(x, y, l);
  double d = kInf;
  auto ring = [&](const Plan& l) {
    for (std::size_t i = 0; i < l.size(); ++i)
      d = std::min(d, PlanSegDist(x, y, l[i], l[(i + 1) % l.size()]));
  };
  for (const Plan& l : area.outlines) ring(l);
  for (const Plan& l : area.islands) ring(l);
  return in ? -d : d;
}

namespace {

// The depth of the tool's end (see ToolDepth). For a flat or bull-nose end
// the deepest point of the disc of corner-ball centres is searched: a grid
// of rings and then a pattern search from its deepest sample; with a hint
// (the deepest disc point of a position just before, along a move) the
// grid is left out when `grid` is false and the search starts there. The
// deepest disc point goes back into *hint. Where all that matters is
// whether the depth exceeds `enough` (no contact or hint asked for), the
// search stops as soon as a sample does: the depth it returns then is a
// sample's, past `enough`, as the whole search's would be.
// The frame of a disc square to the unit axis a.
void DiscFrame(const V3& a, V3* e1, V3* e2) {
  const V3 helper = std::fabs(a[2]) < 0.9 ? V3{0, 0, 1} : V3{1, 0, 0};
  *e1 = Unit(Cross(a, helper));
  *e2 = Cross(a, *e1);
}

// The depth of the flank of a tilted tool: the solid cylinder of the
// tool's radius about the axis from the corner centres' plane up to the
// tool's length (-infinity for an upright tool, see path_check.h). Its
// sections every 0.5 or less along the axis each stand for the slab of
// the cylinder within half a step of them: a slab lies within the radius
// and half a step of its section's centre, so one whose centre is farther
// from the part than that, less the depth found so far (`floor`), cannot
// reach deeper and is passed over. On the others the rim is sampled (a
// face entering the flank from outside reaches deepest at its surface),
// and the deepest sample is refined by a pattern search along the axis
// and across the disc together.
double FlankDepth(const Faces& part, const Tool& t, const V3& p, const V3& a, double floor,
                  V3* contact, FlankHint* hint, bool full) {
  if (t.length <= 0 || a[2] > 1 - 1e-12) return -kInf;
  V3 e1{}, e2{};
  DiscFrame(a, &e1, &e2);
  const double r = t.radius;
  auto depthAt = [&](double h, double x, double y, V3* f) {
    return -part.SignedDistance(Add(p, Add(Mul(a, h), Add(Mul(e1, x), Mul(e2, y)))), f);
  };
  double best = -kInf, bh = 0, bx = 0, by = 0;
  V3 bestFoot{};
  const bool fromHint = !full && hint != nullptr && hint->have;
  if (fromHint) {
    bh = hint->h, bx = hint->x, by = hint->y;
    best = depthAt(bh, bx, by, &bestFoot);
  } else {
    const int n = std::max(1, static_cast<int>(std::ceil(t.length / 0.5)));
    const double step = t.length / n;
    for (int i = 0; i < n; ++i) {
      const double h = (i + 0.5) * step;
      V3 f{};
      const double d = depthAt(h, 0, 0, &f);
      if (d + r + step / 2 <= std::max(best, floor)) continue;
      if (d > best) best = d, bh = h, bx = by = 0, bestFoot = f;
      const int m = std::max(8, static_cast<int>(std::ceil(2 * anacase::kPi * r / 0.5)));
      for (int j = 0; j < m; ++j) {
        const double phi = 2 * anacase::kPi * j / m;
        const double x = r * std::cos(phi), y = r * std::sin(phi);
        const double dd = depthAt(h, x, y, &f);
        if (dd > best) best = dd, bh = h, bx = x, by = y, bestFoot = f;
      }
    }
  }
  if (hint != nullptr) hint->have = best > -kInf;
  if (best == -kInf) return -kInf;
  // Along a move the search from the position before starts small and
  // stops at 1e-4, as the end's does.
  const double stop = fromHint ? 1e-4 : 1e-6;
  for (double s = fromHint ? 0.05 : 0.5; s > stop;) {
    bool moved = false;
    for (const auto& dir : {V3{1, 0, 0}, V3{-1, 0, 0}, V3{0, 1, 0}, V3{0, -1, 0}, V3{0, 0, 1},
                            V3{0, 0, -1}}) {
      const double h = std::clamp(bh + s * dir[2], 0.0, t.length);
      double x = bx + s * dir[0], y = by + s * dir[1];
      if (OffDisc(x, y, r)) {
        const double rr = std::hypot(x, y);
        x *= r / rr, y *= r / rr;
      }
      V3 f{};
      const double d = depthAt(h, x, y, &f);
      if (d > best) best = d, bh = h, bx = x, by = y, bestFoot = f, moved = true;
    }
    if (!moved) s /= 2;
  }
  if (hint != nullptr) *hint = {true, bh, bx, by};
  if (contact != nullptr) *contact = bestFoot;
  return best;
}

double EndDepth(const Faces& part, const Tool& t, const V3& p, const V3& a, V3* contact,
                P2* hint, bool grid, FlankHint* flankHint) {
  const double end = EndOnlyDepth(part, t, p, a, contact, hint, grid);
  V3 f{};
  const double flank = FlankDepth(part, t, p, a, end, &f, flankHint, grid);
  if (flank > end) {
    if (contact != nullptr) *contact = f;
    return flank;
  }
  return end;
}

double EndOnlyDepth(const Faces& part, const Tool& t, const V3& p, const V3& a, V3* contact,
                    P2* hint, bool grid, double enough) {
  V3 foot{};
  const double flat = t.radius - t.corner;
  const double d0 = part.SignedDistance(p, &foot);
  if (flat < 1e-9) {
    if (contact != nullptr) *contact = foot;
    return t.corner - d0;
  }
  // Far from the part the whole end is clear by at least d0 - flat.
  if (d0 - flat > t.corner + 1.0) {
    if (contact != nullptr) *contact = foot;
    return t.corner - (d0 - flat);
  }
  V3 e1{}, e2{};
  DiscFrame(a, &e1, &e2);
  auto depthAt = [&](double x, double y, V3* f) {
    const V3 q = Add(p, Add(Mul(e1, x), Mul(e2, y)));
    return t.corner - part.SignedDistance(q, f);
  };
  double best = t.corner - d0, bx = 0, by = 0;
  V3 bestFoot = foot;
  if (hint != nullptr) {
    V3 f{};
    const double d = depthAt((*hint)[0], (*hint)[1], &f);
    if (d > best) best = d, bx = (*hint)[0], by = (*hint)[1], bestFoot = f;
  }
  if (grid || hint == nullptr) {
    const int rings = std::max(1, static_cast<int>(std::ceil(flat / 0.5)));
    for (int i = 1; i <= rings; ++i) {
      const double rho = flat * i / rings;
      const int n = std::max(8, static_cast<int>(std::ceil(2 * anacase::kPi * rho / 0.5)));
      for (int j = 0; j < n; ++j) {
        const double phi = 2 * anacase::kPi * j / n;
        V3 f{};
        const double d = depthAt(rho * std::cos(phi), rho * std::sin(phi), &f);
        if (d > best) best = d, bx = rho * std::cos(phi), by = rho * std::sin(phi), bestFoot = f;
        if (best > enough) return best;
      }
    }
  }
  // Along a move the search from the point before stops at 1e-4: the depth
  // changes by less than that within the last step.
  const double stop = grid || hint == nullptr ? 1e-6 : 1e-4;
  for (double h = grid || hint == nullptr ? 0.5 : 0.05; h > stop;) {
    bool moved = false;
    for (const auto& dir : {P2{1, 0}, P2{-1, 0}, P2{0, 1}, P2{0, -1}}) {
      double x = bx + h * dir[0], y = by + h * dir[1];
      if (OffDisc(x, y, flat)) {
        const double rr = std::hypot(x, y);
        x *= flat / rr, y *= flat / rr;
      }
      V3 f{};
      const double d = depthAt(x, y, &f);
      if (d > best) best = d, bx = x, by = y, bestFoot = f, moved = true;
      if (best > enough) return best;
    }
    if (!moved) h /= 2;
  }
  if (hint != nullptr) *hint = {bx, by};
  if (contact != nullptr) *contact = bestFoot;
  return best;
}

// Coverage by a flat or bull-nose end (corner radius rc below the radius
// R). The material left at a point is its distance from the tool swept
// along the cutting paths: its end (the corner ball swept round the disc
// of radius R - rc about the reference point) and its flank of radius R,
// up to the tool's length above the corner centres: the flank of a tool
// standing below a wall's top cuts the wall above its end as high as it
// reaches.
double FlankTop(const Tool& t) { return t.length; }

// Distance of s from the tool at reference point p with unit axis a; 0
// inside it.
double ToolDistance(const Tool& t, const V3& p, const V3& a, const V3& s) {
  const V3 d = Sub(s, p);
  const double h = Dot(d, a);
  const double rho = Norm(Sub(d, Mul(a, h)));
  if (h < 0)
    return std::max(0.0, Hypot(std::max(0.0, rho - (t.radius - t.corner)), h) - t.corner);
  return Hypot(std::max(0.0, rho - t.radius), std::max(0.0, h - FlankTop(t)));
}

// The least distance of s from the tool moved straight from (p0, a0) to
// (p1, a1), its axis turned evenly. The tool is convex, so the distance
// from the body it sweeps along a move with a fixed axis is convex in the
// move's parameter and a golden-section search finds it. A 5-axis move
// turns the axis little between two points, and the same search is taken
// for it (its ends are always weighed too).
double SweptDistance(const Tool& t, const V3& s, const V3& p0, const V3& a0, const V3& p1,
                     const V3& a1) {
  auto at = [&](double u) {
    return ToolDistance(t, Add(p0, Mul(Sub(p1, p0), u)), Unit(Add(Mul(a0, 1 - u), Mul(a1, u))),
                        s);
  };
  const double len =
      Norm(Sub(p1, p0)) + t.radius * std::acos(std::clamp(Dot(a0, a1), -1.0, 1.0));
  if (len < 1e-9) return at(0);
  constexpr double kGold = 0.6180339887498949;
  double lo = 0, hi = 1;
  double u1 = hi - kGold * (hi - lo), u2 = lo + kGold * (hi - lo);
  double f1 = at(u1), f2 = at(u2);
  while ((hi - lo) * len > 1e-6) {
    if (f1 <= f2) {
      hi = u2, u2 = u1, f2 = f1;
      u1 = hi - kGold * (hi - lo), f1 = at(u1);
    } else {
      lo = u1, u1 = u2, f1 = f2;
      u2 = lo + kGold * (hi - lo), f2 = at(u2);
    }
  }
  return std::min({f1, f2, at(0), at(1)});
}

// A lower bound of SweptDistance(t, s, p0, a0, p1, a1), short of it by more
// than the rounding of either. The tool's distance from s changes no
// faster than the tool moves: its reference point shifts by at most
// |p1 - p0| / 2 from the move's middle and its axis turns by at most the
// whole turn, which moves no point of the tool by more than the turn times
// the tool's reach from its reference point (a flank corner's, the
// hypotenuse of R and the flank's top). An upright tool's distance from s
// grows with s's distance from its axis and with the height between them
// outside the flank's span, so it is no less than at the move's nearest
// plan point and the height of its reference points nearest s's.
double SweptFloor(const Tool& t, const V3& s, const V3& p0, const V3& a0, const V3& p1,
                  const V3& a1) {
  // The turn from its chord, which stays true for the least turns.
  const double turn = 2 * std::asin(std::min(1.0, Norm(Sub(a1, a0)) / 2));
  const double reach = std::sqrt(t.radius * t.radius + FlankTop(t) * FlankTop(t));
  const V3 mid = Unit(Add(Mul(a0, 0.5), Mul(a1, 0.5)));
  double floor = ToolDistance(t, Add(p0, Mul(Sub(p1, p0), 0.5)), mid, s) -
                 Norm(Sub(p1, p0)) / 2 - reach * turn;
  if (a0[0] == 0 && a0[1] == 0 && a1[0] == 0 && a1[1] == 0 && a0[2] > 0 && a1[2] > 0) {
    const double rho = PlanSegDist(s[0], s[1], {p0[0], p0[1]}, {p1[0], p1[1]});
    const double h = std::clamp(0.0, s[2] - std::max(p0[2], p1[2]), s[2] - std::min(p0[2], p1[2]));
    floor = std::max(floor, ToolDistance(t, {0, 0, 0}, {0, 0, 1}, {rho, 0, h}));
  }
  return floor - 1e-9 * (1 + std::fabs(floor));
}

// What a coverage sample found: whether the tool reaches it, and then its
// distance from the contact lines (gap, when the pitch is judged), the
// material left there (h) and what the pitch allows there.
struct CoverSample {
  bool reached = false;
  double gap = 0, h = 0, allowed = 0;
};

// Takes a reached sample s into the report.
void TallyCover(const Options& o, const V3& s, const CoverSample& c, Report* r);

V3 Outward(const anacase::Part& part, const anacase::Face& f, const V3& foot);

// Faces whose normal leans from +z by more than this (its z part below
// kUpright) are upright: the plan grid's nodes lie more than twice its step
// apart along them, or never meet them (a vertical face).
constexpr double kUpright = 0.5;

// Points of face f about `step` apart along it where it is upright, each
// with the face's index k, into *out: a grid over the face's parameters
// (a plane's outline in its own axes; angles and axial places, or the two
// angles), each point put on the face by its foot and left out where that
// moves it (outside the face's outline or holes).
void UprightSamples(const anacase::Face& f, double step, std::size_t k,
                    std::vector<std::pair<V3, std::size_t>>* out) {
  const V3 e2 = Cross(f.ax, f.e1);
  auto keep = [&](const V3& p) {
    const V3 q = anacase::Foot(f, p);
    if (Norm(Sub(q, p)) > 1e-7) return;
    if (std::fabs(anacase::Normal(f, q)[2]) >= kUpright) return;
    out->push_back({q, k});
  };
  // n + 1 places from lo to hi, about `step` apart (`scale` along the face
  // per unit of the parameter).
  auto places = [&](double lo, double hi, double scale) {
    const int n = std::max(1, static_cast<int>(std::ceil((hi - lo) * scale / step)));
    std::vector<double> v;
    for (int i = 0; i <= n; ++i) v.push_back(lo + (hi - lo) * i / n);
    return v;
  };
  auto span = [](double a0, double a1) { return a1 >= a0 ? a1 : a1 + 2 * anacase::kPi; };
  switch (f.kind) {
    case anacase::Face::kPlane: {
      if (f.outer.empty() || std::fabs(f.ax[2]) >= kUpright) return;
      double u0 = kInf, u1 = -kInf, v0 = kInf, v1 = -kInf;
      for (const P2& q : f.outer)
        u0 = std::min(u0, q[0]), u1 = std::max(u1, q[0]), v0 = std::min(v0, q[1]),
        v1 = std::max(v1, q[1]);
      for (const double u : places(u0, u1, 1))
        for (const double v : places(v0, v1, 1)) keep(Add(f.o, Add(Mul(f.e1, u), Mul(e2, v))));
      return;
    }
    case anacase::Face::kCylinder:
      for (const double a : places(f.a0, span(f.a0, f.a1), f.r))
        for (const double b : places(f.b0, f.b1, 1))
          keep(Add(f.o, Add(Mul(f.ax, b),
                            Mul(Add(Mul(f.e1, std::cos(a)), Mul(e2, std::sin(a))), f.r))));
      return;
    case anacase::Face::kSphere:
      for (const double lat : places(f.b0, f.b1, f.r)) {
        const double ring = f.r * std::cos(lat);
        for (const double lon : places(f.a0, span(f.a0, f.a1), std::max(ring, step))) {
          const V3 dir = Add(Mul(f.e1, std::cos(lon)), Mul(e2, std::sin(lon)));
          keep(Add(f.o, Mul(Add(Mul(dir, std::cos(lat)), Mul(f.ax, std::sin(lat))), f.r)));
        }
      }
      return;
    case anacase::Face::kTorus:
      for (const double b : places(f.b0, span(f.b0, f.b1), f.r)) {
        const double ring = f.r2 + f.r * std::cos(b);
        for (const double a : places(f.a0, span(f.a0, f.a1), std::max(ring, step))) {
          const V3 dir = Add(Mul(f.e1, std::cos(a)), Mul(e2, std::sin(a)));
          keep(Add(f.o, Add(Mul(dir, ring), Mul(f.ax, f.r * std::sin(b)))));
        }
      }
      return;
  }
}

// Calls measure(faces, s, n) for each coverage sample s, a point of the
// area's inside on the part, n the upward normal of its face, and then
// tally(s, sample) for each sample the tool reaches, in the samples' order
// (the measures are worked side by side, each thread with its own faces).
// The samples:
//  - the nodes of a plan grid of step coverStep over the area's box;
//  - where a strip can hide, points fineStep or less apart along the grid
//    lines: in every grid cell whose corners differ in what they lie on
//    (outside the area or on no material, unreachable, or which face),
//    and in the cells round it. Such a cell holds a fold or a boundary of
//    a face, the area's outline, or the edge of the tool's reach: the
//    places where passes end, turn or step over, and a strip narrower
//    than the grid runs along them.
// A strip left at least fineStep wide and coverStep long, lying in the
// cells so refined, crosses a grid line there with a chord no shorter
// than its width, and so holds a sample; elsewhere the grid finds every
// patch that holds a disc of diameter coverStep * sqrt(2).
template <class Measure, class Tally>
void ForAreaSamples(const Faces& faces, const Options& o, Measure measure, Tally tally) {
  const anacase::Part& part = faces.part();
  double x0 = kInf, x1 = -kInf, y0 = kInf, y1 = -kInf;
  for (const Plan& l : o.area.outlines)
    for (const P2& q : l)
      x0 = std::min(x0, q[0]), x1 = std::max(x1, q[0]), y0 = std::min(y0, q[1]),
      y1 = std::max(y1, q[1]);
  if (!(x0 <= x1 && y0 <= y1)) return;
  const double g = o.coverStep;
  // What a sample lies on: outside the area or on no material, out of the
  // tool's reach, or the index of its face.
  constexpr int kOut = -2, kUnreached = -1;
  struct Sampled {
    int key = kOut;
    V3 s{};
    CoverSample c;
  };
  auto sample = [&](const Faces& own, double x, double y) {
    Sampled out;
    if (OutsideArea(o.area, x, y) > -o.tolerance) return out;
    for (const Plan& l : o.uncut)
      if (InPlan(x, y, l)) return out;
    const double z = part.height(x, y);
    if (!std::isfinite(z)) return out;
    out.s = {x, y, z};
    V3 foot{};
    int face = 0;
    own.SignedDistance(out.s, &foot, &face);
    V3 n = anacase::Normal(part.faces[static_cast<std::size_t>(face)], foot);
    if (n[2] < 0) n = Mul(n, -1);
    out.c = measure(own, out.s, n);
    out.key = out.c.reached ? face : kUnreached;
    return out;
  };
  // The samples at the plan points `at`, tallied in their order; what each
  // lies on into (*keys)[i] when keys is given.
  auto sampleAll = [&](const std::vector<P2>& at, std::vector<int>* keys) {
    std::vector<Sampled> done(at.size());
    ForEachIndex(part, at.size(),
                 [&](const Faces& own, std::size_t i) { done[i] = sample(own, at[i][0], at[i][1]); });
    for (std::size_t i = 0; i < done.size(); ++i) {
      if (done[i].c.reached) tally(done[i].s, done[i].c);
      if (keys != nullptr) (*keys)[i] = done[i].key;
    }
  };
  const long nx = static_cast<long>(std::floor((x1 - x0) / g + 1e-9)) + 1;
  const long ny = static_cast<long>(std::floor((y1 - y0) / g + 1e-9)) + 1;
  auto at = [nx](long i, long j) { return static_cast<std::size_t>(j * nx + i); };
  std::vector<int> key(static_cast<std::size_t>(nx * ny));
  {
    std::vector<P2> nodes;
    for (long i = 0; i < nx; ++i)
      for (long j = 0; j < ny; ++j) nodes.push_back({x0 + i * g, y0 + j * g});
    std::vector<int> keys(nodes.size());
    sampleAll(nodes, &keys);
    std::size_t next = 0;
    for (long i = 0; i < nx; ++i)
      for (long j = 0; j < ny; ++j) key[at(i, j)] = keys[next++];
  }
  {
    // The upright parts of the faces, which the plan grid meets sparsely
    // or not at all.
    std::vector<std::pair<V3, std::size_t>> upright;
    for (std::size_t k = 0; k < part.faces.size(); ++k) UprightSamples(part.faces[k], g, k, &upright);
    std::vector<Sampled> done(upright.size());
    ForEachIndex(part, upright.size(), [&](const Faces& own, std::size_t i) {
      const auto& [s, k] = upright[i];
      Sampled& out = done[i];
      if (OutsideArea(o.area, s[0], s[1]) > -o.tolerance) return;
      for (const Plan& l : o.uncut)
        if (InPlan(s[0], s[1], l)) return;
      out.s = s;
      out.c = measure(own, s, Outward(part, part.faces[k], s));
    });
    for (const Sampled& d : done)
      if (d.c.reached) tally(d.s, d.c);
  }
  if (!(o.fineStep > 0 && o.fineStep < g) || nx < 2 || ny < 2) return;
  // The cells whose corners differ, and those round them (cell (i, j) has
  // its lower left corner at node (i, j)).
  std::vector<char> mixed(static_cast<std::size_t>(nx * ny), 0);
  for (long i = 0; i + 1 < nx; ++i) {
    for (long j = 0; j + 1 < ny; ++j) {
      const int k = key[at(i, j)];
      if (key[at(i + 1, j)] == k && key[at(i, j + 1)] == k && key[at(i + 1, j + 1)] == k)
        continue;
      for (long a = std::max(0L, i - 1); a <= std::min(nx - 2, i + 1); ++a)
        for (long b = std::max(0L, j - 1); b <= std::min(ny - 2, j + 1); ++b) mixed[at(a, b)] = 1;
    }
  }
  // Each refined cell's sides, each side once: along x from node (i, j)
  // and along y from it.
  std::vector<char> alongX(mixed.size(), 0), alongY(mixed.size(), 0);
  for (long i = 0; i + 1 < nx; ++i) {
    for (long j = 0; j + 1 < ny; ++j) {
      if (mixed[at(i, j)] == 0) continue;
      alongX[at(i, j)] = alongX[at(i, j + 1)] = 1;
      alongY[at(i, j)] = alongY[at(i + 1, j)] = 1;
    }
  }
  const int m = static_cast<int>(std::ceil(g / o.fineStep - 1e-9));
  std::vector<P2> fine;
  for (long i = 0; i < nx; ++i) {
    for (long j = 0; j < ny; ++j) {
      for (int k = 1; k < m; ++k) {
        const double f = g * k / m;
        if (alongX[at(i, j)] != 0) fine.push_back({x0 + i * g + f, y0 + j * g});
        if (alongY[at(i, j)] != 0) fine.push_back({x0 + i * g, y0 + j * g + f});
      }
    }
  }
  sampleAll(fine, nullptr);
}

// Counts the material h left at sample s against what the pitch leaves
// there (`allowed`) and the cusp.
void TallyScallop(const Options& o, const V3& s, double h, double allowed, Report* r) {
  if (h > r->worstScallop) r->worstScallop = h, r->worstScallopAt = s;
  if (o.pitch > 0 && h - allowed > r->worstExcess)
    r->worstExcess = h - allowed, r->excessAllowed = allowed, r->worstExcessAt = s;
  if (o.pitch > 0 && h > allowed + o.tolerance) ++r->gapsOver;
  if (o.cusp > 0 && h > o.cusp + o.tolerance) ++r->scallopsOver;
}

void TallyCover(const Options& o, const V3& s, const CoverSample& c, Report* r) {
  ++r->coverSamples;
  if (o.pitch > 0 && c.gap > r->worstGap) r->worstGap = c.gap, r->worstGapAt = s;
  TallyScallop(o, s, c.h, c.allowed, r);
}

// What the pitch leaves midway between two parallel paths on open floor:
// the distance of the floor's midpoint from the nearer tool. Nothing where
// the flats overlap (pitch <= 2 (R - rc)); else its distance from the
// corner circle's centre, pitch / 2 - (R - rc) across and rc up, less rc
// (for a ball, sqrt(R^2 + pitch^2 / 4) - R).
double FloorScallop(const Tool& t, double pitch) {
  const double g = pitch / 2 - (t.radius - t.corner);
  return g <= 0 ? 0.0 : std::hypot(g, t.corner) - t.corner;
}

// What the pitch allows an upright flat or bull-nose end at sample s on a
// concave cylinder whose axis runs level along the passes (a fillet along
// its length), where the face's plane misjudges it: the levels of such a
// tool are kept so that the tools of two neighbouring levels touch the
// part no farther apart than the pitch (along the face: between the
// touches, or from a touch to the other tool where that rests on level
// ground and touches anywhere under its flat; in plan with pitchInPlan,
// between the tools), and on a face that curves up between them two such
// tools stand farther apart across it than on its tangent plane, the
// second higher: they leave more. The part is the same along the axis, so
// its section across the passes tells it all: the tool is stood on that
// section (its height H over the plan line through s across the axis)
// every `kStep` across, dropped until its end clears H, and its contacts
// are where its end lies within TOLERANCE of H. Of every two tools whose
// contacts lie on either side of s and no farther apart than the pitch
// (the nearest contact of each), s keeps the lesser distance from them
// (as solids swept along the passes); the most of that over such pairs is
// what the pitch allows. 0 where the sample's face is none such or the
// passes run across its axis.
double ConcaveSectionScallop(const anacase::Part& part, const Tool& tl, const V3& s,
                             const V3& pass, double pitch, bool pitchInPlan, double tol) {
  const anacase::Face* cyl = nullptr;
  for (const anacase::Face& f : part.faces) {
    if (f.kind != anacase::Face::kCylinder || std::abs(f.ax[2]) > 1e-9) continue;
    const V3 foot = anacase::Foot(f, s);
    if (Norm(Sub(foot, s)) > 1e-9) continue;
    // Concave: its normal away from the axis points down into the part.
    if (anacase::Normal(f, foot)[2] < -1e-9) cyl = &f;
  }
  const double plan = std::hypot(pass[0], pass[1]);
  if (cyl == nullptr || plan < 1e-12) return 0.0;
  const double axPlan = std::hypot(cyl->ax[0], cyl->ax[1]);
  if (std::abs(pass[0] * cyl->ax[0] + pass[1] * cyl->ax[1]) < std::cos(0.1) * plan * axPlan)
    return 0.0;
  const P2 b{-cyl->ax[1] / axPlan, cyl->ax[0] / axPlan};  // across the passes, level
  constexpr double kStep = 0.01;
  const double rc = tl.corner, flat = tl.radius - tl.corner;
  const int reach = static_cast<int>(std::ceil(tl.radius / kStep));
  const int half = reach + static_cast<int>(std::ceil((tl.radius + pitch + 1.0) / kStep));
  const int n = 2 * half + 1;
  auto w = [&](int k) { return (k - half) * kStep; };
  std::vector<double> h(n);
  for (int k = 0; k < n; ++k) h[k] = part.height(s[0] + w(k) * b[0], s[1] + w(k) * b[1]);
  // The end's height above its tip at d across from its axis.
  auto rise = [&](double d) {
    const double c = std::abs(d) - flat;
    return c <= 0 ? 0.0 : rc - std::sqrt(std::max(0.0, rc * rc - c * c));
  };
  // The tools standing at w(i), reach <= i < n - reach: tip height, and
  // their outermost contacts on either side.
  struct Stand {
    double z;
    int lo, hi;
  };
  std::vector<Stand> st(n, {-kInf, -1, -1});
  for (int i = reach; i < n - reach; ++i) {
    double z = -kInf;
    for (int k = i - reach; k <= i + reach; ++k) z = std::max(z, h[k] - rise(w(k) - w(i)));
    if (!std::isfinite(z)) continue;
    Stand& t = st[i];
    t.z = z;
    for (int k = i - reach; k <= i + reach; ++k) {
      if (std::abs(w(k) - w(i)) > tl.radius + 1e-12 || h[k] < z + rise(w(k) - w(i)) - tol)
        continue;
      if (t.lo < 0) t.lo = k;
      t.hi = k;
    }
  }
  // Distance of s (w 0, height s[2]) from the tool at w(i) swept along the
  // passes: from its end's corner circles, or its flat, or its flank.
  auto away = [&](int i) {
    const double across = std::max(0.0, std::abs(w(i)) - flat);
    return std::max(0.0, std::hypot(across, std::max(0.0, st[i].z + rc - s[2])) - rc);
  };
  double most = 0.0;
  for (int i = reach; i < n - reach; ++i) {
    if (st[i].lo < 0 || w(st[i].hi) > 0) continue;
    const V3 ti{w(st[i].hi), 0, h[st[i].hi]};
    int best = -1;
    for (int j = i + 1; j < n - reach; ++j) {
      if (st[j].lo < 0) continue;
      const V3 tj{w(st[j].lo), 0, h[st[j].lo]};
      const double apart =
          pitchInPlan ? w(j) - w(i) : st[j].lo <= st[i].hi ? 0.0 : Norm(Sub(tj, ti));
      if (apart > pitch) break;
      best = j;
    }
    if (best < 0 || w(st[best].lo) < 0) continue;
    most = std::max(most, std::min(away(i), away(best)));
  }
  return most;
}

// The least distance of s from the tool at reference point c with unit
// axis a shifted anywhere along the unit direction t: the distance from the
// tool swept along a straight pass. It is convex in the shift, and the
// shift that attains it keeps the tool within its reach of s, so a
// golden-section search over that bracket finds it.
double PassDistance(const Tool& tl, const V3& c, const V3& a, const V3& t, const V3& s) {
  auto at = [&](double l) { return ToolDistance(tl, Add(c, Mul(t, l)), a, s); };
  constexpr double kGold = 0.6180339887498949;
  const double reach = 2 * Norm(Sub(s, c)) + tl.radius + FlankTop(tl) + tl.radius;
  double lo = -reach, hi = reach;
  double u1 = hi - kGold * (hi - lo), u2 = lo + kGold * (hi - lo);
  double f1 = at(u1), f2 = at(u2);
  while (hi - lo > 1e-10) {
    if (f1 <= f2) {
      hi = u2, u2 = u1, f2 = f1;
      u1 = hi - kGold * (hi - lo), f1 = at(u1);
    } else {
      lo = u1, u1 = u2, f1 = f2;
      u2 = lo + kGold * (hi - lo), f2 = at(u2);
    }
  }
  return std::min(f1, f2);
}

// Whether the tool can touch the face at s (n its upward normal) without
// reaching into the part past TOLERANCE with its end (a tilted flank is
// weighed on the paths only), its whole flat inside the area in
// plan (for 2D area types its centre): upright, its corner touching where
// its normal is n (on a level face any point of the flat: its middle, or
// a point half or all of the flat's radius off it, in 16 directions); for
// 5-axis paths also square to the face, the middle of its end on s.
bool Reachable(const Faces& faces, const Options& o, const V3& s, const V3& n, bool tilt) {
  const Tool& t = o.tool;
  const double flat = t.radius - t.corner;
  const double inset = o.centresInArea ? 0.0 : flat;
  const V3 up{0, 0, 1};
  auto fits = [&](const V3& c, const V3& a) {
    return OutsideArea(o.area, c[0], c[1]) <= o.tolerance - inset &&
           EndOnlyDepth(faces, t, c, a, nullptr, nullptr, true, o.tolerance) <= o.tolerance;
  };
  const V3 c = Add(s, Mul(n, t.corner));
  const double plan = std::hypot(n[0], n[1]);
  if (plan > 1e-9) {
    if (fits(Add(c, V3{flat * n[0] / plan, flat * n[1] / plan, 0}), up)) return true;
  } else {
    if (fits(c, up)) return true;
    for (const double rho : {flat / 2, flat}) {
      for (int k = 0; k < 16; ++k) {
        const double phi = k * anacase::kPi / 8;
        if (fits(Add(c, V3{rho * std::cos(phi), rho * std::sin(phi), 0}), up)) return true;
      }
    }
  }
  return tilt && fits(c, n);
}

// Coverage by a flat or bull-nose end over the plan grid of the area (see
// CheckPathFile): `moves` the cutting moves of the reference point, `axes`
// their end postures by the same index.
void EndCoverage(const Faces& faces, const Options& o, SegGrid* contactLines, SegGrid* moves,
                 const std::vector<std::array<V3, 2>>& axes, bool fiveAxis, Report* r) {
  const Tool& t = o.tool;
  contactLines->Build(1.0);
  moves->Build(1.0);
  // A tilted tool reaches farther in plan from its reference point.
  double tilt = 0;
  for (const auto& ax : axes)
    for (const V3& a : ax) tilt = std::max(tilt, std::hypot(a[0], a[1]));
  if (o.pitch > 0) r->pitchScallop = FloorScallop(t, o.pitch);
  // Material left beyond this is reported as this (what the pitch allows
  // on a face is at most half the passes' spacing across it).
  const double far = std::max(o.cusp, r->pitchScallop) + o.pitch + 1.0;
  const double reach = t.radius + FlankTop(t) * tilt + far;
  // Each move's lean: the sine of its ends' larger tilt.
  std::vector<double> leans;
  for (const auto& ax : axes)
    leans.push_back(std::max(std::hypot(ax[0][0], ax[0][1]), std::hypot(ax[1][0], ax[1][1])));
  auto measure = [&](const Faces& faces, const V3& s, const V3& n) {
    CoverSample sample;
    if (!Reachable(faces, o, s, n, fiveAxis)) return sample;
    sample.reached = true;
    if (o.pitch > 0) sample.gap = std::min(contactLines->Nearest(s, o.pitch), o.pitch);
    std::vector<std::size_t> ids;
    std::vector<std::pair<double, std::size_t>> order;
    // The moves by a lower bound of their distance: the tool lies within
    // R of its axis, whose part up to the flank's top leans off the
    // reference point in plan by at most that height times the sine of
    // its tilt; a tool standing upright lies no lower than its corner.
    moves->Near(s[0], s[1], reach, &ids);
    order.clear();
    for (std::size_t id : ids) {
      const std::array<V3, 2>& m = moves->Seg(id);
      const double lean = leans[id];
      double lb = PlanSegDist(s[0], s[1], {m[0][0], m[0][1]}, {m[1][0], m[1][1]}) - t.radius -
                  FlankTop(t) * lean;
      if (lean == 0) lb = std::max(lb, std::min(m[0][2], m[1][2]) - t.corner - s[2]);
      order.push_back({lb, id});
    }
    std::sort(order.begin(), order.end());
    double h = far;
    std::size_t nearest = 0;
    bool found = false;
    for (const auto& [lb, id] : order) {
      if (lb >= h || h <= 0) break;
      const std::array<V3, 2>& m = moves->Seg(id);
      // A move surely no nearer than the nearest found leaves it be.
      if (SweptFloor(t, s, m[0], axes[id][0], m[1], axes[id][1]) > h) continue;
      const double d = SweptDistance(t, s, m[0], axes[id][0], m[1], axes[id][1]);
      if (d < h) h = d, nearest = id, found = true;
    }
    // On a face that slopes across the passes of an upright tool the pitch
    // allows more than on open floor: what two passes leave on the
    // sample's plane, along the nearest move, or along the move within half
    // a pitch beyond it that runs most nearly along the face's level lines
    // where it leaves more (where a level turns, the sample lies between
    // passes of both directions). A sample where faces meet lies on the
    // plane of each: the most of them. Worked out only where the open
    // floor's figure would not do.
    //
    // A 5-axis tool stands square to the face, its flat on it, and leaves
    // the open floor's figure where it fits so. Next to a concave fold it
    // does not (it would enter the other face): the tool then touches the
    // face with the rim of its end, upright or leaning towards the face
    // as far as it fits, and its passes leave what they leave on the
    // face's plane for the posture that leaves least. On the fold line
    // itself only the rim reaches, at single points (an end disc touching
    // it along a stretch would reach past it into one face).
    double allowed = r->pitchScallop;
    std::vector<V3> normals;  // of the faces through the sample
    if (o.pitch > 0 && found && h > allowed + o.tolerance) {
      normals.push_back(n);
      for (const anacase::Face& f : faces.part().faces) {
        const V3 foot = anacase::Foot(f, s);
        if (Norm(Sub(foot, s)) > 1e-9) continue;
        V3 m = anacase::Normal(f, foot);
        if (m[2] < 0) m = Mul(m, -1);
        // An upright face's normal, into the air.
        if (std::fabs(m[2]) < 1e-9) m = Outward(faces.part(), f, foot);
        if (Norm(Sub(m, n)) > 1e-9) normals.push_back(m);
      }
    }
    if (!normals.empty()) {
      const V3 up{0, 0, 1};
      const V3 nearDir = Sub(moves->Seg(nearest)[1], moves->Seg(nearest)[0]);
      auto onPlane = [&](const V3& m, const V3& a) {
        double most = -1, left = PlaneScallop(t, m, a, nearDir, o.pitch, o.pitchInPlan);
        V3 mostDir{};
        const V3 level = Cross(up, m);
        for (const auto& [lb, id] : order) {
          if (Norm(level) < 1e-9 || lb > h + o.pitch / 2) break;
          const std::array<V3, 2>& seg = moves->Seg(id);
          const V3 e = Sub(seg[1], seg[0]);
          const V3 along = Sub(e, Mul(m, Dot(e, m)));
          if (Norm(along) < 1e-12) continue;
          const double c = std::abs(Dot(Unit(along), Unit(level)));
          if (c <= most ||
              SweptDistance(t, s, seg[0], axes[id][0], seg[1], axes[id][1]) > h + o.pitch / 2)
            continue;
          most = c, mostDir = e;
        }
        if (most >= 0)
          left = std::max(left, PlaneScallop(t, m, a, mostDir, o.pitch, o.pitchInPlan));
        if (a == up) {
          for (const V3& dir : {nearDir, most >= 0 ? mostDir : nearDir}) {
            left = std::max(left, ConcaveSectionScallop(faces.part(), t, s, dir, o.pitch,
                                                        o.pitchInPlan, o.tolerance));
          }
        }
        return left;
      };
      if (!fiveAxis) {
        allowed = onPlane(normals[0], up);
        for (std::size_t k = 1; k < normals.size(); ++k)
          allowed = std::max(allowed, onPlane(normals[k], up));
      } else {
        // The postures from upright (0) to square to the face (kLeans), the
        // tool's rim on s (its end's middle once square).
        constexpr int kLeans = 8;
        auto fits = [&](const V3& m, int k) {
          const double w = static_cast<double>(k) / kLeans;
          const V3 a = Unit(Add(Mul(up, 1 - w), Mul(m, w)));
          const V3 down = Sub(Mul(m, -1), Mul(a, -Dot(m, a)));
          V3 c = Add(s, Mul(m, t.corner));
          if (Norm(down) >= 1e-9) c = Add(c, Mul(Unit(down), t.corner - t.radius));
          return EndOnlyDepth(faces, t, c, a, nullptr, nullptr, true, o.tolerance) <= o.tolerance;
        };
        bool square = false;
        for (const V3& m : normals) square = square || fits(m, kLeans);
        double least = kInf;
        for (std::size_t j = 0; j < normals.size() && !square; ++j) {
          for (int k = 0; k < kLeans; ++k) {
            if (!fits(normals[j], k)) continue;
            const double w = static_cast<double>(k) / kLeans;
            least = std::min(least,
                             onPlane(normals[j], Unit(Add(Mul(up, 1 - w), Mul(normals[j], w)))));
          }
        }
        if (least < kInf) allowed = std::max(allowed, least);
      }
    }
    sample.h = h, sample.allowed = allowed;
    return sample;
  };
  ForAreaSamples(faces, o, measure, [&](const V3& s, const CoverSample& c) { TallyCover(o, s, c, r); });
}

}  // namespace

// What the pitch allows a flat or bull-nose end on a face: the most it
// leaves between two neighbouring passes on the plane through the sample
// with the sample's normal n.
//
// How far apart the passes lie. Every road lays its passes for the ball of
// the tool's radius. The levels of the offset (CLOSE, RING, RECT and GUIDE
// areas and the parts of an MD area) are traced where the previous level's
// CL, swept at the pitch radius over the scan model (the ball's centre
// surface), leave off: on a plane the ball's centre lines of two levels lie
// `pitch` apart across them, in the plane parallel to the face. A 3-axis
// tool is dropped upright at the ball centre's plan point; on a plane the
// drop raises every point by the same height, so its passes run parallel to
// the ball's and `pitch` apart across them along the face. The 2D area
// types offset in plan: their passes lie `pitch` apart in plan across their
// plan direction, and on the face the step q in plan becomes
// (q, -(nx qx + ny qy) / nz), of which only the part across the passes
// counts. A 5-axis point stands square to the face with its end on the
// ball's touch point, so its flat lies on the face and the passes `pitch`
// apart along it leave what they leave on open floor (FloorScallop), but
// in a concave fold, where no tool square to either face fits, its rim
// reaches the fold line only at single points, as an upright tool's does.
//
// What two passes leave. Swept along a straight pass of direction t (in
// the face), the tool becomes a prism along t: a point's distance from it
// is its distance from the tool moved anywhere along t (PassDistance). An
// upright tool (axis a) meets the face where its end reaches farthest
// along -n: on its corner circle on the side the face rises to, e (the
// part of -n square to a, made a unit), so that the contact is c + (R - rc)
// e - rc n. Put the first pass's contact line through the sample and the
// second's w across it, b = n x t: a point u along b lies d1(u) from the
// first tool and d2(u) from the second. Both are distances from convex
// bodies along a line, so convex: d1 rises from 0 at u = 0, d2 falls to 0
// at u = w, and the most left between them, max min(d1, d2), lies where
// they cross. Nearer passes than these two leave no point of the strip
// higher, so this is what the pitch allows, exact for a plane.
//
// In closed form, with the passes along the face's level lines (the
// cross-section vertical) on a slope of angle th: a flat end's first pass
// is u cos th off by its flank, the second's flat (w - u) sin th above, so
// they leave w sin th cos th / (sin th + cos th) (0.354 at 45 degrees for w
// 1; a ridge s dx / (1 + s) for a plan step dx on a gradient s). A bull
// nose cuts with its corner: while w / 2 <= rc tan th both corner circles
// are nearest and it leaves what a ball of radius rc leaves, sqrt(rc^2 +
// w^2 / 4) - rc (0.118 for w 1, rc 1); on gentler slopes the first corner
// meets the second tool's flat. On a level face the flats lie on it and
// this is the open floor's figure.
double PlaneScallop(const Tool& tl, const V3& n, const V3& a, const V3& pass, double pitch,
                    bool pitchInPlan) {
  const V3 along = Sub(pass, Mul(n, Dot(pass, n)));
  if (Norm(along) < 1e-12) return FloorScallop(tl, pitch);
  const V3 t = Unit(along);
  const V3 b = Cross(n, t);
  double w = pitch;
  const double plan = std::hypot(pass[0], pass[1]);
  if (pitchInPlan && plan > 1e-12 && n[2] > 1e-9) {
    const V3 q{-pass[1] / plan * pitch, pass[0] / plan * pitch, 0.0};
    w = std::abs(Dot(V3{q[0], q[1], -(n[0] * q[0] + n[1] * q[1]) / n[2]}, b));
  }
  const V3 down = Sub(Mul(n, -1), Mul(a, -Dot(n, a)));
  if (Norm(down) < 1e-9) return FloorScallop(tl, w);
  const V3 c1 = Add(Mul(Unit(down), tl.corner - tl.radius), Mul(n, tl.corner));
  const V3 c2 = Add(c1, Mul(b, w));
  auto d1 = [&](double u) { return PassDistance(tl, c1, a, t, Mul(b, u)); };
  auto d2 = [&](double u) { return PassDistance(tl, c2, a, t, Mul(b, u)); };
  double lo = 0, hi = w;
  while (hi - lo > 1e-10) {
    const double mid = (lo + hi) / 2;
    (d1(mid) < d2(mid) ? lo : hi) = mid;
  }
  // Each end of the bracket is within its width of the crossing, on the
  // side that leaves less.
  return std::max(d1(lo), d2(hi));
}

double ToolDepth(const anacase::Part& part, const Tool& t, const V3& p, const V3& a, V3* contact) {
  return EndDepth(Faces(part), t, p, a, contact, nullptr, true);
}

namespace {

// How a cutting point of a 5-axis path stands (see JudgePosture).
struct Stance {
  bool along = false;     // along the normal at its contact
  double angle = 0;       // the axis's angle off that normal (radians)
  double allowed = 0;     // what the mesh's rounding explains there (radians)
  double tip = 0;         // the tip's height above the skin
  bool folded = false;    // not along it, beside a concave fold (not judged)
};

// The angle by which the normal of a mesh facet can part from the face's
// own normal at a point the facet covers, foot on face f: a facet whose
// edges sag by at most `chord` (the program's mesh is held to TOLERANCE)
// off a face curving with radius rho spans sqrt(8 rho chord) along that
// curve, and its normal (the face's own at its middle) parts from the
// face's at its ends by half the turn across it, sqrt(2 chord / rho); a
// face curving both ways adds both (a sphere: sqrt(4 chord / rho)). A
// plane's facets lie on it.
double FacetTurn(const anacase::Face& f, const V3& foot, double chord) {
  double curve = 0;  // the sum of the principal curvatures' magnitudes
  switch (f.kind) {
    case anacase::Face::kPlane:
      return 0.0;
    case anacase::Face::kCylinder:
      curve = 1 / f.r;
      break;
    case anacase::Face::kSphere:
      curve = 2 / f.r;
      break;
    case anacase::Face::kTorus: {
      // Round the tube 1 / r; round the axis cos(b) / (r2 + r cos(b)),
      // b the angle round the tube from outward.
      const V3 w = Sub(foot, f.o);
      const double rho = Norm(Sub(w, Mul(f.ax, Dot(w, f.ax))));
      const double cosB = (rho - f.r2) / f.r;
      curve = 1 / f.r + std::fabs(cosB) / std::max(rho, 1e-12);
      break;
    }
  }
  return std::sqrt(2 * chord * curve);
}

double Angle(const V3& u, const V3& v) { return std::atan2(Norm(Cross(u, v)), Dot(u, v)); }

// The angle of unit vector a from the convex cone spanned by the unit
// vectors ns (0 inside it): from the nearest of them, of the great arcs
// between two of them, or inside the spherical triangle of three.
double ConeAngle(const V3& a, const std::vector<V3>& ns) {
  double best = kInf;
  const std::size_t m = ns.size();
  for (std::size_t i = 0; i < m; ++i) {
    best = std::min(best, Angle(a, ns[i]));
    for (std::size_t j = i + 1; j < m; ++j) {
      const V3 k = Cross(ns[i], ns[j]);
      if (Norm(k) < 1e-12) continue;
      // a's part in the plane of the two, inside the arc between them.
      const V3 kn = Unit(k);
      const double off = Dot(a, kn);
      const V3 in = Sub(a, Mul(kn, off));
      if (Norm(in) > 1e-12) {
        const V3 u = Unit(in);
        if (Angle(ns[i], u) + Angle(u, ns[j]) <= Angle(ns[i], ns[j]) + 1e-12)
          best = std::min(best, std::asin(std::min(1.0, std::fabs(off))));
      }
      for (std::size_t l = j + 1; l < m; ++l) {
        // a = x ns[i] + y ns[j] + z ns[l] with x, y, z >= 0.
        const double det = Dot(ns[i], Cross(ns[j], ns[l]));
        if (std::fabs(det) < 1e-12) continue;
        const double x = Dot(a, Cross(ns[j], ns[l])) / det;
        const double y = Dot(ns[i], Cross(a, ns[l])) / det;
        const double z = Dot(ns[i], Cross(ns[j], a)) / det;
        if (x >= 0 && y >= 0 && z >= 0) best = 0;
      }
    }
  }
  return best;
}

// The unit normal of face f at its point `foot`, pointing into the air
// (the side where the part's top lies below).
V3 Outward(const anacase::Part& part, const anacase::Face& f, const V3& foot) {
  V3 n = anacase::Normal(f, foot);
  const V3 q = Add(foot, Mul(n, 1e-6));
  if (q[2] < part.height(q[0], q[1])) n = Mul(n, -1);
  return n;
}

// How the tool at reference point p with unit axis a stands, touching the
// part at `contact` (the point of the part nearest its end): along the
// part's normal at its contact when its axis lies within the facet turn
// (FacetTurn) of the normal of a face it touches there, with the tip of
// its end (the corner radius below p along a; a ball's touch point) on
// that face within TOLERANCE. The faces a ball touches within TOLERANCE
// of its sphere; a flat or bull-nose end's tip, the faces within
// TOLERANCE of it. Where the tip lies so on two or three faces (a convex
// edge or corner, which a tool rolling round it touches with any axis
// between the faces' normals), or a ball touches two (a fold, whose two
// touches any axis between their normals stands on), the cone their
// normals span counts.
//
// Beside a concave fold the tool turns from one face's normal to the
// other's, and where no tool square to a face fits (a flat end square to a
// wall near its foot would put its rim in the floor) it touches with its
// rim or corner, as an upright tool does. The postures come from the ball
// of the tool's radius, which touches both faces there, its centre within
// its radius of each, and takes a posture between their normals; the end
// on such a posture reaches its radius farther. So a tool whose contact
// lies within its diameter of another face that the contact's face meets
// in a concave fold is not judged.
Stance JudgePosture(const Faces& faces, const Options& o, const V3& p, const V3& a,
                    const V3& contact) {
  const anacase::Part& part = faces.part();
  const bool ball = o.tool.corner >= o.tool.radius;
  const V3 tip = Sub(p, Mul(a, o.tool.corner));
  Stance st;
  V3 nearest{};
  int face = 0;
  st.tip = faces.SignedDistance(tip, &nearest, &face);
  std::vector<V3> normals;
  for (const anacase::Face& f : part.faces) {
    const V3 from = ball ? p : tip;
    const V3 foot = anacase::Foot(f, from);
    const double d = Norm(Sub(from, foot));
    if (ball ? d > o.tool.radius + o.tolerance : d > o.tolerance) continue;
    normals.push_back(Outward(part, f, foot));
    st.allowed = std::max(st.allowed, FacetTurn(f, foot, o.tolerance));
  }
  if (!normals.empty()) {
    st.angle = ConeAngle(a, normals);
    // The rounding of the path file's numbers aside.
    st.along = st.angle <= st.allowed + 1e-9;
  } else {
    // No face under the tip: the angle from the normal where the skin lies
    // nearest it.
    st.angle = Angle(a, Outward(part, part.faces[static_cast<std::size_t>(face)], nearest));
  }
  if (st.along) return st;
  // Beside a concave fold: another face within the tool's diameter of the
  // contact, the contact on the air side of it (a face meeting the
  // contact's across a convex edge falls away behind it).
  for (const anacase::Face& g : part.faces) {
    const V3 q = anacase::Foot(g, contact);
    const double d = Norm(Sub(contact, q));
    if (d < 1e-6 || d > 2 * o.tool.radius) continue;
    if (Dot(Sub(contact, q), Outward(part, g, q)) > 1e-6 * d) st.folded = true;
  }
  return st;
}

// The depth of the tool at one point of the path and along the move into
// it (when it has one), each worked on its own and taken into the report in
// the path's order, so that the report is the one a single pass makes; for
// a cutting point of a 5-axis path also how it stands.
struct PointDepth {
  V3 p{}, a{}, prevP{}, prevA{};
  Where along{};
  bool move = false;
  double moveWorst = -kInf;
  Report moveNote;  // the deepest position along the move, as Note records it
  double depth = 0;
  V3 contact{};
  bool posed = false;  // a cutting point of a 5-axis path
  Stance stance;
};

}  // namespace

Report CheckPathFile(const std::string& bytes, const anacase::Part& part, const Options& o) {
  Report r;
  const Faces faces(part);
  const korvan_test::PathFile file = korvan_test::ReadPathFile(bytes);
  if (!file.error.empty()) {
    r.error = file.error;
    return r;
  }
  std::vector<korvan_test::PathFileElt> elts;
  for (const korvan_test::PathFileEntity& e : file.ents) {
    korvan_test::PathFileElt elt;
    if (e.type == 1110 || e.type == 1130) {
      if (!korvan_test::DecodeElt(e, &elt)) {
        r.error = "element path does not decode";
        return r;
      }
      elts.push_back(elt);
    }
  }
  r.elements = static_cast<int>(elts.size());
  const V3 up{0, 0, 1};
  auto axisOf = [&](const korvan_test::PathFileElt& e, const korvan_test::PathFilePoint& q) {
    return e.type == 1130 && Norm(q.tdir) > 0 ? Unit(q.tdir) : up;
  };

  SegGrid contactLines, centreLines;
  std::vector<std::array<V3, 2>> cutAxes;  // the postures at the ends of centreLines' moves
  bool fiveAxis = false;
  const bool ballEnd = o.pitch > 0 && o.tool.corner >= o.tool.radius;
  bool havePrev = false;
  V3 prevP{}, prevA{};
  // The points and the moves into them, in the path's order, and their
  // depths worked side by side.
  std::vector<PointDepth> depths;
  for (std::size_t k = 0; k < elts.size(); ++k) {
    const korvan_test::PathFileElt& e = elts[k];
    const int kind = e.flags[2];
    if (k > 0 && elts[k - 1].flags[2] == kRetract && kind == kApproach) havePrev = false;
    for (const korvan_test::PathFilePoint& q : e.pts) {
      PointDepth pd;
      pd.p = q.pnt, pd.a = axisOf(e, q);
      pd.move = havePrev, pd.prevP = prevP, pd.prevA = prevA;
      pd.along = {static_cast<int>(k), kind, true};
      pd.posed = e.type == 1130 && kind == kCut;
      depths.push_back(pd);
      havePrev = true;
      prevP = pd.p;
      prevA = pd.a;
    }
  }
  ForEachIndex(part, depths.size(), [&](const Faces& own, std::size_t i) {
    PointDepth& pd = depths[i];
    if (pd.move)
      pd.moveWorst = MoveDepth(own, o, pd.prevP, pd.prevA, pd.p, pd.a, &pd.moveNote, pd.along);
    pd.depth = EndDepth(own, o.tool, pd.p, pd.a, &pd.contact, nullptr, true);
    if (pd.posed) pd.stance = JudgePosture(own, o, pd.p, pd.a, pd.contact);
  });
  std::size_t next = 0;
  havePrev = false;
  for (std::size_t k = 0; k < elts.size(); ++k) {
    const korvan_test::PathFileElt& e = elts[k];
    const int kind = e.flags[2];
    const Where at{static_cast<int>(k), kind, false};
    fiveAxis = fiveAxis || e.type == 1130;
    bool prevTouch = false;
    V3 prevContact{};
    std::vector<char> faceTouch(part.faces.size(), 0);
    std::vector<V3> faceContact(part.faces.size());
    // From a retract to the next approach the tool is repositioned clear
    // of the part, not moved along a straight line of the path.
    if (k > 0 && elts[k - 1].flags[2] == kRetract && kind == kApproach) havePrev = false;
    for (const korvan_test::PathFilePoint& q : e.pts) {
      ++r.points;
      const V3 p = q.pnt, a = axisOf(e, q);
      // The move into this point: within the element path, or the join
      // from the one before.
      const PointDepth& pd = depths[next++];
      if (havePrev) {
        ++r.moves;
        const Report& m = pd.moveNote;
        if (m.worstElement >= 0)
          Note(&r, m.worstDepth, m.worstAt, {m.worstElement, m.worstKind, m.worstOnMove});
        if (pd.moveWorst > o.tolerance) ++r.movesOver;
      }
      const V3 contact = pd.contact;
      const double d = pd.depth;
      Note(&r, d, p, at);
      if (d > o.tolerance) ++r.pointsOver;
      if (e.type == 1130 && kind != kCut) {
        // Every point of a path that is not cut stands upright.
        ++r.restPoints;
        const double off = Norm(Sub(q.tdir, up));
        const double tilt = Norm(q.tdir) > 0 ? std::acos(std::clamp(Unit(q.tdir)[2], -1.0, 1.0))
                                             : anacase::kPi;
        if (off > 1e-9) ++r.restTilted;
        if (off > 1e-9 && tilt >= r.worstRestTilt) {
          r.worstRestTilt = tilt, r.worstRestTiltAt = p, r.worstRestTiltAxis = q.tdir;
          r.worstRestTiltElement = static_cast<int>(k);
        }
      }
      if (pd.posed && d >= -o.tolerance) {
        const Stance& st = pd.stance;
        ++r.posedCuts;
        if (st.folded) ++r.folded;
        if (!st.along && !st.folded) ++r.offNormal;
        if (!st.folded && st.angle - st.allowed > r.worstOffNormal - r.offNormalAllowed) {
          r.worstOffNormal = st.angle, r.offNormalAllowed = st.allowed, r.worstOffNormalAt = p;
          r.worstOffNormalTip = st.tip, r.worstOffNormalElement = static_cast<int>(k);
        }
        if (st.tip > r.worstTip) r.worstTip = st.tip, r.worstTipAt = p;
      }
      if (kind == kCut) {
        if (havePrev && &q != &e.pts.front()) {
          centreLines.Add(prevP, p);
          cutAxes.push_back({prevA, a});
        }
        const bool touch = d >= -o.tolerance;
        const V3 c = o.centresInArea ? p : contact;
        if (touch || o.centresInArea) {
          ++r.contacts;
          const double out = OutsideArea(o.area, c[0], c[1]);
          if (out > o.tolerance) ++r.outside;
          if (out > r.worstOutside) r.worstOutside = out, r.worstOutsideAt = c;
        }
        if (touch && prevTouch) contactLines.Add(prevContact, contact);
        prevTouch = touch;
        prevContact = contact;
        // A ball in a fold touches two faces at once and cuts both: each
        // face it touches within TOLERANCE gets its contact line, not only
        // the nearest one.
        if (ballEnd) {
          for (std::size_t f = 0; f < part.faces.size(); ++f) {
            const V3 foot = anacase::Foot(part.faces[f], p);
            const bool on = o.tool.radius - Norm(Sub(p, foot)) >= -o.tolerance;
            if (on && faceTouch[f]) contactLines.Add(faceContact[f], foot);
            faceTouch[f] = on;
            faceContact[f] = foot;
          }
        }
      }
      havePrev = true;
      prevP = p;
      prevA = a;
    }
  }

  if (o.pitch <= 0 && o.cusp <= 0) return r;
  if (o.tool.radius != o.tool.corner) {
    EndCoverage(faces, o, &contactLines, &centreLines, cutAxes, fiveAxis, &r);
    return r;
  }
  // A ball's scallop is the distance from its centre lines less its radius.
  contactLines.Build(1.0);
  centreLines.Build(1.0);
  const double ball = o.tool.radius;
  const double gapReach = o.pitch;
  if (o.pitch > 0) r.pitchScallop = std::sqrt(ball * ball + o.pitch * o.pitch / 4) - ball;
  const double scallopReach = ball + std::max(o.cusp, r.pitchScallop) + 1.0;
  auto measure = [&](const Faces& own, const V3& s, const V3& n) {
    CoverSample sample;
    // The tool placed to touch s: can it be there?
    const double plan = std::hypot(n[0], n[1]);
    const V3 u = plan > 1e-9 ? V3{n[0] / plan, n[1] / plan, 0} : V3{0, 0, 0};
    const V3 c = Sub(Add(s, Mul(n, o.tool.corner)), Mul(u, o.tool.radius - o.tool.corner));
    // The 2D area types hold the ball's centre in the area: a point it
    // touches only from a centre outside is out of its reach.
    if (o.centresInArea && OutsideArea(o.area, c[0], c[1]) > o.tolerance) return sample;
    if (EndDepth(own, o.tool, c, up, nullptr, nullptr, true) > o.tolerance) return sample;
    sample.reached = true;
    if (o.pitch > 0) sample.gap = std::min(contactLines.Nearest(s, gapReach), gapReach);
    sample.h = std::min(centreLines.Nearest(s, scallopReach), scallopReach) - ball;
    sample.allowed = r.pitchScallop;
    return sample;
  };
  ForAreaSamples(faces, o, measure, [&](const V3& s, const CoverSample& c) { TallyCover(o, s, c, &r); });
  return r;
}

std::string Report::Summary() const {
  char excess[160] = "";
  if (std::isfinite(worstExcess))
    std::snprintf(excess, sizeof excess,
                  " (most over what it allows: %.4f over %.4f at (%.3f, %.3f, %.3f))",
                  worstExcess, excessAllowed, worstExcessAt[0], worstExcessAt[1], worstExcessAt[2]);
  char postures[640] = "";
  constexpr double kDeg = 180 / anacase::kPi;
  if (restPoints > 0 || posedCuts > 0) {
    int n = std::snprintf(postures, sizeof postures, "; postures: %d of %d points not cut tilted",
                          restTilted, restPoints);
    if (restTilted > 0)
      n += std::snprintf(postures + n, sizeof postures - n,
                         ", most %.2f deg at (%.3f, %.3f, %.3f) (element path %d, axis (%.3f, "
                         "%.3f, %.3f))",
                         worstRestTilt * kDeg, worstRestTiltAt[0], worstRestTiltAt[1],
                         worstRestTiltAt[2], worstRestTiltElement + 1, worstRestTiltAxis[0],
                         worstRestTiltAxis[1], worstRestTiltAxis[2]);
    n += std::snprintf(postures + n, sizeof postures - n,
                       "; %d of %d cutting points off the normal (%d more in folds)", offNormal,
                       posedCuts, folded);
    if (posedCuts > 0)
      std::snprintf(postures + n, sizeof postures - n,
                    ", most %.2f deg over %.2f allowed at (%.3f, %.3f, %.3f) (element path %d, "
                    "tip %.4f above), highest tip %.4f at (%.3f, %.3f, %.3f)",
                    worstOffNormal * kDeg, offNormalAllowed * kDeg, worstOffNormalAt[0],
                    worstOffNormalAt[1], worstOffNormalAt[2], worstOffNormalElement + 1,
                    worstOffNormalTip, worstTip, worstTipAt[0], worstTipAt[1], worstTipAt[2]);
  }
  char buf[2048];
  std::snprintf(buf, sizeof buf,
                "%d element paths, %d points, %d moves; worst depth %.4f at (%.3f, %.3f, %.3f) "
                "(element path %d kind %d, %s); %d points and %d moves over; %d of %d contacts "
                "outside, worst %.4f at (%.3f, %.3f); coverage over %d samples: worst gap %.3f at "
                "(%.3f, %.3f); worst scallop %.4f at (%.3f, %.3f), %d over the pitch's %.4f%s, %d "
                "over the cusp%s%s%s",
                elements, points, moves, worstDepth, worstAt[0], worstAt[1], worstAt[2],
                worstElement + 1, worstKind, worstOnMove ? "on a move" : "at a point", pointsOver,
                movesOver, outside, contacts, worstOutside, worstOutsideAt[0], worstOutsideAt[1],
                coverSamples, worstGap, worstGapAt[0], worstGapAt[1], worstScallop,
                worstScallopAt[0], worstScallopAt[1], gapsOver, pitchScallop, excess,
                scallopsOver, postures,
                error.empty() ? "" : "; ",
                error.c_str());
  return buf;
}

}  // namespace pathcheck
