// Shapes as signed distance functions, and the paints that fill them.
#pragma once

#include <functional>
#include <numbers>
#include <vector>

namespace draw {

constexpr double kPi = std::numbers::pi;

struct V {
    double x, y;
};
V operator+(V a, V b);
V operator-(V a, V b);
V operator*(V a, double k);
double dot(V a, V b);
double len(V a);

// Shapes are signed distance functions: negative inside. That makes outlines
// (grow by a width) and cel shading (shift the shape) one-liners.
using Sdf = std::function<double(V)>;

Sdf ellipse(V c, V r, double turnDeg = 0);
Sdf circle(V c, double r);

// Exact polygon distance; `round` grows it so corners come out soft.
Sdf polygon(std::vector<V> v, double round = 0);

// A stroke along a polyline; radius(t) gives its width, t running 0..1 along its length.
Sdf stroke(std::vector<V> pts, std::function<double(double)> radius);
Sdf line(V a, V b, double r);

std::vector<V> bezier(V a, V b, V c, V d, int n = 24);

Sdf unite(Sdf a, Sdf b, double k = 0);
Sdf intersect(Sdf a, Sdf b);
Sdf grow(Sdf a, double d);

struct Rgba {
    double r, g, b, a = 1;  // colour 0..255, alpha 0..1
};
using Paint = std::function<Rgba(V)>;
Paint solid(Rgba c);

// Two-tone shading lit from the upper left: the shadow is the crescent the
// shape leaves uncovered when shifted towards the light.
Paint cel(Sdf shape, V shift, Rgba light, Rgba shadow);

}  // namespace draw
