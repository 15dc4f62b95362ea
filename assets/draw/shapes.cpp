/*
 * Builds shapes as closures that capture their parameters by value and return a signed distance,
 * negative inside. unite, intersect and grow wrap other Sdfs in the same way, so shapes compose
 * into trees that are evaluated lazily at each sample point. Paints are closures from a point to a
 * colour, and cel derives its two tones from a shape.
 */
#include "assets/draw/shapes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace draw {

V operator+(V a, V b) { return {a.x + b.x, a.y + b.y}; }
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y}; }
V operator*(V a, double k) { return {a.x * k, a.y * k}; }
double dot(V a, V b) { return a.x * b.x + a.y * b.y; }
double len(V a) { return std::sqrt(dot(a, a)); }

Sdf ellipse(V c, V r, double turnDeg) {
    // The point is rotated by -turnDeg into the ellipse's own axes, which turns the ellipse by
    // +turnDeg.
    double cs = std::cos(turnDeg * kPi / 180), sn = std::sin(turnDeg * kPi / 180);
    return [=](V p) {
        V d = p - c;
        V q{d.x * cs + d.y * sn, -d.x * sn + d.y * cs};
        double k0 = len({q.x / r.x, q.y / r.y});
        double k1 = len({q.x / (r.x * r.x), q.y / (r.y * r.y)});
        // The result estimates the distance rather than giving it exactly, but its sign is right:
        // k0 < 1 means inside. At the exact centre k1 is 0, so the value falls back to minus the
        // smaller radius.
        return k1 == 0 ? -std::min(r.x, r.y) : k0 * (k0 - 1) / k1;
    };
}
Sdf circle(V c, double r) { return ellipse(c, {r, r}); }

Sdf polygon(std::vector<V> v, double round) {
    return [=](V p) {
        // Squared distance begins at the first vertex. The sign flips at each edge the point's
        // horizontal ray crosses, so an odd count leaves it negative (inside).
        double d = dot(p - v[0], p - v[0]), s = 1;
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            V e = v[j] - v[i], w = p - v[i];
            V b = w - e * std::clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
            d = std::min(d, dot(b, b));
            bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d) - round;
    };
}

Sdf stroke(std::vector<V> pts, std::function<double(double)> radius) {
    // These are cumulative arc lengths, so t is the fraction of total length. For points (0,0),
    // (3,4), (3,10) they are 0, 5 and 11.
    std::vector<double> at{0};
    for (size_t i = 1; i < pts.size(); ++i) at.push_back(at.back() + len(pts[i] - pts[i - 1]));
    return [=](V p) {
        double best = 1e9;
        for (size_t i = 1; i < pts.size(); ++i) {
            V e = pts[i] - pts[i - 1], w = p - pts[i - 1];
            // h is the nearest point on the segment, clamped to its ends.
            double h = std::clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
            double t = (at[i - 1] + h * (at[i] - at[i - 1])) / at.back();
            // Each segment gives the distance to the centre line minus the local radius, and the
            // smallest wins.
            best = std::min(best, len(w - e * h) - radius(t));
        }
        return best;
    };
}
Sdf line(V a, V b, double r) { return stroke({a, b}, [r](double) { return r; }); }

// The curve is sampled at n + 1 points that include both ends, so joined curves share a point at
// the seam.
std::vector<V> bezier(V a, V b, V c, V d, int n) {
    std::vector<V> out;
    for (int i = 0; i <= n; ++i) {
        double t = double(i) / n, u = 1 - t;
        out.push_back(a * (u * u * u) + b * (3 * u * u * t) + c * (3 * u * t * t) + d * (t * t * t));
    }
    return out;
}

Sdf unite(Sdf a, Sdf b, double k) {
    return [=](V p) {
        double x = a(p), y = b(p);
        if (k <= 0) return std::min(x, y);
        // A smooth minimum: within k of each other the result dips below min by up to k/4, so
        // equal distances with k = 14 lose 3.5.
        double h = std::max(k - std::abs(x - y), 0.0) / k;
        return std::min(x, y) - h * h * k * 0.25;
    };
}
Sdf intersect(Sdf a, Sdf b) { return [=](V p) { return std::max(a(p), b(p)); }; }
Sdf grow(Sdf a, double d) { return [=](V p) { return a(p) - d; }; }

Paint solid(Rgba c) { return [c](V) { return c; }; }

Paint cel(Sdf shape, V shift, Rgba light, Rgba shadow) {
    // Sampling at p + shift moves the shape by -shift. With shift (6,7) the light tone fills where
    // the moved copy still covers, and the uncovered rim takes the shadow.
    return [=](V p) { return shape(p + shift) < 0 ? light : shadow; };
}

}  // namespace draw
