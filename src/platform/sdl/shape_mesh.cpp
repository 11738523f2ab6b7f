/*
 * Turns shapes and lines into triangles in target pixels. A shape becomes closed rings of points
 * at several insets from its edge: one ring is filled for the inside, and pairs of rings are
 * joined into bands that fade to clear. Lines are quads with the same fade, plus a disc at each
 * point that goes back through the shape path. Pieces end up drawn in the order they are added,
 * and the view must be set first, because points are converted at once.
 */
#include "platform/sdl/shape_mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/sdl_color.h"

namespace zalvoria {

namespace {

constexpr float kPi = 3.14159265358979f;

Vec2 Normalised(Vec2 v) {
    const float length = v.Length();
    return length > 0 ? v * (1.0f / length) : Vec2{};
}

}  // namespace

// The three lists go together: runs index into the indices, and those index into the vertices.
void ShapeMesh::Clear() {
    vertices_.clear();
    indices_.clear();
    runs_.clear();
}

// Grows the last run when the blending is the same and that run ends exactly where this piece
// begins. After a blended run over indices 0 to 11, six more blended ones make it 0 to 17; six
// opaque ones start a new run at 12.
void ShapeMesh::EndRun(std::size_t from, bool blend) {
    if (!runs_.empty() && runs_.back().blend == blend &&
        runs_.back().first + runs_.back().count == from) {
        runs_.back().count = indices_.size() - runs_.back().first;
        return;
    }
    runs_.push_back(Run{from, indices_.size() - from, blend});
}

int ShapeMesh::Vertex(const Place& at, Vec2 local, Color color) {
    Vec2 p = view_.ToPixels(at.center + Rotated(local, at.rotation));
    if (wholePixels_) {
        p = {std::trunc(p.x), std::trunc(p.y)};
    }
    vertices_.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, ToSdlColor(color), SDL_FPoint{0, 0}});
    return int(vertices_.size()) - 1;
}

// Picks about one point per four pixels of curve. A circle 50 pixels in radius has a perimeter of
// 314, and 314 / 16 rounds up to 20, giving 80 points; a corner radius of 10 pixels has an arc of
// 15.7 and gets 4. One count serves all rings of a shape, because Strip pairs them point by point.
int ShapeMesh::ContourPoints(Shape shape, Vec2 half, float radius) const {
    if (shape == Shape::circle) {
        const float perimeter = kPi * (half.x + half.y) * view_.scale;
        return std::clamp(int(std::ceil(perimeter / 16.0f)) * 4, 16, 256);
    }
    const float r = std::min({radius, half.x, half.y}) * view_.scale;
    const int perCorner = shape == Shape::rectangle || r <= 0.5f
                              ? 1
                              : std::clamp(int(std::ceil(r * kPi / 2 / 4.0f)), 2, 24);
    return perCorner * 4;
}

ShapeMesh::Ring ShapeMesh::Contour(Shape shape, Vec2 half, float radius, float inset,
                                   int points) const {
    Ring ring;
    ring.reserve(std::size_t(points));
    const Vec2 h{std::max(half.x - inset, 0.0f), std::max(half.y - inset, 0.0f)};
    if (shape == Shape::circle) {
        for (int i = 0; i < points; ++i) {
            const float a = 2 * kPi * float(i) / float(points);
            ring.push_back({h.x * std::cos(a), h.y * std::sin(a)});
        }
        return ring;
    }
    // Four corner arcs; a sharp corner is an arc of radius 0 (its points coincide).
    const float base = shape == Shape::rectangle ? 0.0f : std::min({radius, half.x, half.y});
    // The corner radius shrinks with the inset and grows with a negative one, which keeps the band
    // between two rings equally wide around the corner.
    const float r = std::clamp(base - inset, 0.0f, std::min(h.x, h.y));
    const int perCorner = points / 4;
    const Vec2 centres[4] = {
        {h.x - r, h.y - r}, {-(h.x - r), h.y - r}, {-(h.x - r), -(h.y - r)}, {h.x - r, -(h.y - r)}};
    for (int corner = 0; corner < 4; ++corner) {
        for (int i = 0; i < perCorner; ++i) {
            const float t = perCorner == 1 ? 0.5f : float(i) / float(perCorner - 1);
            const float a = (float(corner) + t) * kPi / 2;
            ring.push_back(centres[corner] + Vec2{r * std::cos(a), r * std::sin(a)});
        }
    }
    // A sharp corner's single point sits on the diagonal; push it out to the true corner.
    if (perCorner == 1) {
        for (int corner = 0; corner < 4; ++corner) {
            ring[std::size_t(corner)] = {corner == 0 || corner == 3 ? h.x : -h.x,
                                         corner < 2 ? h.y : -h.y};
        }
    }
    return ring;
}

// Needs a convex ring. Five points counted from the top, 0 to 4, are ordered 0, 1, 4, 2, 3, which
// gives the triangles 0-1-4, 1-4-2 and 4-2-3.
void ShapeMesh::Fan(const Place& at, const Ring& ring, Color color) {
    const std::size_t from = indices_.size();
    const int n = int(ring.size());
    if (n < 3) {
        return;
    }
    const int first = int(vertices_.size());
    int top = first;
    for (Vec2 p : ring) {
        const int v = Vertex(at, p, color);
        if (vertices_[std::size_t(v)].position.y < vertices_[std::size_t(top)].position.y) {
            top = v;
        }
    }
    // A strip from the top point down both sides at once: wide, flat triangles. The software
    // renderer visits every pixel of a triangle's bounding box, and the long thin triangles of
    // a fan around the centre would make it visit each pixel of a large shape many times.
    auto around = [&](int k) { return first + ((top - first + k) % n + n) % n; };
    std::vector<int> order;
    order.reserve(std::size_t(n));
    order.push_back(around(0));
    for (int step = 1; int(order.size()) < n; ++step) {
        order.push_back(around(step));
        if (int(order.size()) < n) {
            order.push_back(around(-step));
        }
    }
    for (std::size_t i = 0; i + 2 < order.size(); ++i) {
        indices_.insert(indices_.end(), {order[i], order[i + 1], order[i + 2]});
    }
    EndRun(from, color.a < 1.0f);
}

// Both rings must have the same number of points, since point i of one is joined to point i of the
// other; the last pair joins the first again to close the band.
void ShapeMesh::Strip(const Place& at, const Ring& a, Color colorA, const Ring& b, Color colorB) {
    const std::size_t from = indices_.size();
    const int first = int(vertices_.size());
    const int n = int(a.size());
    for (int i = 0; i < n; ++i) {
        Vertex(at, a[std::size_t(i)], colorA);
        Vertex(at, b[std::size_t(i)], colorB);
    }
    for (int i = 0; i < n; ++i) {
        const int a0 = first + 2 * i, b0 = a0 + 1;
        const int a1 = first + 2 * ((i + 1) % n), b1 = a1 + 1;
        indices_.insert(indices_.end(), {a0, a1, b1, a0, b1, b0});
    }
    EndRun(from, true);
}

void ShapeMesh::Quad(Vec2 a0, Vec2 a1, Vec2 b0, Vec2 b1, Color ca, Color cb) {
    const Place world{};
    const std::size_t from = indices_.size();
    const int i = Vertex(world, a0, ca);
    Vertex(world, a1, ca);
    Vertex(world, b0, cb);
    Vertex(world, b1, cb);
    indices_.insert(indices_.end(), {i, i + 1, i + 3, i, i + 3, i + 2});
    EndRun(from, true);
}

void ShapeMesh::AddShape(const DrawCommand& c) {
    const Vec2 half = c.size * 0.5f;
    if (half.x <= 0 || half.y <= 0 || view_.scale <= 0) {
        return;
    }
    const bool outlined = c.outlineWidth > 0 && c.outlineColor.a > 0;
    if (c.color.a <= 0 && !outlined) {
        return;
    }
    const Place at{c.center, c.rotation};
    const float rim = 0.5f / view_.scale;  // half a pixel, in canvas units
    const int n = ContourPoints(c.shape, half, c.cornerRadius);
    auto contour = [&](float inset) { return Contour(c.shape, half, c.cornerRadius, inset, n); };
    const float band = outlined ? std::min({c.outlineWidth, half.x, half.y}) : 0.0f;
    const Color edge = outlined ? c.outlineColor : c.color;

    // The fill runs under the outline's inner fade, so the two colours mix there without a gap. At
    // a scale of 2 the rim is 0.25: with an outline of 3 the fill starts 2.75 inside the edge, and
    // the band fades out between 2.75 and 3.25. An outline that reaches the middle leaves nothing
    // to fill.
    if (c.color.a > 0 && band < std::min(half.x, half.y)) {
        Fan(at, contour(outlined ? band - rim : rim), c.color);
    }
    if (outlined) {
        // The band: soft outer rim, solid middle, soft inner rim over the fill.
        Strip(at, contour(rim), edge, contour(band - rim), edge);
        Strip(at, contour(band - rim), edge, contour(band + rim), edge.WithAlpha(0));
    }
    // The outer fade straddles the true edge, from half a pixel outside to half a pixel inside.
    Strip(at, contour(-rim), edge.WithAlpha(0), contour(rim), edge);
}

void ShapeMesh::Disc(Vec2 center, float radius, Color color) {
    DrawCommand dot;
    dot.center = center;
    dot.size = {radius * 2, radius * 2};
    dot.shape = Shape::circle;
    dot.color = color;
    AddShape(dot);
}

void ShapeMesh::AddLine(const DrawCommand& c) {
    if (c.points.size() < 2 || c.lineWidth <= 0 || c.color.a <= 0 || view_.scale <= 0) {
        return;
    }
    const float rim = 0.5f / view_.scale;
    const float half = c.lineWidth / 2;
    // Zero for a line of a pixel or less, leaving just the two fading sides. A line half a pixel
    // wide has a half of 0.25 and a rim of 0.5 in pixels, so its alpha is halved.
    const float core = std::max(half - rim, 0.0f);
    // A line thinner than a pixel is drawn a pixel wide and as much fainter.
    const Color solid = c.color.WithAlpha(c.color.a * std::min(1.0f, half / rim));
    const Color clear = solid.WithAlpha(0);
    for (std::size_t i = 0; i + 1 < c.points.size(); ++i) {
        const Vec2 p0 = c.points[i], p1 = c.points[i + 1];
        const Vec2 d = Normalised(p1 - p0);
        // Points that coincide give no direction, so their segment is left out; the discs below
        // still mark them.
        if (d == Vec2{}) {
            continue;
        }
        const Vec2 n{-d.y, d.x};
        Quad(p0 - n * core, p1 - n * core, p0 + n * core, p1 + n * core, solid, solid);
        Quad(p0 + n * core, p1 + n * core, p0 + n * (half + rim), p1 + n * (half + rim), solid,
             clear);
        Quad(p0 - n * core, p1 - n * core, p0 - n * (half + rim), p1 - n * (half + rim), solid,
             clear);
    }
    for (Vec2 p : c.points) {
        Disc(p, half, solid);
    }
}

}  // namespace zalvoria
