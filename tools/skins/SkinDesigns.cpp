/*
 * Paints each ball skin as a stack of flat and gradient shapes on a canvas whose coordinates run
 * from 0 to 1, with y pointing down. SkinDesigns::paint picks a design by id, and the design lays
 * a base shape, then its details, then a highlight. Later fills cover earlier ones, so the order
 * of the calls is part of each picture. Designs whose details overrun the disc cut them back with
 * roundOff before the final gloss.
 */
#include "skins/SkinDesigns.h"

#include <cmath>
#include <numbers>

#include "skins/SkinCanvas.h"
#include "skins/SkinShapes.h"

namespace beatfall {
namespace {

using Shapes = SkinShapes;
using Contour = SkinShapes::Contour;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr Vec2 kCentre{0.5F, 0.5F};
// Leaves a margin of 0.03 on each side, so the disc spans 0.03 to 0.97 of the box.
constexpr float kRadius = 0.47F;

// Takes the colour as 0xRRGGBB and the opacity apart from it: 0xFF6B6B gives 255, 107, 107.
Color hex(int rgb, float alpha = 1) { return Color::rgb255((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, alpha); }

SkinPaint solid(int rgb, float alpha = 1) { return SkinPaint::solid(hex(rgb, alpha)); }

// A lit sphere: light from the upper left, darker toward the lower right.
SkinPaint sphere(int light, int dark) { return SkinPaint::radial(hex(light), hex(dark), {0.36F, 0.3F}, 0.78F); }

// The opaque base of the round skins. It has to come first, since it would hide whatever was
// painted before it.
void disc(SkinCanvas& canvas, int light, int dark) {
    canvas.fill(Shapes::circle(kCentre, kRadius), sphere(light, dark));
}

// The shine every skin shares: a soft highlight at the upper left and a thin darker rim.
void gloss(SkinCanvas& canvas, float strength = 0.55F) {
    // The highlight fades to transparent white at 0.2, the ellipse's longer half-axis, so its far
    // ends melt into the skin without an edge.
    canvas.fill(
        Shapes::ellipse({0.37F, 0.27F}, 0.2F, 0.11F, -0.55F),
        SkinPaint::radial(Color::white().withAlpha(strength), Color::white().withAlpha(0), {0.37F, 0.27F}, 0.2F));
    // The rim takes the outline to be the kRadius circle. The asteroid, the pomegranate and the
    // sun have other outlines, so they lay their own highlight instead of calling gloss.
    canvas.fill(Shapes::ring(kCentre, kRadius, kRadius - 0.025F), solid(0x000000, 0.22F));
}

// Removes whatever was painted past the disc, so a design may let its shapes run over the edge and
// trim them here in one step.
void roundOff(SkinCanvas& canvas) { canvas.clip({Shapes::circle(kCentre, kRadius)}); }

void ball(SkinCanvas& canvas) {
    disc(canvas, 0xF2FDFF, 0x00A9D6);
    canvas.fill(Shapes::ring(kCentre, 0.34F, 0.3F), solid(0xFFFFFF, 0.35F));
    gloss(canvas, 0.8F);
}

void flower(SkinCanvas& canvas) {
    disc(canvas, 0x7BE495, 0x1E8E4E);
    // Eight petals 45 degrees apart, each turned by its own angle so that its long axis points
    // outward. A petal reaches 0.22 + 0.2 = 0.42 from the centre, which is also where the gradient
    // ends, so the deepest pink falls on the tips.
    for (int petal = 0; petal < 8; ++petal) {
        const float angle = kPi * static_cast<float>(petal) / 4;
        const Vec2 centre = Shapes::onCircle(kCentre, 0.22F, angle);
        canvas.fill(Shapes::ellipse(centre, 0.2F, 0.115F, angle),
                    SkinPaint::radial(hex(0xFFD1EA), hex(0xF0428F), kCentre, 0.42F));
    }
    // The half step puts the smaller petals at 22.5, 67.5 degrees and so on, between those of the
    // outer ring.
    for (int petal = 0; petal < 8; ++petal) {
        const float angle = kPi * (static_cast<float>(petal) + 0.5F) / 4;
        canvas.fill(Shapes::ellipse(Shapes::onCircle(kCentre, 0.16F, angle), 0.13F, 0.075F, angle),
                    SkinPaint::radial(hex(0xFFF0F7), hex(0xFF6FB5), kCentre, 0.3F));
    }
    // Painted after both rings, because it hides the petals' inner ends, which stop 0.02 and 0.03
    // from the centre.
    canvas.fill(Shapes::circle(kCentre, 0.11F), sphere(0xFFF59D, 0xF9A825));
    for (int dot = 0; dot < 7; ++dot) {
        canvas.fill(Shapes::circle(Shapes::onCircle(kCentre, 0.06F, 2 * kPi * static_cast<float>(dot) / 7), 0.014F),
                    solid(0xE65100, 0.8F));
    }
    roundOff(canvas);
    gloss(canvas, 0.35F);
}

void ice(SkinCanvas& canvas) {
    disc(canvas, 0xF3FDFF, 0x5EC4EE);
    // Facets of a cut crystal.
    const std::vector<Contour> facets{{{0.5F, 0.03F}, {0.9F, 0.3F}, {0.55F, 0.42F}},
                                      {{0.1F, 0.68F}, {0.45F, 0.58F}, {0.3F, 0.95F}},
                                      {{0.62F, 0.6F}, {0.97F, 0.62F}, {0.7F, 0.93F}},
                                      {{0.05F, 0.35F}, {0.3F, 0.12F}, {0.4F, 0.45F}}};
    // Alternating opacities make neighbouring facets catch the light differently: the first and
    // third are brighter than the second and fourth.
    for (std::size_t i = 0; i < facets.size(); ++i) canvas.fill(facets[i], solid(0xFFFFFF, i % 2 == 0 ? 0.35F : 0.2F));
    // A snowflake: six arms, each with two pairs of branches.
    for (int arm = 0; arm < 6; ++arm) {
        // The quarter turn back makes the first arm point straight up, with its tip at (0.5,
        // 0.17); the others follow every 60 degrees.
        const float angle = kPi * static_cast<float>(arm) / 3 - kPi / 2;
        const Vec2 tip = Shapes::onCircle(kCentre, 0.33F, angle);
        canvas.fill(Shapes::stroke({kCentre, tip}, 0.045F), solid(0xFFFFFF));
        for (float along : {0.16F, 0.25F}) {
            const Vec2 root = Shapes::onCircle(kCentre, along, angle);
            // The inner pair of branches, at 0.16, is the longer one, so the arm tapers toward its
            // tip. Each pair is a single stroke from one end through the root to the other,
            // opening outward by 0.9 radians on either side.
            const float branch = along < 0.2F ? 0.1F : 0.07F;
            canvas.fill(Shapes::stroke({Shapes::onCircle(root, branch, angle - 0.9F), root,
                                        Shapes::onCircle(root, branch, angle + 0.9F)},
                                       0.035F),
                        solid(0xFFFFFF));
        }
    }
    // Covers the spot where the six arms meet.
    canvas.fill(Shapes::regularPolygon(kCentre, 0.06F, 6, 0), solid(0xE1F5FE));
    // Needed for the facets: the corner at (0.3, 0.95), for one, lies 0.49 from the centre, beyond
    // the 0.47 of the disc.
    roundOff(canvas);
    gloss(canvas, 0.7F);
}

void moon(SkinCanvas& canvas) {
    // The background and the circle that bites into the moon share this one paint. Its gradient is
    // placed on the canvas and not on the shape, so the bite blends into the sky without a visible
    // edge; changing one paint alone would show the circle.
    const SkinPaint night = SkinPaint::radial(hex(0x3A3F9E), hex(0x0D0F33), {0.4F, 0.35F}, 0.75F);
    canvas.fill(Shapes::circle(kCentre, kRadius), night);
    // The moon and the bite have centres about 0.17 apart. That leaves a crescent at most 0.32 +
    // 0.17 - 0.27 = 0.22 thick, at the lower left, with its horns toward the upper right.
    canvas.fill(Shapes::circle({0.46F, 0.52F}, 0.32F), sphere(0xFFF8C4, 0xF5C400));
    // The night covers most of the moon, leaving a crescent.
    canvas.fill(Shapes::circle({0.6F, 0.42F}, 0.27F), night);
    // The first entry spells out the tuple type, and the bare braces after it take theirs from it.
    for (auto [x, y, r] : {std::tuple{0.72F, 0.2F, 0.05F}, {0.82F, 0.55F, 0.035F}, {0.62F, 0.78F, 0.03F}}) {
        canvas.fill(Shapes::star({x, y}, r, r * 0.4F, 4, 0), solid(0xFFFFFF));
    }
    gloss(canvas, 0.25F);
}

// A football as it is usually drawn: a pentagon in the middle, five hexagons round it, and five more pentagons
// toward the rim, one beyond each corner of the middle one, with the seams between them.
void football(SkinCanvas& canvas, int light, int dark, int patch) {
    disc(canvas, light, dark);
    // Angles grow clockwise from the right because y points down, so this turns the first corner
    // to the top.
    const float turn = -kPi / 2;
    constexpr float kMiddle = 0.13F;
    // The outer pentagons reach from 0.41 - 0.13 = 0.28 out to 0.54 from the centre, so they run
    // over the rim and roundOff trims them to the ball.
    constexpr float kOuterCentre = 0.41F;
    constexpr float kOuter = 0.13F;
    constexpr float kSeam = 0.022F;
    canvas.fill(Shapes::regularPolygon(kCentre, kMiddle, 5, turn), solid(patch));
    for (int corner = 0; corner < 5; ++corner) {
        const float angle = turn + 2 * kPi * static_cast<float>(corner) / 5;
        const Vec2 centre = Shapes::onCircle(kCentre, kOuterCentre, angle);
        // One corner of the outer pentagon points back at the middle one.
        const Contour outer = Shapes::regularPolygon(centre, kOuter, 5, angle + kPi);
        canvas.fill(outer, solid(patch));
        // Joins facing corners of the two pentagons, a seam from 0.13 to 0.28 from the centre. It
        // relies on corner 0 of the outer one being the corner that points inward.
        canvas.fill(Shapes::stroke({Shapes::onCircle(kCentre, kMiddle, angle), outer[0]}, kSeam), solid(patch));
        // The hexagons' outer seams, from the outer pentagons' side corners on to the rim.
        for (std::size_t side : {1U, 4U}) {
            // Corners 1 and 4 are the neighbours of corner 0 on either side.
            const Vec2 from = outer[side];
            const Vec2 away = from - kCentre;
            // Stretches the direction to a length of 0.6, past the rim, so that the clip ends the
            // seam flush with the ball. The length cannot be zero, as no corner of an outer
            // pentagon comes nearer to the centre than 0.28.
            canvas.fill(Shapes::stroke({from, kCentre + away * (0.6F / away.length())}, kSeam), solid(patch));
        }
    }
    roundOff(canvas);
    // Shade over the patches too, so the ball looks round.
    canvas.fill(Shapes::circle(kCentre, kRadius),
                SkinPaint::radial(Color::black().withAlpha(0), Color::black().withAlpha(0.35F), {0.38F, 0.32F}, 0.7F));
    gloss(canvas, 0.6F);
}

// Only the base and the blushing cheeks; the caller adds eyes and mouth and finishes with gloss,
// so the shine lies over the features.
void face(SkinCanvas& canvas, int light, int dark) {
    disc(canvas, light, dark);
    canvas.fill(Shapes::ellipse({0.25F, 0.6F}, 0.075F, 0.05F), solid(0xFF5A7A, 0.45F));
    canvas.fill(Shapes::ellipse({0.75F, 0.6F}, 0.075F, 0.05F), solid(0xFF5A7A, 0.45F));
}

void hungry(SkinCanvas& canvas) {
    face(canvas, 0xFFD180, 0xF57C00);
    // Eyes closed with delight, a wide smile and the tongue licking the lip.
    canvas.fill(Shapes::arc({0.34F, 0.42F}, 0.07F, kPi * 1.1F, kPi * 1.9F, 0.035F), solid(0x5D2E0C));
    canvas.fill(Shapes::arc({0.66F, 0.42F}, 0.07F, kPi * 1.1F, kPi * 1.9F, 0.035F), solid(0x5D2E0C));
    // From 0.18 to 0.82 of a half turn the arc passes through the bottom, which makes a smile; the
    // eyes run from 1.1 to 1.9 and pass over the top, which makes arches.
    canvas.fill(Shapes::arc({0.5F, 0.5F}, 0.22F, kPi * 0.18F, kPi * 0.82F, 0.04F), solid(0x5D2E0C));
    // Painted after the smile so that it covers part of the lip line.
    canvas.fill(Shapes::ellipse({0.6F, 0.73F}, 0.08F, 0.07F, 0.3F), sphere(0xFF8FAB, 0xE91E63));
    canvas.fill(Shapes::stroke({{0.6F, 0.68F}, {0.61F, 0.76F}}, 0.012F), solid(0xAD1457, 0.7F));
    gloss(canvas, 0.5F);
}

void laughing(SkinCanvas& canvas) {
    face(canvas, 0xFFF176, 0xF9A825);
    // Eyes squeezed shut, a mouth wide open with its teeth, tears of laughter.
    canvas.fill(Shapes::stroke({{0.24F, 0.3F}, {0.37F, 0.37F}, {0.24F, 0.44F}}, 0.04F), solid(0x4E342E));
    canvas.fill(Shapes::stroke({{0.76F, 0.3F}, {0.63F, 0.37F}, {0.76F, 0.44F}}, 0.04F), solid(0x4E342E));
    // The outline goes along the upper lip from left to right, then round the lower half from the
    // right corner through (0.5, 0.79) back to the left one. Starting the lip from the right would
    // make the outline cross itself.
    Contour mouth{{0.24F, 0.53F}, {0.76F, 0.53F}};
    for (int i = 0; i <= 24; ++i)
        mouth.push_back(Shapes::onCircle({0.5F, 0.53F}, 0.26F, kPi * static_cast<float>(i) / 24));
    canvas.fill(mouth, solid(0x6D1B1B));
    // The teeth narrow downward to stay inside the curved mouth, whose half-width at y 0.6 is
    // about 0.25 against their 0.23.
    canvas.fill(Contour{{0.25F, 0.53F}, {0.75F, 0.53F}, {0.73F, 0.6F}, {0.27F, 0.6F}}, solid(0xFFFFFF));
    canvas.fill(Shapes::ellipse({0.5F, 0.72F}, 0.1F, 0.05F), solid(0xFF6F91));
    for (float x : {0.13F, 0.87F}) {
        Contour tear = Shapes::circle({x, 0.5F}, 0.06F);
        tear.push_back({x, 0.36F});
        // A drop is a round body with a triangle laid over its upper part, coming to a point at y
        // 0.38.
        canvas.fill(Shapes::circle({x, 0.52F}, 0.06F), sphere(0xE1F5FE, 0x29B6F6));
        canvas.fill(Contour{{x - 0.055F, 0.5F}, {x, 0.38F}, {x + 0.055F, 0.5F}}, solid(0x81D4FA));
    }
    gloss(canvas, 0.5F);
}

void leadStar(SkinCanvas& canvas) {
    disc(canvas, 0x6B7785, 0x22272E);
    const Contour star = Shapes::star(kCentre, 0.4F, 0.17F, 5, -kPi / 2);
    // The ten triangles below cover this star, so its dark colour comes through only at their soft
    // edges, as thin lines between the facets.
    canvas.fill(star, solid(0x15181C));
    // Each point in two halves, one lit and one in shade, like a struck metal star.
    for (int point = 0; point < 5; ++point) {
        // The outline alternates tips and inner corners, with tips at the even places.
        const Vec2 tip = star[static_cast<std::size_t>(point * 2)];
        // Adding 9 modulo 10 steps back one corner without going negative: point 0 takes corner 9,
        // point 1 takes corner 1.
        const Vec2 before = star[static_cast<std::size_t>((point * 2 + 9) % 10)];
        const Vec2 after = star[static_cast<std::size_t>(point * 2 + 1)];
        canvas.fill(Contour{kCentre, before, tip}, SkinPaint::linear(hex(0xF5F7FA), hex(0xB0BEC5), tip, kCentre));
        canvas.fill(Contour{kCentre, tip, after}, SkinPaint::linear(hex(0x90A4AE), hex(0x546E7A), tip, kCentre));
    }
    gloss(canvas, 0.45F);
}

void notes(SkinCanvas& canvas) {
    disc(canvas, 0xC792FF, 0x5B12A8);
    // Two beamed eighth notes.
    canvas.fill(Shapes::ellipse({0.33F, 0.7F}, 0.095F, 0.07F, -0.45F), solid(0xFFFFFF));
    canvas.fill(Shapes::ellipse({0.64F, 0.63F}, 0.095F, 0.07F, -0.45F), solid(0xFFFFFF));
    // The right-hand note is the left one moved 0.31 to the right and 0.07 up, stem and head
    // alike, so both have to move together.
    canvas.fill(Contour{{0.395F, 0.68F}, {0.395F, 0.3F}, {0.435F, 0.3F}, {0.435F, 0.68F}}, solid(0xFFFFFF));
    canvas.fill(Contour{{0.705F, 0.61F}, {0.705F, 0.23F}, {0.745F, 0.23F}, {0.745F, 0.61F}}, solid(0xFFFFFF));
    // The beam spans the outer edges of the two stems and rises by the same 0.07. All the parts
    // are opaque white, so their overlaps do not show.
    canvas.fill(Contour{{0.395F, 0.3F}, {0.745F, 0.23F}, {0.745F, 0.33F}, {0.395F, 0.4F}}, solid(0xFFFFFF));
    gloss(canvas, 0.5F);
}

// "بنز": a polished silver badge with a long four-pointed sparkle over a shorter one turned between its points, a
// star of our own; no maker's emblem.
void sparkle(SkinCanvas& canvas) {
    disc(canvas, 0xFDFEFF, 0x8E99A4);
    canvas.fill(Shapes::ring(kCentre, 0.41F, 0.37F),
                SkinPaint::linear(hex(0xB0BEC5), hex(0x455A64), {0.2F, 0.2F}, {0.8F, 0.8F}));
    // The eighth-turn puts these points between those of the long star, which is painted
    // afterwards and lies on top.
    canvas.fill(Shapes::star(kCentre, 0.22F, 0.05F, 4, -kPi / 4), solid(0x90A4AE));
    const Contour star = Shapes::star(kCentre, 0.34F, 0.065F, 4, -kPi / 2);
    // Each point in two halves, one lit and one in shade, like cut glass.
    for (int point = 0; point < 4; ++point) {
        const Vec2 tip = star[static_cast<std::size_t>(point * 2)];
        // Adding 7 modulo 8 is one corner back with wrap-around: point 0 takes corner 7, point 1
        // takes corner 1.
        const Vec2 before = star[static_cast<std::size_t>((point * 2 + 7) % 8)];
        const Vec2 after = star[static_cast<std::size_t>(point * 2 + 1)];
        canvas.fill(Contour{kCentre, before, tip}, SkinPaint::linear(hex(0xFFFFFF), hex(0xCFD8DC), tip, kCentre));
        canvas.fill(Contour{kCentre, tip, after}, SkinPaint::linear(hex(0x78909C), hex(0x37474F), tip, kCentre));
    }
    // Hides the point where the eight facets meet.
    canvas.fill(Shapes::circle(kCentre, 0.035F), solid(0xFFFFFF));
    gloss(canvas, 0.6F);
}

// "BMW": a sports car's wheel: the tyre with its tread, a silver rim, five split spokes and the hub with its nuts.
void wheel(SkinCanvas& canvas) {
    // Painted from the outside in: tyre, rim, dark opening, spokes, hub. Each layer leaves a ring
    // of the one before it in view.
    disc(canvas, 0x4A4A4A, 0x0C0C0C);
    // One block at the top of the tyre, 0.4 to 0.46 from the centre, which the loop copies every
    // 15 degrees.
    const Contour tread{{0.488F, 0.04F}, {0.512F, 0.04F}, {0.512F, 0.1F}, {0.488F, 0.1F}};
    for (int block = 0; block < 24; ++block) {
        canvas.fill(Shapes::rotated(tread, kCentre, 2 * kPi * static_cast<float>(block) / 24), solid(0x000000, 0.5F));
    }
    canvas.fill(Shapes::circle(kCentre, 0.33F), sphere(0xF5F7FA, 0x78909C));
    // Leaves 0.33 - 0.285 = 0.045 of the silver circle showing as the rim.
    canvas.fill(Shapes::circle(kCentre, 0.285F), solid(0x1C2429));
    for (int spoke = 0; spoke < 5; ++spoke) {
        const float angle = -kPi / 2 + 2 * kPi * static_cast<float>(spoke) / 5;
        // The two legs of a spoke start about 0.04 apart and end about 0.06 apart, so the spoke
        // forks outward. Their tips at 0.29 overlap the rim, which begins at 0.285, and their
        // roots at 0.07 disappear under the hub.
        for (const float side : {-1.0F, 1.0F}) {
            const Vec2 root = Shapes::onCircle(kCentre, 0.07F, angle + side * 0.3F);
            const Vec2 tip = Shapes::onCircle(kCentre, 0.29F, angle + side * 0.1F);
            canvas.fill(Shapes::stroke({root, tip}, 0.04F), SkinPaint::linear(hex(0xFFFFFF), hex(0x90A4AE), root, tip));
        }
    }
    canvas.fill(Shapes::circle(kCentre, 0.09F), sphere(0xFFFFFF, 0x90A4AE));
    for (int nut = 0; nut < 5; ++nut) {
        // The half step sets the nuts between the spokes, and at 0.058 + 0.013 they stay within
        // the hub's 0.09.
        const float angle = -kPi / 2 + 2 * kPi * (static_cast<float>(nut) + 0.5F) / 5;
        canvas.fill(Shapes::circle(Shapes::onCircle(kCentre, 0.058F, angle), 0.013F), solid(0x455A64));
    }
    canvas.fill(Shapes::circle(kCentre, 0.025F), solid(0xB0BEC5));
    gloss(canvas, 0.45F);
}

void asteroid(SkinCanvas& canvas) {
    // The same outline serves for the fill, the clip and the highlight, so the three match
    // exactly.
    const Contour rock = Shapes::blob(kCentre, 0.4F, 0.12F, 7);
    canvas.fill(rock, sphere(0xBCAAA4, 0x3E2723));
    for (auto [x, y, r] : {std::tuple{0.38F, 0.38F, 0.09F},
                           {0.63F, 0.62F, 0.07F},
                           {0.6F, 0.32F, 0.045F},
                           {0.35F, 0.66F, 0.05F},
                           {0.74F, 0.45F, 0.03F}}) {
        // A pale circle shifted to the lower right by 15% of the radius, 0.0135 for the largest
        // crater. The crater painted over it leaves a thin lit lip on that side.
        canvas.fill(Shapes::circle({x + r * 0.15F, y + r * 0.15F}, r), solid(0xD7CCC8, 0.5F));
        // The dark colour goes in the place of the light one, so the hollows read as shaded. The
        // gradient is measured from a fixed point of the canvas, so craters nearer the upper left
        // come out darker.
        canvas.fill(Shapes::circle({x, y}, r), sphere(0x4E342E, 0x8D6E63));
    }
    canvas.clip({rock});
    canvas.fill(rock,
                SkinPaint::radial(Color::white().withAlpha(0.25F), Color::white().withAlpha(0), {0.35F, 0.3F}, 0.3F));
}

void pomegranate(SkinCanvas& canvas) {
    // Sits below the middle, spanning y 0.16 to 0.96, to leave room for the crown.
    const Vec2 body{0.5F, 0.56F};
    // The crown first, so the fruit overlaps its root.
    Contour crown{{0.37F, 0.2F}};
    for (int spike = 0; spike <= 4; ++spike) {
        // Five spikes 0.065 apart, tall at y 0.04 and short at 0.11 by turns, with a notch at 0.13
        // halfway to the next. The last spike has no notch after it, as the outline then drops to
        // the crown's base.
        const float x = 0.37F + 0.26F * static_cast<float>(spike) / 4;
        crown.push_back({x, 0.04F + (spike % 2 == 0 ? 0.0F : 0.07F)});
        if (spike < 4) crown.push_back({x + 0.065F / 2, 0.13F});
    }
    crown.push_back({0.63F, 0.2F});
    canvas.fill(crown, SkinPaint::linear(hex(0xC62828), hex(0x7F0000), {0.5F, 0.04F}, {0.5F, 0.2F}));
    // Hides the crown's straight base at y 0.2, since the fruit's edge at the base's ends is
    // already at about 0.18.
    canvas.fill(Shapes::circle(body, 0.4F), sphere(0xFF6B6B, 0x8B0010));
    canvas.fill(Shapes::ellipse({0.5F, 0.19F}, 0.09F, 0.035F), solid(0x6A0010, 0.6F));
    // Seeds glinting through the skin.
    for (auto [x, y] : {std::pair{0.42F, 0.6F}, {0.55F, 0.66F}, {0.64F, 0.54F}, {0.5F, 0.78F}, {0.36F, 0.74F}}) {
        canvas.fill(Shapes::ellipse({x, y}, 0.03F, 0.04F, 0.4F), solid(0xFFCDD2, 0.45F));
    }
    canvas.fill(Shapes::ellipse({0.36F, 0.4F}, 0.12F, 0.07F, -0.6F),
                SkinPaint::radial(Color::white().withAlpha(0.7F), Color::white().withAlpha(0), {0.36F, 0.4F}, 0.12F));
}

void goldenSun(SkinCanvas& canvas) {
    canvas.fill(Shapes::star(kCentre, 0.485F, 0.33F, 12, -kPi / 2),
                SkinPaint::radial(hex(0xFFE082), hex(0xFF8F00), kCentre, 0.49F));
    // Turned by 15 degrees, half the spacing of twelve rays, so these points fill the gaps of the
    // larger star behind.
    canvas.fill(Shapes::star(kCentre, 0.42F, 0.3F, 12, -kPi / 2 + kPi / 12), solid(0xFFCA28));
    // As wide as the front star's inner corners are far from the centre, 0.3, so the rays seem to
    // grow straight from the face.
    canvas.fill(Shapes::circle(kCentre, 0.3F), SkinPaint::radial(hex(0xFFFDE7), hex(0xFFB300), {0.42F, 0.38F}, 0.36F));
    canvas.fill(Shapes::ring(kCentre, 0.3F, 0.27F), solid(0xFF6F00, 0.5F));
    canvas.fill(Shapes::ellipse({0.42F, 0.38F}, 0.1F, 0.06F, -0.55F),
                SkinPaint::radial(Color::white().withAlpha(0.85F), Color::white().withAlpha(0), {0.42F, 0.38F}, 0.1F));
}

}  // namespace

// Returns false for an id without a design and leaves the canvas untouched. Otherwise it paints
// over what is there, and designs that clip also cut earlier content, so it expects a fresh
// canvas.
bool SkinDesigns::paint(std::int32_t id, SkinCanvas& canvas) {
    switch (id) {
        case 1: ball(canvas); return true;
        case 2: flower(canvas); return true;
        case 3: ice(canvas); return true;
        case 4: moon(canvas); return true;
        case 5: football(canvas, 0xFF6B6B, 0xB0001E, 0xFFFFFF); return true;
        case 6: football(canvas, 0x6FB4FF, 0x0A2F9C, 0xFFFFFF); return true;
        case 7: hungry(canvas); return true;
        case 8: laughing(canvas); return true;
        case 9: leadStar(canvas); return true;
        case 10: notes(canvas); return true;
        case 11: sparkle(canvas); return true;
        case 12: wheel(canvas); return true;
        case 13: asteroid(canvas); return true;
        case 14: pomegranate(canvas); return true;
        case 15: goldenSun(canvas); return true;
        default: return false;
    }
}

}  // namespace beatfall
