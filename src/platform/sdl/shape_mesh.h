#pragma once

#include <SDL2/SDL_render.h>

#include <vector>

#include "platform/sdl/canvas_view.h"
#include "platform/ui/draw_list.h"

namespace zalvoria {

// The triangles of a frame's flat shapes and lines, in target pixels, ready for
// SDL_RenderGeometry. Every edge gets a soft rim one pixel wide, so curves look smooth on the
// software renderer too (it has no anti-aliasing of its own).
//
// - Rectangles, rounded rectangles and circles (ellipses when not square) fill their area;
//   an outline is a band of its width just inside the edge, so it never grows the shape.
// - A line is a band per segment with round joins and ends.
class ShapeMesh {
public:
    explicit ShapeMesh(CanvasView view = {}) : view_(view) {}
    void SetView(CanvasView view) { view_ = view; }
    // Cuts every point down to whole pixels, for SDL's software renderer. It cuts a triangle's
    // points so itself, but fills two triangles that make a flat, upright rectangle as that
    // rectangle, cutting its top and its height apart: a straight edge's band then lost a row
    // where its corner arcs kept it (a notch at each end of every side). From whole pixels the
    // two ways fill the same pixels, and the arcs stay as the triangles drew them.
    void SetWholePixels(bool whole) { wholePixels_ = whole; }

    void AddShape(const DrawCommand& shape);
    void AddLine(const DrawCommand& line);

    // The triangles come in runs, in drawing order: opaque insides need no blending, which
    // spares the software renderer half its work.
    struct Run {
        std::size_t first = 0, count = 0;  // in indices()
        bool blend = true;
    };

    bool empty() const { return indices_.empty(); }
    const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<Run>& runs() const { return runs_; }
    void Clear();

private:
    struct Place {
        Vec2 center;
        float rotation = 0.0f;
    };
    using Ring = std::vector<Vec2>;  // local points around the place's centre, in canvas units

    // The edge of a shape moved inwards by `inset` (outwards when negative), as `points` points.
    Ring Contour(Shape shape, Vec2 half, float radius, float inset, int points) const;
    int ContourPoints(Shape shape, Vec2 half, float radius) const;
    void Disc(Vec2 center, float radius, Color color);
    void Fan(const Place& at, const Ring& ring, Color color);
    void Strip(const Place& at, const Ring& a, Color colorA, const Ring& b, Color colorB);
    void Quad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color ab, Color cd);
    int Vertex(const Place& at, Vec2 local, Color color);
    // Puts the indices added since `from` into the runs.
    void EndRun(std::size_t from, bool blend);

    CanvasView view_;
    bool wholePixels_ = false;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Run> runs_;
};

}  // namespace zalvoria
