// A numeric field with optional limits, a fixed number of decimals and a spin step. A value
// outside a limit that is on is clamped as soon as it is put into the field.
#pragma once

#include <QDoubleSpinBox>

class CGeneralEdit : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit CGeneralEdit(QWidget* parent = nullptr);

    void SetLimits(double minimum, double maximum, bool useMin = true, bool useMax = true);
    void SetPrecision(int decimals);
    void SetStep(double step) { setSingleStep(step); }
    // Puts the value into the field, clamped to the limits that are on.
    void SetValue(double value);
    double GetValue() const { return value(); }
};
