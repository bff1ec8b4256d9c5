/*
 * Turns an SVG document held in memory into a list of shapes made of cubic curves, in millimetres,
 * with fill and stroke colours that carry opacity in the high byte. libxml2 parses the text, svgpp
 * walks the tree and reports elements, attributes and path segments to Context, which keeps one
 * State per open element on a stack. A shape is written out when its element closes, since its
 * attributes and geometry are complete by then. Gradient paints wait in a list until the whole
 * tree has been read, because a gradient may be defined after the shape that uses it.
 */
#include "formats/svg_import.h"

#include <cmath>
#include <map>
#include <memory>

#include <boost/array.hpp>
#include <boost/mpl/fold.hpp>
#include <boost/mpl/insert.hpp>
#include <boost/mpl/joint_view.hpp>
#include <boost/mpl/set.hpp>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <svgpp/policy/xml/libxml2.hpp>
#include <svgpp/svgpp.hpp>

namespace {

namespace tag = svgpp::tag;

// Colours as the design keeps them: red in the low byte.
struct RedLow {
    // No bits are preset, so the high byte stays 0 and the opacity can be put there later. The
    // colour #FF8000 becomes 0x0080FF.
    static const int preset_bits = 0;
    static const int r_offset = 0;
    static const int g_offset = 8;
    static const int b_offset = 16;
};
typedef svgpp::factory::color::integer<unsigned, RedLow> ColourFactory;

// An SVG pixel is taken as 1/90 inch, so 90 pixels give 25.4 mm. The length factory in Context
// uses the same 90 for absolute units; change both together or lengths in inches come out wrong.
constexpr double kMillimetresPerPixel = 25.4 / 90.0;

// x' = a x + c y + e, y' = b x + d y + f
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    // The order matters: a translation by 10 followed by Then with a scale of 2 takes x = 3 to 16,
    // not to 26, because the scale acts first.
    Matrix Then(const Matrix& m) const  // this, then m applied before it (m in this's space)
    {
        Matrix r;
        r.a = a * m.a + c * m.b;
        r.b = b * m.a + d * m.b;
        r.c = a * m.c + c * m.d;
        r.d = b * m.c + d * m.d;
        r.e = a * m.e + c * m.f + e;
        r.f = b * m.e + d * m.f + f;
        return r;
    }
    SVG_POINT Apply(double x, double y) const { return SVG_POINT{a * x + c * y + e, b * x + d * y + f}; }
};

// The colour counts only for kind 1 and the gradient name only for kind 3. Kind 2 stores neither,
// and its colour is looked up when the shape is written.
struct Paint {
    int kind = 0;  // 0 none, 1 colour, 2 current colour, 3 gradient reference
    unsigned colour = 0;
    std::string gradient;
};

// Everything that applies to one open element. A child begins as a copy of its parent, which is
// how properties are inherited; Push resets the ones that must not be.
struct State {
    // With no attributes at all a shape is filled black and has no stroke, the SVG defaults.
    Paint fill{1, 0, {}};
    Paint stroke;
    unsigned colour = 0;  // the "color" property, for currentColor
    double fillOpacity = 1, strokeOpacity = 1;
    double opacity = 1;       // this element's own
    double groupOpacity = 1;  // the product of the ancestors'
    bool hidden = false;      // display:none here or above, or inside defs
    // Leads from the element's own coordinates to the root's pixels; millimetres come in only when
    // a shape is written.
    Matrix m;
    // Gradients and their stops.
    int gradientKind = 0;
    std::string id;
    unsigned stopColour = 0;
    double stopOpacity = 1;
};

// A gradient is reduced to its kind and one flat colour. The kinds 2 (linear) and 3 (radial) go
// unchanged into the shape's nFillKind.
struct GRADIENT {
    int kind = 2;
    bool hasStop = false;
    unsigned colour = 0;  // the first stop's, opacity in the high byte
};

class Context {
public:
    typedef svgpp::factory::length::unitless<> length_factory_type;
    explicit Context(std::vector<SVG_SHAPE>& out) : m_out(out)
    {
        // A base state below the root element, so that Push has something to copy and Top is valid
        // from the start.
        m_stack.emplace_back();
        m_length.set_absolute_units_coefficient(90, tag::length_units::in());
    }

    // ---- Elements ------------------------------------------------------------------------------
    void on_enter_element(tag::element::any) { Push(); }
    // Children copy the hidden flag, so shapes in here are not written. Gradients in here are
    // still recorded, because their bookkeeping does not look at the flag.
    void on_enter_element(tag::element::defs)
    {
        Push();
        Top().hidden = true;
    }
    void on_enter_element(tag::element::linearGradient)
    {
        Push();
        Top().hidden = true;
        Top().gradientKind = 2;
    }
    void on_enter_element(tag::element::radialGradient)
    {
        Push();
        Top().hidden = true;
        Top().gradientKind = 3;
    }
    void on_enter_element(tag::element::stop)
    {
        Push();
        // -1 marks a stop, so that closing it is told apart from closing a gradient (2 or 3) or
        // another element (0).
        Top().gradientKind = -1;
    }
    // Finishes an element in a fixed order: note a gradient or stop, write the shape, clear the
    // geometry, and pop the state last because s refers to it.
    void on_exit_element()
    {
        State& s = Top();
        if (s.gradientKind == 2 || s.gradientKind == 3) {
            GRADIENT& g = m_gradients[s.id];
            g.kind = s.gradientKind;
            // Stops close before their gradient does, so the first stop's colour is waiting here.
            // Without one, hasStop keeps its value and a new entry is later painted black.
            if (m_stopSeen) {
                g.hasStop = true;
                g.colour = m_firstStop;
            }
            // Cleared for the next gradient, which would otherwise take over this one's colour.
            m_stopSeen = false;
        } else if (s.gradientKind == -1 && !m_stopSeen && m_stack.size() >= 2) {
            m_stopSeen = true;
            // Only the first stop gets here; later ones find m_stopSeen set. A stop opacity of 0.5
            // is stored as 128, that is 0x80 in the high byte.
            m_firstStop = (s.stopColour & 0xFFFFFF) | Alpha(s.stopOpacity) << 24;
        }
        if (!m_paths.empty() && !s.hidden) EmitShape(s);
        m_paths.clear();
        m_current.points.clear();
        m_stack.pop_back();
    }

    // ---- Transforms and viewport ---------------------------------------------------------------
    void transform_matrix(const boost::array<double, 6>& v)
    {
        Matrix t;
        t.a = v[0], t.b = v[1], t.c = v[2], t.d = v[3], t.e = v[4], t.f = v[5];
        // The matrix began as a copy of the parent's, so multiplying on the right puts this
        // transform nearest to the element's own points and the ancestors' outside it.
        Top().m = Top().m.Then(t);
    }
    void transform_translate(double x, double y)
    {
        Matrix t;
        t.e = x, t.f = y;
        Top().m = Top().m.Then(t);
    }
    void transform_translate(double x) { transform_translate(x, 0); }
    void transform_scale(double x, double y)
    {
        Matrix t;
        t.a = x, t.d = y;
        Top().m = Top().m.Then(t);
    }
    void transform_scale(double s) { transform_scale(s, s); }
    void set_viewport(double, double, double w, double h) { m_length.set_viewport_size(w, h); }
    // With a viewBox, percentage lengths refer to its size and no longer to the viewport's.
    void set_viewbox_size(double w, double h) { m_length.set_viewport_size(w, h); }
    void get_reference_viewport_size(double& w, double& h)
    {
        // A root without a size fills a page of 100 % of nothing: take a usual screen.
        w = 800;
        h = 600;
    }
    // Has the effect of display:none: the element and the children that copy its state write no
    // shape.
    void disable_rendering() { Top().hidden = true; }
    length_factory_type const& length_factory() const { return m_length; }

    // ---- Paths (absolute lines and cubics; quadratics come as cubics, arcs are ours)
    void path_move_to(double x, double y, tag::coordinate::absolute)
    {
        // Starting a new subpath stores the previous one as open. A move with no segment after it
        // has a single point and is dropped.
        EndSubpath();
        m_current.points.push_back(SVG_POINT{x, y});
        // Kept apart from the point list because it must outlive it: after a close the list is
        // empty, and the next segment starts from here.
        m_start = SVG_POINT{x, y};
    }
    void path_line_to(double x, double y, tag::coordinate::absolute)
    {
        const SVG_POINT p = Last();
        // A line becomes a cubic with control points at its thirds, so a path holds just one kind
        // of segment. From (0, 0) to (9, 3) they are (3, 1) and (6, 2).
        Cubic(p.x + (x - p.x) / 3, p.y + (y - p.y) / 3, p.x + 2 * (x - p.x) / 3, p.y + 2 * (y - p.y) / 3, x, y);
    }
    void path_cubic_bezier_to(double x1, double y1, double x2, double y2, double x, double y,
                              tag::coordinate::absolute)
    {
        Cubic(x1, y1, x2, y2, x, y);
    }
    // An elliptical arc as at most four cubics, by the endpoint parameterisation of the SVG
    // rules. Zero or unusable radii draw a straight line; an arc onto its own start draws nothing.
    void path_elliptical_arc_to(double rx, double ry, double rotation, bool large, bool sweep, double x2, double y2,
                                tag::coordinate::absolute)
    {
        const SVG_POINT a = Last();
        const double x1 = a.x, y1 = a.y;
        if (x1 == x2 && y1 == y2) return;
        rx = std::fabs(rx);
        ry = std::fabs(ry);
        const double pi = 3.14159265358979323846;
        // Written as !(rx > 0) and not as rx <= 0, so that a NaN radius takes the straight line
        // too.
        if (!(rx > 0) || !(ry > 0) || !std::isfinite(rx) || !std::isfinite(ry) || !std::isfinite(rotation)) {
            path_line_to(x2, y2, tag::coordinate::absolute());
            return;
        }
        const double phi = std::fmod(rotation, 360.0) * pi / 180.0, cp = std::cos(phi), sp = std::sin(phi);
        const double dx = (x1 - x2) / 2, dy = (y1 - y2) / 2;
        // Half the chord, turned into the ellipse's own axes, where the following formulas need no
        // rotation.
        const double x1p = cp * dx + sp * dy, y1p = -sp * dx + cp * dy;
        const double lambda = x1p * x1p / (rx * rx) + y1p * y1p / (ry * ry);
        // Above 1 the radii are too small to reach both ends, so they grow just enough. With radii
        // of 1 and ends 4 apart lambda is 4, both radii become 2, and the centre falls midway.
        if (lambda > 1) {
            rx *= std::sqrt(lambda);
            ry *= std::sqrt(lambda);
        }
        const double num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
        const double den = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
        // Two ellipses pass through both ends, and the sign picks the one that suits the flags.
        // After the radii have grown the quotient should be 0 but rounding can make it slightly
        // negative, hence the max before the root.
        const double coef = (large != sweep ? 1.0 : -1.0) * std::sqrt(std::max(0.0, den > 0 ? num / den : 0.0));
        const double cxp = coef * rx * y1p / ry, cyp = -coef * ry * x1p / rx;
        const double cx = cp * cxp - sp * cyp + (x1 + x2) / 2, cy = sp * cxp + cp * cyp + (y1 + y2) / 2;
        const double t1 = std::atan2((y1p - cyp) / ry, (x1p - cxp) / rx);
        double dt = std::atan2((-y1p - cyp) / ry, (-x1p - cxp) / rx) - t1;
        // The difference of two atan2 results can have the wrong direction. From 135 to -135
        // degrees it is -270; a positive sweep adds a full turn and gets 90.
        if (sweep && dt < 0) dt += 2 * pi;
        else if (!sweep && dt > 0) dt -= 2 * pi;
        // Huge but finite radii can overflow in the products above, which ends here as a straight
        // line instead of unusable points.
        if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(dt)) {
            path_line_to(x2, y2, tag::coordinate::absolute());
            return;
        }
        // One piece for each quarter turn begun, as one cubic follows a longer arc poorly. The
        // 1e-9 keeps an exact quarter or half turn, rounded slightly up, from getting an extra
        // piece.
        const int n = std::max(1, std::min(4, (int)std::ceil(std::fabs(dt) / (pi / 2) - 1e-9)));
        // The handle length that fits a cubic to an arc of this step, about 0.5523 for a quarter
        // turn. It is negative for a negative step, so arcs in both directions share the code
        // below.
        const double step = dt / n, k = 4.0 / 3.0 * std::tan(step / 4);
        auto at = [&](double t) {
            return SVG_POINT{cx + rx * cp * std::cos(t) - ry * sp * std::sin(t),
                             cy + rx * sp * std::cos(t) + ry * cp * std::sin(t)};
        };
        // The derivative of at, so the handles lie along the tangents and neighbouring pieces join
        // smoothly.
        auto slope = [&](double t) {
            return SVG_POINT{-rx * cp * std::sin(t) - ry * sp * std::cos(t), -rx * sp * std::sin(t) + ry * cp * std::cos(t)};
        };
        for (int i = 0; i < n; ++i) {
            const double ta = t1 + i * step, tb = ta + step;
            const SVG_POINT pa = at(ta), da = slope(ta), db = slope(tb);
            // The last piece ends on the given end point itself, not on the computed one, so
            // rounding leaves no gap before the next segment.
            const SVG_POINT pb = i + 1 == n ? SVG_POINT{x2, y2} : at(tb);
            const SVG_POINT qb = at(tb);
            Cubic(pa.x + k * da.x, pa.y + k * da.y, qb.x - k * db.x, qb.y - k * db.y, pb.x, pb.y);
        }
    }
    void path_close_subpath()
    {
        // Fewer than four points means there is no segment to close.
        if (m_current.points.size() < 4) {
            m_current.points.clear();
            return;
        }
        const SVG_POINT last = m_current.points.back(), first = m_current.points.front();
        // The closing line is added only when the end is not already on the start, which avoids a
        // segment of zero length.
        if (last.x != first.x || last.y != first.y) path_line_to(first.x, first.y, tag::coordinate::absolute());
        m_current.closed = 1;
        EndSubpath();
    }
    void path_exit() { EndSubpath(); }

    // ---- Values --------------------------------------------------------------------------------
    void set(tag::attribute::fill, tag::value::none) { Top().fill = Paint(); }
    // Only the kind is stored, so a color attribute read after the fill still counts, and a child
    // that inherits this paint uses its own colour.
    void set(tag::attribute::fill, tag::value::currentColor) { Top().fill = Paint{2, 0, {}}; }
    void set(tag::attribute::fill, unsigned colour) { Top().fill = Paint{1, colour, {}}; }
    template <class R>
    void set(tag::attribute::fill, tag::iri_fragment, R const& id)
    {
        Top().fill = Paint{3, 0, std::string(boost::begin(id), boost::end(id))};
    }
    // The form with a fallback, as in "url(#a) red". The fallback is ignored and the reference
    // alone decides.
    template <class R, class F>
    void set(tag::attribute::fill, tag::iri_fragment, R const& id, F const&)
    {
        set(tag::attribute::fill(), tag::iri_fragment(), id);
    }
    void set(tag::attribute::stroke, tag::value::none) { Top().stroke = Paint(); }
    void set(tag::attribute::stroke, tag::value::currentColor) { Top().stroke = Paint{2, 0, {}}; }
    void set(tag::attribute::stroke, unsigned colour) { Top().stroke = Paint{1, colour, {}}; }
    template <class R>
    void set(tag::attribute::stroke, tag::iri_fragment, R const& id)
    {
        Top().stroke = Paint{3, 0, std::string(boost::begin(id), boost::end(id))};
    }
    template <class R, class F>
    void set(tag::attribute::stroke, tag::iri_fragment, R const& id, F const&)
    {
        set(tag::attribute::stroke(), tag::iri_fragment(), id);
    }
    void set(tag::attribute::color, unsigned colour) { Top().colour = colour; }
    void set(tag::attribute::fill_opacity, double v) { Top().fillOpacity = Clamp(v); }
    void set(tag::attribute::stroke_opacity, double v) { Top().strokeOpacity = Clamp(v); }
    void set(tag::attribute::opacity, double v) { Top().opacity = Clamp(v); }
    void set(tag::attribute::display, tag::value::none) { Top().hidden = true; }
    void set(tag::attribute::stop_color, unsigned colour) { Top().stopColour = colour; }
    void set(tag::attribute::stop_color, tag::value::currentColor) { Top().stopColour = Top().colour; }
    void set(tag::attribute::stop_opacity, double v) { Top().stopOpacity = Clamp(v); }
    template <class R>
    void set(tag::attribute::id, R const& id)
    {
        Top().id.assign(boost::begin(id), boost::end(id));
    }
    // Anything else (inherit, other display kinds, ICC colours ...) changes nothing.
    template <class... A>
    void set(A const&...)
    {
    }

    // Gradient references resolve once the whole document is read.
    void ResolveGradients()
    {
        // Entries hold an index into the output list, so nothing may be removed or reordered there
        // before this has run.
        for (auto& r : m_pending) {
            SVG_SHAPE& shape = m_out[r.first];
            const auto g = m_gradients.find(r.second.name);
            if (g == m_gradients.end()) {
                // An unknown reference paints nothing.
                if (r.second.fill) {
                    shape.nFillKind = 0;
                    shape.clrFill = 0;
                } else {
                    shape.clrStroke = 0;
                }
                continue;
            }
            // The first stop's colour (black without stops), times the element's opacity.
            const unsigned colour = g->second.hasStop ? g->second.colour : 0xFF000000u;
            // Both opacities multiply: a stop stored as 128 in an element of opacity 0.5 gives
            // 0.251, written back as 64.
            const double alpha = (colour >> 24) / 255.0 * r.second.opacity;
            const unsigned c = (colour & 0xFFFFFF) | Alpha(alpha) << 24;
            if (r.second.fill) {
                shape.nFillKind = g->second.kind;
                shape.clrFill = c;
            } else {
                // A stroke has no kind of its own to set, so a gradient stroke ends up as one flat
                // colour.
                shape.clrStroke = c;
            }
        }
    }

private:
    // A gradient paint still to be looked up. The opacity is already the full product for the
    // shape, since its State is gone by the time the name is resolved.
    struct PENDING {
        std::string name;
        bool fill;
        double opacity;
    };

    // Keeps values within 0 and 1 and takes NaN or infinity as opaque. Alpha depends on this to
    // stay within 0 to 255, so that shifting it by 24 loses no bits.
    static double Clamp(double v) { return std::isfinite(v) ? std::min(1.0, std::max(0.0, v)) : 1.0; }
    static unsigned Alpha(double o) { return (unsigned)std::lround(Clamp(o) * 255.0); }

    State& Top() { return m_stack.back(); }
    void Push()
    {
        State s = m_stack.back();
        // Opacity works on the element as a whole and is not inherited, so it is folded into a
        // product and reset. Groups of 0.5 inside 0.5 give their children 0.25. The fill and
        // stroke opacities are simply copied.
        s.groupOpacity = s.groupOpacity * s.opacity;
        s.opacity = 1;
        s.gradientKind = 0;
        s.id.clear();
        s.stopColour = 0;
        s.stopOpacity = 1;
        m_stack.push_back(s);
        // Geometry belongs to the innermost open element; points gathered by an outer one must not
        // end up in this one's shape.
        m_paths.clear();
        m_current = SVG_SUBPATH();
    }

    SVG_POINT Last() const { return m_current.points.empty() ? m_start : m_current.points.back(); }

    // Every segment passes through here and adds three points to a first one, so a subpath has 3n
    // + 1 points: 4 for one segment, 7 for two.
    void Cubic(double x1, double y1, double x2, double y2, double x, double y)
    {
        // After a close the next segment starts from the subpath's start.
        if (m_current.points.empty()) m_current.points.push_back(m_start);
        m_current.points.push_back(SVG_POINT{x1, y1});
        m_current.points.push_back(SVG_POINT{x2, y2});
        m_current.points.push_back(SVG_POINT{x, y});
    }

    void EndSubpath()
    {
        // One segment needs four points; anything shorter draws nothing and is left out.
        if (m_current.points.size() >= 4) m_paths.push_back(m_current);
        m_current = SVG_SUBPATH();
    }

    // Builds one shape from the collected subpaths and the closing element's state, moving the
    // geometry into it.
    void EmitShape(const State& s)
    {
        EndSubpath();
        if (m_paths.empty()) return;
        SVG_SHAPE shape;
        const double opacity = s.groupOpacity * s.opacity;
        auto colourOf = [&](const Paint& p) { return p.kind == 2 ? s.colour : p.colour; };
        if (s.fill.kind == 1 || s.fill.kind == 2) {
            shape.nFillKind = 1;
            // The colour fills the low three bytes and the opacity the high one: a fill opacity of
            // 0.5 in an element of 0.5 gives 0.25, stored as 64.
            shape.clrFill = (colourOf(s.fill) & 0xFFFFFF) | Alpha(s.fillOpacity * opacity) << 24;
        }
        if (s.stroke.kind == 1 || s.stroke.kind == 2)
            shape.clrStroke = (colourOf(s.stroke) & 0xFFFFFF) | Alpha(s.strokeOpacity * opacity) << 24;
        // The pixel scale stands on the outside, so it acts after all the element's transforms,
        // translations included.
        const Matrix toMm = Matrix{kMillimetresPerPixel, 0, 0, kMillimetresPerPixel, 0, 0}.Then(s.m);
        for (SVG_SUBPATH& p : m_paths)
            for (SVG_POINT& q : p.points) q = toMm.Apply(q.x, q.y);
        shape.paths = std::move(m_paths);
        // A vector that has been moved from need not be empty, and the next element relies on an
        // empty one.
        m_paths.clear();
        m_out.push_back(std::move(shape));
        // An index and not a pointer, because the output list may move its shapes as it grows.
        if (s.fill.kind == 3) m_pending.emplace_back(m_out.size() - 1, PENDING{s.fill.gradient, true, s.fillOpacity * opacity});
        if (s.stroke.kind == 3)
            m_pending.emplace_back(m_out.size() - 1, PENDING{s.stroke.gradient, false, s.strokeOpacity * opacity});
    }

    std::vector<SVG_SHAPE>& m_out;
    std::vector<State> m_stack;
    std::vector<SVG_SUBPATH> m_paths;
    SVG_SUBPATH m_current;
    SVG_POINT m_start{0, 0};
    svgpp::factory::length::unitless<> m_length;
    std::map<std::string, GRADIENT> m_gradients;
    std::vector<std::pair<size_t, PENDING>> m_pending;
    // Set from the close of a gradient's first stop until the gradient itself closes.
    bool m_stopSeen = false;
    unsigned m_firstStop = 0;
};

// A damaged value or an element we do not know is passed over, as drawing programs do.
struct Lenient : svgpp::policy::error::raise_exception<Context> {
    // These handlers hide those of the base, which throw. A kind of error not listed here still
    // throws and makes g_ReadSvgShapes fail as a whole.
    template <class... A>
    static bool unknown_element(A const&...)
    {
        // True tells svgpp to carry on with the traversal.
        return true;
    }
    template <class... A>
    static bool unknown_attribute(A const&...)
    {
        return true;
    }
    template <class... A>
    static bool unexpected_attribute(A const&...)
    {
        return true;
    }
    template <class... A>
    static bool required_attribute_not_found(A const&...)
    {
        return true;
    }
    template <class... A>
    static bool parse_failed(A const&...)
    {
        return true;
    }
    template <class... A>
    static bool unexpected_element(A const&...)
    {
        return true;
    }
    template <class... A>
    static bool negative_value(A const&...)
    {
        return true;
    }
};

// Only these elements are processed, so text, images and use references produce no shapes. One
// added here without its own on_enter_element falls to the overload for any element.
typedef boost::mpl::set<tag::element::svg, tag::element::g, tag::element::defs, tag::element::path,
                        tag::element::rect, tag::element::circle, tag::element::ellipse, tag::element::line,
                        tag::element::polyline, tag::element::polygon, tag::element::linearGradient,
                        tag::element::radialGradient, tag::element::stop>::type Elements;

// Merges the attributes that define geometry and viewports with the paint attributes into the
// single set svgpp expects. A new set overload in Context has no effect until its attribute is in
// this set.
typedef boost::mpl::fold<
    boost::mpl::protect<boost::mpl::joint_view<svgpp::traits::shapes_attributes_by_element,
                                               svgpp::traits::viewport_attributes>>,
    boost::mpl::set<tag::attribute::transform, tag::attribute::fill, tag::attribute::stroke, tag::attribute::color,
                    tag::attribute::fill_opacity, tag::attribute::stroke_opacity, tag::attribute::opacity,
                    tag::attribute::display, tag::attribute::stop_color, tag::attribute::stop_opacity,
                    tag::attribute::id>::type,
    boost::mpl::insert<boost::mpl::_1, boost::mpl::_2>>::type Attributes;

// Lines and cubics in absolute coordinates; arcs are converted by the context.
struct PathPolicy : svgpp::policy::path::minimal {
    // With false svgpp hands arcs over as they are, so Context must provide
    // path_elliptical_arc_to.
    static const bool arc_as_cubic_bezier = false;
};

// The as_transform policy turns viewport and viewBox placement into ordinary transform calls, so
// Context needs no separate scaling for them.
typedef svgpp::document_traversal<
    svgpp::processed_elements<Elements>, svgpp::processed_attributes<Attributes>,
    svgpp::viewport_policy<svgpp::policy::viewport::as_transform>,
    svgpp::path_policy<PathPolicy>, svgpp::color_factory<ColourFactory>,
    svgpp::length_policy<svgpp::policy::length::forward_to_method<Context>>, svgpp::error_policy<Lenient>>
    Traversal;

}  // namespace

int g_ReadSvgShapes(const char* data, size_t size, std::vector<SVG_SHAPE>& out)
{
    out.clear();
    // libxml2 takes the length as an int, so anything longer is refused before the cast below
    // could cut it.
    if (!data || size > (size_t)INT32_MAX) return 0;
    // No network, no DTD loading, no entity substitution: a file reads nothing but itself.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    // The deleter frees the tree on each way out, including an exception during the walk.
    std::unique_ptr<xmlDoc, void (*)(xmlDoc*)> doc(xmlReadMemory(data, (int)size, "drawing.svg", nullptr, options),
                                                   xmlFreeDoc);
    if (!doc) return 0;
    xmlNode* root = xmlDocGetRootElement(doc.get());
    // libxml2 keeps the namespace prefix apart from the name, so a root written as svg:svg is
    // accepted too.
    if (!root || !root->name || xmlStrcmp(root->name, BAD_CAST "svg") != 0) return 0;
    try {
        Context context(out);
        if (!Traversal::load_document(root, context)) {
            // Shapes are added while the tree is walked, so a failure halfway would otherwise
            // leave part of the drawing in the list.
            out.clear();
            return 0;
        }
        // Only now are all gradients known, including those defined after their use.
        context.ResolveGradients();
    } catch (...) {
        // Nothing thrown by svgpp, the context or an allocation leaves this function; the caller
        // sees 0 and an empty list.
        out.clear();
        return 0;
    }
    return 1;
}
