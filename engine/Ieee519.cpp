#include "engine/Ieee519.h"

#include "engine/Engine.h"

namespace quorvane::engine {

std::string_view Ieee519EditionKey(Ieee519Edition edition) {
    return edition == Ieee519Edition::Y2014 ? "ieee519-2014" : "ieee519-2022";
}

std::string_view Ieee519EditionName(Ieee519Edition edition) {
    return edition == Ieee519Edition::Y2014 ? "IEEE 519-2014" : "IEEE 519-2022";
}

double Ieee519VoltageThdLimitPct(double) {
    return 0.0;
}
double Ieee519VoltageIndividualLimitPct(double) {
    return 0.0;
}
double Ieee519TddLimitPct(double, double) {
    return 0.0;
}
double Ieee519CurrentLimitPct(Ieee519Edition, double, double, int) {
    return 0.0;
}

double Ieee519Criterion::ratio() const {
    return limit > 0.0 ? value / limit : 0.0;
}

Ieee519PointResult AssessIeee519Point(Ieee519Edition, const Ieee519Inputs&) {
    return {};
}

Ieee519Inputs Ieee519InputsAt(const Engine&, Pcc) {
    return {};
}

Ieee519Assessment AssessIeee519(const Engine&, Ieee519Edition, bool) {
    return {};
}

}  // namespace quorvane::engine
