#include "engine/physics/ConvexDecomposition.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace eng {

namespace {

float Cross(Vec2 o, Vec2 a, Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Points closer than this (in the outline's own units) are one point.
constexpr float kWeld = 1e-6f;

// True when b lies on the line through a and c, relative to the lengths involved, so the test
// behaves the same for tiny and for huge outlines.
bool Collinear(Vec2 a, Vec2 b, Vec2 c) {
  float scale = (b - a).Length() * (c - b).Length();
  return std::fabs(Cross(a, b, c)) <= 1e-6f * scale;
}

// Drops repeated points and points that add no area (collinear runs and spikes).
Polygon2D CleanOutline(std::span<const Vec2> outline) {
  Polygon2D pts;
  pts.reserve(outline.size());
  for (Vec2 p : outline)
    if (pts.empty() || Vec2::Distance(pts.back(), p) > kWeld) pts.push_back(p);
  while (pts.size() > 1 && Vec2::Distance(pts.front(), pts.back()) <= kWeld)
    pts.pop_back();
  bool changed = true;
  while (changed && pts.size() >= 3) {
    changed = false;
    for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
      size_t n = pts.size();
      if (Collinear(pts[(i + n - 1) % n], pts[i], pts[(i + 1) % n])) {
        pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
      }
    }
  }
  if (pts.size() < 3) pts.clear();
  return pts;
}

// Inside or on an edge: a vertex on the cutting diagonal would make the cut leave the outline.
// A vertex at one of the ear's corners (an outline pinched at a point) does not block it.
bool BlocksEar(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  if (p == a || p == b || p == c) return false;
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

using Piece = std::vector<int>;

struct EarClipResult {
  std::vector<Piece> triangles;  // counter-clockwise, indices into the outline
  std::vector<std::pair<int, int>> diagonals;
  std::vector<Piece> loose;  // pieces cut by the fallback; never merged
};

class EarClipper {
 public:
  explicit EarClipper(const Polygon2D& pts) : pts_(pts) {
    for (int i = 0; i < static_cast<int>(pts.size()); ++i)
      ring_.push_back(i);
  }

  EarClipResult Run() {
    EarClipResult out;
    size_t cursor = 0;
    while (ring_.size() > 3) {
      size_t n = ring_.size();
      size_t ear = n;
      for (size_t k = 0; k < n && ear == n; ++k)
        if (IsEar((cursor + k) % n)) ear = (cursor + k) % n;
      if (ear == n) {
        // No ear: the outline crosses itself. Cut a convex corner anyway (or any corner), so the
        // loop always ends and the pieces still cover the traced area.
        ear = FirstConvex();
        out.loose.push_back(Triangle(ear));
      } else {
        out.triangles.push_back(Triangle(ear));
        out.diagonals.emplace_back(ring_[(ear + n - 1) % n], ring_[(ear + 1) % n]);
      }
      ring_.erase(ring_.begin() + static_cast<std::ptrdiff_t>(ear));
      cursor = ear == 0 ? 0 : ear - 1;
    }
    if (ring_.size() == 3) out.triangles.push_back(ring_);
    return out;
  }

 private:
  Vec2 At(size_t k) const { return pts_[ring_[k % ring_.size()]]; }
  bool Convex(size_t k) const {
    size_t n = ring_.size();
    return Cross(At(k + n - 1), At(k), At(k + 1)) > 0;
  }
  bool IsEar(size_t k) const {
    if (!Convex(k)) return false;
    size_t n = ring_.size();
    Vec2 a = At(k + n - 1), b = At(k), c = At(k + 1);
    for (size_t j = 0; j < n; ++j) {
      if (j == k || j == (k + 1) % n || j == (k + n - 1) % n) continue;
      if (BlocksEar(At(j), a, b, c)) return false;
    }
    return true;
  }
  size_t FirstConvex() const {
    for (size_t k = 0; k < ring_.size(); ++k)
      if (Convex(k)) return k;
    return 0;
  }
  Piece Triangle(size_t k) const {
    size_t n = ring_.size();
    return {ring_[(k + n - 1) % n], ring_[k], ring_[(k + 1) % n]};
  }

  const Polygon2D& pts_;
  std::vector<int> ring_;
};

uint64_t EdgeKey(int from, int to) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(from)) << 32) | static_cast<uint32_t>(to);
}

bool PieceConvex(const Polygon2D& pts, const Piece& p) {
  size_t n = p.size();
  for (size_t i = 0; i < n; ++i)
    if (Cross(pts[p[(i + n - 1) % n]], pts[p[i]], pts[p[(i + 1) % n]]) < 0) return false;
  return true;
}

// Joins two counter-clockwise pieces along the edge u→v of a (v→u in b).
Piece Join(const Piece& a, const Piece& b, int u, int v) {
  size_t na = a.size(), nb = b.size();
  size_t ka = 0, kb = 0;
  while (!(a[ka] == u && a[(ka + 1) % na] == v))
    ++ka;
  while (!(b[kb] == v && b[(kb + 1) % nb] == u))
    ++kb;
  Piece out;
  out.reserve(na + nb - 2);
  for (size_t i = 1; i <= na; ++i)
    out.push_back(a[(ka + i) % na]);  // v … u
  for (size_t i = 2; i < nb; ++i)
    out.push_back(b[(kb + i) % nb]);  // after u … before v
  return out;
}

// Hertel–Mehlhorn: drop each diagonal whose two pieces stay convex and small enough together.
std::vector<Piece> MergePieces(const Polygon2D& pts, EarClipResult clip, int maxVertices) {
  std::vector<Piece>& pieces = clip.triangles;
  std::vector<bool> alive(pieces.size(), true);
  std::unordered_map<uint64_t, int> owner;
  auto claim = [&](int id) {
    const Piece& p = pieces[id];
    for (size_t i = 0; i < p.size(); ++i)
      owner[EdgeKey(p[i], p[(i + 1) % p.size()])] = id;
  };
  for (int id = 0; id < static_cast<int>(pieces.size()); ++id)
    claim(id);
  for (auto [u, v] : clip.diagonals) {
    auto ia = owner.find(EdgeKey(u, v));
    auto ib = owner.find(EdgeKey(v, u));
    if (ia == owner.end() || ib == owner.end() || ia->second == ib->second) continue;
    int a = ia->second, b = ib->second;
    if (static_cast<int>(pieces[a].size() + pieces[b].size()) - 2 > maxVertices) continue;
    Piece joined = Join(pieces[a], pieces[b], u, v);
    if (!PieceConvex(pts, joined)) continue;
    owner.erase(EdgeKey(u, v));
    owner.erase(EdgeKey(v, u));
    pieces[a] = std::move(joined);
    alive[b] = false;
    claim(a);
  }
  std::vector<Piece> out;
  for (size_t i = 0; i < pieces.size(); ++i)
    if (alive[i]) out.push_back(std::move(pieces[i]));
  for (auto& p : clip.loose)
    out.push_back(std::move(p));
  return out;
}

}  // namespace

float SignedArea2(std::span<const Vec2> outline) {
  float a = 0;
  size_t n = outline.size();
  for (size_t i = 0; i < n; ++i) {
    Vec2 p = outline[i], q = outline[(i + 1) % n];
    a += p.x * q.y - q.x * p.y;
  }
  return a;
}

Polygon2D ConvexHull(std::span<const Vec2> points, float weld) {
  Polygon2D pts(points.begin(), points.end());
  std::sort(pts.begin(), pts.end(),
            [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  if (pts.size() < 3) return {};
  Polygon2D hull(2 * pts.size());
  size_t k = 0;
  for (size_t i = 0; i < pts.size(); ++i) {  // lower chain
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0)
      --k;
    hull[k++] = pts[i];
  }
  for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {  // upper chain
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0)
      --k;
    hull[k++] = pts[i];
  }
  hull.resize(k > 0 ? k - 1 : 0);
  if (weld > 0) {
    Polygon2D welded;
    for (Vec2 p : hull)
      if (welded.empty() || Vec2::Distance(welded.back(), p) > weld) welded.push_back(p);
    while (welded.size() > 1 && Vec2::Distance(welded.front(), welded.back()) <= weld)
      welded.pop_back();
    hull = std::move(welded);
  }
  if (hull.size() < 3) hull.clear();
  return hull;
}

std::vector<Polygon2D> DecomposeConvex(std::span<const Vec2> outline, int maxVertices) {
  maxVertices = std::max(maxVertices, 3);
  Polygon2D pts = CleanOutline(outline);
  if (pts.empty()) return {};
  if (SignedArea2(pts) < 0) std::reverse(pts.begin(), pts.end());

  std::vector<Piece> pieces;
  Piece whole(pts.size());
  for (size_t i = 0; i < pts.size(); ++i)
    whole[i] = static_cast<int>(i);
  if (static_cast<int>(pts.size()) <= maxVertices && PieceConvex(pts, whole))
    pieces.push_back(std::move(whole));
  else
    pieces = MergePieces(pts, EarClipper(pts).Run(), maxVertices);

  std::vector<Polygon2D> out;
  out.reserve(pieces.size());
  for (const Piece& p : pieces) {
    Polygon2D poly;
    for (int i : p)
      poly.push_back(pts[i]);
    if (SignedArea2(poly) < 0) std::reverse(poly.begin(), poly.end());  // fallback cuts
    out.push_back(std::move(poly));
  }
  return out;
}

}  // namespace eng
