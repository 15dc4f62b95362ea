#include "assets/draw/cat.h"

#include <algorithm>
#include <cmath>

namespace draw {

namespace {

const Rgba kInk{50, 48, 66}, kShadow{103, 103, 126}, kLight{136, 136, 159};
const Rgba kPale{172, 172, 194}, kPaleShadow{150, 150, 174}, kInnerEar{156, 132, 172};

// A body part: dark outline first, then the shaded fill on top of it.
void part(Canvas& cv, const Sdf& s, const Paint& fill, const Style& st) {
    cv.fill(grow(s, st.outline), solid(kInk));
    cv.fill(s, fill);
}

Paint body(const Sdf& s) { return cel(s, {6, 7}, kLight, kShadow); }

}  // namespace

void drawCat(Canvas& cv, const Style& st) {
    const bool big = st.detailed;

    // Tail first: it sits behind the body, a bushy curl up the left side.
    auto tailPath = bezier({84, 172}, {40, 186}, {22, 174}, {22, 148});
    auto curl = bezier({22, 148}, {22, 124}, {6, 112}, {4, 132});
    tailPath.insert(tailPath.end(), curl.begin() + 1, curl.end());
    Sdf tail = stroke(tailPath, [](double t) { return 5 + 8 * std::sin(kPi * (0.1 + 0.8 * t)); });
    part(cv, tail, body(tail), st);
    Sdf tip = intersect(tail, circle(tailPath.back(), 16));
    cv.fill(tip, cel(tip, {3, 4}, kPale, kPaleShadow));

    Sdf torso = ellipse({110, 150}, {48, 38});
    part(cv, torso, body(torso), st);
    Sdf chest = intersect(torso, ellipse({106, 150}, {26, 30}));
    cv.fill(chest, cel(chest, {4, 5}, kPale, kPaleShadow));
    for (double fx : {88.0, 134.0}) {
        Sdf foot = ellipse({fx, 179}, {15, 9});
        part(cv, foot, cel(foot, {3, 4}, kPale, kPaleShadow), st);
    }

    // Head: round skull widened by cheek fluff, ears blended in.
    Sdf head = unite(ellipse({106, 80}, {66, 52}), ellipse({106, 100}, {74, 32}), 14);
    Sdf earL = polygon({{40, 74}, {50, 8}, {92, 32}}, 3);
    Sdf earR = polygon({{120, 32}, {162, 8}, {172, 74}}, 3);
    Sdf skull = unite(head, unite(earL, earR), 5);
    part(cv, skull, body(skull), st);
    cv.fill(polygon({{54, 56}, {57, 24}, {82, 39}}, 2), solid(kInnerEar));
    cv.fill(polygon({{130, 39}, {155, 24}, {158, 56}}, 2), solid(kInnerEar));

    // Paler band across the lower face.
    Sdf muzzle = intersect(head, ellipse({106, 114}, {50, 22}));
    cv.fill(muzzle, cel(muzzle, {3, 4}, kPale, kPaleShadow));

    if (big) {
        // Gloom: a violet wash over the brow with dark streaks falling from it.
        cv.fill(intersect(skull, polygon({{0, 0}, {194, 0}, {194, 70}, {0, 70}})), [](V p) {
            return Rgba{60, 50, 96, 0.42 * std::clamp((70 - p.y) / 44, 0.0, 1.0)};
        });
        const double xs[] = {80, 90, 100, 110, 120, 130};
        const double ends[] = {52, 60, 56, 62, 54, 58};
        for (int i = 0; i < 6; ++i)
            cv.fill(line({xs[i], 32}, {xs[i], ends[i]}, 1.3), [&, i](V p) {
                return Rgba{40, 36, 64, 0.9 * (1 - 0.8 * (p.y - 32) / (ends[i] - 32))};
            });
        // Worried brows: inner ends raised.
        cv.fill(line({68, 79}, {88, 72}, 1.5), solid(kInk));
        cv.fill(line({124, 72}, {144, 79}, 1.5), solid(kInk));
    }

    // Small dark dot eyes with a glint.
    for (double ex : {82.0, 130.0}) {
        cv.fill(circle({ex, 91}, big ? 5.5 : 11), solid({30, 28, 42}));
        if (big) cv.fill(circle({ex - 1.8, 89.2}, 1.7), solid({236, 238, 250}));
    }
    cv.fill(polygon({{100, 103}, {112, 103}, {106, 109}}, big ? 1.8 : 5), solid({146, 92, 178}));

    if (big) {
        // Small round open mouth, and whiskers.
        cv.fill(circle({106, 121}, 6.8), solid(kInk));
        cv.fill(circle({106, 121}, 4.8), solid({104, 48, 84}));
        cv.fill(circle({106, 123.2}, 2.4), solid({170, 96, 132}));
        for (int side : {-1, 1})
            for (double dy : {-3.0, 4.0}) {
                V a{106 + side * 30.0, 112 + dy * 0.5}, b{106 + side * 62.0, 110 + dy * 1.6};
                cv.fill(line(a, b, 0.8), solid({50, 48, 66, 0.7}));
            }
        // Sweat drop on the brow.
        Sdf drop = unite(circle({154, 62}, 6.2), polygon({{154, 46}, {148.5, 60}, {159.5, 60}}), 3);
        cv.fill(grow(drop, 1.4), solid({78, 112, 158}));
        cv.fill(drop, cel(drop, {-2, 2}, {188, 224, 250}, {150, 196, 236}));
        cv.fill(ellipse({151.8, 63}, {1.4, 2.4}, -15), solid({250, 252, 255}));
    }

    // One paw raised to the chest; at icon size it would only blur the belly.
    if (!big) return;
    Sdf arm = unite(line({140, 176}, {126, 150}, 11), ellipse({121, 144}, {15, 12}, -20), 6);
    part(cv, arm, body(arm), st);
    for (double tx : {114.0, 121.0, 128.0})
        cv.fill(line({tx, 134 + std::abs(tx - 121) * 0.2}, {tx + 0.6, 139}, 0.9), solid(kInk));
}

Bytes drawIcon(int n) {
    // The figure spans about x -12..184, y -2..193 of the design space.
    const double margin = n / 32.0, s = n * 30.0 / 32 / 200;
    Canvas icon{n, n, s, {margin + 12 * s, margin + 2 * s}, n > 64 ? 4 : 8};
    const bool detailed = n >= 128;
    drawCat(icon, {std::max(0.9 / s, detailed ? 2.6 : 0.0), detailed});
    return icon.rgba8();
}

}  // namespace draw
