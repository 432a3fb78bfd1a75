// The one rule that turns a figure into the text every display and the report show
// (FormatNumber): fixed decimals, digit grouping and the user's separators. It lives with
// the project model so that the model's own displays (the systems overview) use it too.
#pragma once

#include <QLocale>
#include <QString>

namespace quorvane::project {

// The digit-grouping and decimal separators a figure is written with.
struct NumberSeparators {
    QString group = QStringLiteral(",");
    QString decimal = QStringLiteral(".");
    bool operator==(const NumberSeparators&) const = default;
};

// The separators to use for a locale's pair: the pair itself, or "," and "." when the
// two are the same (a figure must never be ambiguous).
NumberSeparators ChooseSeparators(const QString& group, const QString& decimal);
NumberSeparators SeparatorsOf(const QLocale& locale);
// The separators of the user's own settings (the system locale), as the desktop shows them.
NumberSeparators UserSeparators();

// Most significant digits a figure shows; digits past these are shown as zeros.
inline constexpr int kSignificantDigits = 10;
// Decimals are taken within 0 … kMaxDecimals.
inline constexpr int kMaxDecimals = 15;

// Fixed-point text with exactly `decimals` decimals, rounded half away from zero, the
// group separator every three integer digits. The value is taken as the shortest decimal
// that reads back as the same double (so 0.15 is a tie, as the user reads it). At most
// kSignificantDigits digits are significant: a figure is rounded (once) at its tenth
// significant digit or at its last decimal, whichever is coarser, and any integer digits
// beyond the tenth read as zeros. A value that rounds to zero has no sign. A value that
// is not finite gives an empty text.
QString FormatNumber(double value, int decimals, const NumberSeparators& separators);
QString FormatNumber(double value, int decimals, const QLocale& locale);

// The same rule rounded at `maximumDecimals`, then trailing zero decimals dropped while
// more than `minimumDecimals` remain (the chart labels' "#,##0.##" formats).
QString FormatNumberTrimmed(double value, int minimumDecimals, int maximumDecimals,
                            const NumberSeparators& separators);

}  // namespace quorvane::project
