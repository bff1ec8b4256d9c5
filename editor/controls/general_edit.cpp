#include "controls/general_edit.h"

#include <cfloat>

CGeneralEdit::CGeneralEdit(QWidget* parent) : QDoubleSpinBox(parent)
{
    setRange(-DBL_MAX, DBL_MAX);
    setKeyboardTracking(false);
}

void CGeneralEdit::SetLimits(double minimum, double maximum, bool useMin, bool useMax)
{
    setRange(useMin ? minimum : -DBL_MAX, useMax ? maximum : DBL_MAX);
}

void CGeneralEdit::SetPrecision(int decimals)
{
    // QDoubleSpinBox rounds its range to the decimals; keep the range as it was set.
    const double lo = minimum(), hi = maximum();
    setDecimals(decimals < 0 ? 0 : decimals);
    setRange(lo, hi);
}

void CGeneralEdit::SetValue(double value)
{
    setValue(value);  // QDoubleSpinBox clamps to its range
}
