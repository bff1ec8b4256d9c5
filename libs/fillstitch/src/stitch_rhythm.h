// The step between two needle penetrations along a row or line: a fixed length, or with random
// variation low + t x span, t drawn from a table of 100 fractions filled when the variation is
// switched on. No step is shorter than 1.0, so walks along a row always move on.
#pragma once

#include <cmath>

#include "fill_kernel.h"

namespace tessaro {

class StitchRhythm {
public:
    static constexpr double kMinStep = 1.0;

    explicit StitchRhythm(double fixed) : m_fixed(fixed) {}

    // Fills the table (100 draws of the kernel generator) and varies every further step.
    void SetRandom(double low, double span) {
        for (double& t : m_table) t = g_KernelRand() / 32767.0;
        m_low = low;
        m_span = span;
        m_random = true;
    }

    bool IsRandom() const { return m_random; }
    double Fixed() const { return Clamp(m_fixed); }

    double Next() {
        if (!m_random) return Fixed();
        return Clamp(m_low + m_table[g_KernelRand() % 100] * m_span);
    }

    // Moves p on by steps until it is above limit. Far behind (more than a million steps) it first
    // jumps by whole fixed steps, so absurd geometry costs no time.
    void AdvancePast(double& p, double limit) {
        if (!std::isfinite(p) || !std::isfinite(limit)) return;
        const double fixed = Fixed();
        if ((limit - p) / fixed > 1e6) p += std::floor((limit - p) / fixed) * fixed;
        while (p <= limit) p += Next();
    }

private:
    static double Clamp(double s) { return s >= kMinStep ? s : kMinStep; }

    double m_fixed;
    double m_table[100] = {};
    double m_low = 0.0;
    double m_span = 0.0;
    bool m_random = false;
};

// The foot of the perpendicular from r onto the line through p and q; r itself when p = q.
inline dPOINT g_FootOnLine(const dPOINT& r, const dPOINT& p, const dPOINT& q) {
    const double dx = q.x - p.x, dy = q.y - p.y, l2 = dx * dx + dy * dy;
    if (!(l2 > 0.0)) return r;
    const double t = ((r.x - p.x) * dx + (r.y - p.y) * dy) / l2;
    return dPOINT(p.x + t * dx, p.y + t * dy);
}

}  // namespace tessaro
