// The texts of the engine's figures in the data outputs (the estimate's JSON, the spectra's
// CSV table): exact, in the C locale, the same bytes wherever a figure is printed.
#pragma once

#include <QByteArray>

namespace quorvane::results {

// The shortest text that reads back as the same 32-bit float: at most 9 significant
// digits, '.' as the decimal point, an exponent only where it is shorter ("1e+10").
QByteArray ExactNumber(float value);
// A double with 9 significant digits, in the same form.
QByteArray ExactNumber(double value);

}  // namespace quorvane::results
