// Hand-built reports for the painter's tests: a summary with every named object, the
// total-system chart page, and the data and chart pages of any number of systems, with
// realistic texts that a test can change one field at a time.
#pragma once

#include <QDate>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cmath>

#include "report/ReportDocument.h"
#include "results/ChartData.h"

namespace quorvane::report::fixture {

inline void Set(ReportPage& page, const QString& name, const QString& text, bool visible = true) {
    page.fields.insert(name, ReportField{text, visible});
}

// A spectrum chart as the results display fills it: a six-pulse drive's orders.
inline results::ChartData Chart(const QString& title, bool voltage, bool valueLabels = true) {
    results::ChartData chart;
    chart.name = voltage ? QStringLiteral("PCC2_MAIN_VTHD_CHART_M1")
                         : QStringLiteral("PCC2_MAIN_ITHD_CHART_M1");
    chart.title = title;
    chart.voltage = voltage;
    chart.leftAxisTitle = QStringLiteral("%");
    chart.minimumIncrement = voltage ? 0.01 : 0.0;
    chart.axisLabelFormat = voltage ? QString() : QStringLiteral("#,##0.##");
    chart.valueFormat = QStringLiteral("#,##0.#");
    chart.valueLabelsVisible = valueLabels;
    chart.bars = results::kHarmonicOrders;
    for (int order = 1; order <= results::kHarmonicOrders; ++order) {
        const bool characteristic = order % 6 == 1 || order % 6 == 5;
        const double current = order == 1 ? 100.0 : characteristic ? 90.0 / order : 0.0;
        chart.values[static_cast<std::size_t>(order - 1)] =
            voltage ? current * order / 40.0 : current;
    }
    chart.automaticMaximum = false;
    chart.maximum = voltage ? 4.0 : 20.0;
    return chart;
}

// The summary page with every named object filled, a pre-existing system and both
// transformers specified.
inline ReportPage SummaryPage() {
    ReportPage page;
    page.role = PageRole::Summary;
    Set(page, QStringLiteral("FRAME1"), {});
    Set(page, QStringLiteral("TO_Field"), {});
    Set(page, QStringLiteral("SHAPE2"), {});
    Set(page, QStringLiteral("CUSTOMER_INFO_FIELD"),
        QStringLiteral("Dana Whitfield\r\nPlant Engineer\r\nNorthgate Water Authority\r\n"
                       "1200 Reservoir Road\r\nSpringfield, IL 62704"));
    Set(page, QStringLiteral("PREPBY_INFO_FIELD"), QStringLiteral("R. Okafor, P.E."));
    Set(page, QStringLiteral("COMPANY_INFO_FIELD"),
        QStringLiteral("Tessaly Drives Engineering\r\n450 Foundry Street\r\nDayton, OH 45402"));
    Set(page, QStringLiteral("COMPANY_LOGO_FIELD"), {});
    Set(page, QStringLiteral("PROJECT_NAME_FIELD"), QStringLiteral("North Pump Station Upgrade"));
    Set(page, QStringLiteral("PROJECT_NO_FIELD"), QStringLiteral("North Pump Station Upgrade"));
    Set(page, QStringLiteral("SUMMARY_PAGE_UTILITY_LABEL"), QStringLiteral("Springfield Power"));
    Set(page, QStringLiteral("SUMMARY_TOTAL_POWER"), QStringLiteral("1,250 HP"));
    Set(page, QStringLiteral("XFMR_FREQ_DATA_M1"), QStringLiteral("60\r60"));
    Set(page, QStringLiteral("XFMR_RATING_DATA_M1"), QStringLiteral("2,500\r1,500"));
    Set(page, QStringLiteral("XFMR_IMPEDANCE_DATA_M1"), QStringLiteral("5.75\r5.50"));
    Set(page, QStringLiteral("XFMR_SECVOLT_DATA_M1"), QStringLiteral("4,160\r480"));
    Set(page, QStringLiteral("XFMR_ISC_DATA_M1"), QStringLiteral("6,033\r32,800"));
    Set(page, QStringLiteral("XFMR_RATED_AMPS_DATA_M1"), QStringLiteral("347\r1,804"));
    Set(page, QStringLiteral("XFMR_FUND_AMPS_DATA_M1"), QStringLiteral("142.7\r1,236.4"));
    Set(page, QStringLiteral("XMFR_HARM_AMPS_DATA_M1"), QStringLiteral("39.1\r338.9"));
    Set(page, QStringLiteral("XFMR_TOTAL_AMPS_DATA_M1"), QStringLiteral("148.0\r1,282.0"));
    Set(page, QStringLiteral("LOCATION_PCC_01"), QStringLiteral("PCC1\rPCC2"));
    Set(page, QStringLiteral("LOCATION_PCC_02"), QStringLiteral("PCC1\rPCC2"));
    Set(page, QStringLiteral("ITHD_DATA_PCT_M1"), QStringLiteral("11.3\r18.8"));
    Set(page, QStringLiteral("VTHD_DATA_PCT_M1"), QStringLiteral("1.2\r4.6"));
    Set(page, QStringLiteral("ISCILOAD_DATA_M1"), QStringLiteral("42.3\r26.5"));
    Set(page, QStringLiteral("TRANSFORMER_LOAD_LABEL"), QStringLiteral("Transformer load %"));
    Set(page, QStringLiteral("TRANSFORMER_LOAD"), QStringLiteral("41.2\r88.7"));
    Set(page, QStringLiteral("DISTORTIONLIMITS"), QStringLiteral("8.0% TDD"));
    Set(page, QStringLiteral("COMPLIANCE_SPECIAL_M1"), QStringLiteral("Yes\rNo"));
    Set(page, QStringLiteral("COMPLIANCE_GENERAL_M1"), QStringLiteral("Yes\rNo"));
    Set(page, QStringLiteral("COMPLIANCE_DEDICATED_M1"), QStringLiteral("Yes\rYes"));
    Set(page, QStringLiteral("COMPLIANCE_IEC_M1"), QStringLiteral("Yes\rNo"));
    for (const char* name :
         {"PRE1", "PRE2", "PRE3", "PRE4", "PRE5", "PRESENT_TDD_SUMMARY", "Line2"})
        Set(page, QString::fromLatin1(name), {});
    Set(page, QStringLiteral("IRMS_SUMMARY"), QStringLiteral("I (RMS): 10A"));
    Set(page, QStringLiteral("ITHD_SUMMARY"), QStringLiteral("I (THD): 5.0%"));
    Set(page, QStringLiteral("VTHD_SUMMARY"), QStringLiteral("V (THD): 2.0%"));
    return page;
}

inline ReportPage TotalChartsPage() {
    ReportPage page;
    page.role = PageRole::TotalSystemCharts;
    page.pictures = {Chart(QStringLiteral("Harmonic Current Graph at PCC2 (Total System)"), false),
                     Chart(QStringLiteral("Harmonic Voltage Graph at PCC2 (Total System)"), true)};
    return page;
}

inline QString SystemTitle(int number) {
    return QStringLiteral("Load System: %1").arg(number, 3, 10, QLatin1Char('0'));
}

inline ReportPage SystemDataPage(int number) {
    ReportPage page;
    page.role = PageRole::SystemData;
    page.systemNumber = number;
    const QString title = SystemTitle(number);
    for (const char* name : {"Application_Name", "System_ID01"})
        Set(page, QString::fromLatin1(name), title);
    Set(page, QStringLiteral("System_ID02"), QStringLiteral("6 Pulse with DC Choke"));
    Set(page, QStringLiteral("Field_Catalog01"), QStringLiteral("QV-6P-0250"));
    Set(page, QStringLiteral("Field_MotorData_Label_01"), QStringLiteral("Total Motor Power:"));
    Set(page, QStringLiteral("Field_MotorData01"), QStringLiteral("250.0HP"));
    Set(page, QStringLiteral("Field_MotorData_Label_02"), QStringLiteral("Motor Efficiency:"));
    Set(page, QStringLiteral("Field_MotorData02"), QStringLiteral("0.95"));
    Set(page, QStringLiteral("Field_MotorData_Label_03"), QStringLiteral("Drive Power Factor:"));
    Set(page, QStringLiteral("Field_MotorData03"), QStringLiteral("0.96"));
    Set(page, QStringLiteral("XFMR_RATED_AMPS_DATA"), QStringLiteral("347\r1,804"));
    Set(page, QStringLiteral("XFMR_FUND_AMPS_DATA"), QStringLiteral("28.4\r246.0"));
    Set(page, QStringLiteral("XMFR_HARM_AMPS_DATA"), QStringLiteral("9.9\r85.6"));
    Set(page, QStringLiteral("XFMR_TOTAL_AMPS_DATA"), QStringLiteral("30.1\r260.5"));
    Set(page, QStringLiteral("LOCATION_PCC_03"), QStringLiteral("PCC1\rPCC2"));
    Set(page, QStringLiteral("LOCATION_PCC_04"), QStringLiteral("PCC1\rPCC2"));
    Set(page, QStringLiteral("ITHD_DATA_PCT"), QStringLiteral("2.9\r4.7"));
    Set(page, QStringLiteral("VTHD_DATA_PCT"), QStringLiteral("0.4\r1.3"));
    Set(page, QStringLiteral("ISCILOAD_DATA"), QStringLiteral("212.4\r133.3"));
    Set(page, QStringLiteral("COMPLIANCE_SPECIAL"), QStringLiteral("Yes\rYes"));
    Set(page, QStringLiteral("COMPLIANCE_GENERAL"), QStringLiteral("Yes\rYes"));
    Set(page, QStringLiteral("COMPLIANCE_DEDICATED"), QStringLiteral("Yes\rYes"));
    Set(page, QStringLiteral("COMPLIANCE_IEC"), QStringLiteral("Yes\rNo"));
    return page;
}

// A system's chart page: `second` the page of its third and fourth charts.
inline ReportPage SystemChartsPage(int number, bool second) {
    ReportPage page;
    page.role = PageRole::SystemCharts;
    page.systemNumber = number;
    Set(page, second ? QStringLiteral("Application_Name3") : QStringLiteral("Application_Name2"),
        SystemTitle(number));
    Set(page, QStringLiteral("System_ID01"), SystemTitle(number));
    const QString at = second ? QStringLiteral("PCC2") : QStringLiteral("PCC1");
    page.pictures = {Chart(QStringLiteral("Harmonic Current Graph at %1 (Irms)").arg(at), false),
                     Chart(QStringLiteral("Harmonic Voltage Graph at %1 (Vrms)").arg(at), true)};
    return page;
}

// A drawn logo of `size` pixels: a dark block with a lighter band.
inline QImage Logo(QSize size = {400, 160}) {
    QImage logo(size, QImage::Format_RGB32);
    logo.fill(QColor(0x1f, 0x4e, 0x79));
    QPainter painter(&logo);
    painter.fillRect(QRect(0, size.height() * 2 / 3, size.width(), size.height() / 6),
                     QColor(0xf2, 0xa9, 0x00));
    return logo;
}

// A full report: the summary, the total-system charts, and for each of `systems` systems
// its data page and two chart pages.
inline ReportDocument Document(int systems, bool summary = true) {
    ReportDocument document;
    document.date = QDate(2024, 3, 14);
    document.projectName = QStringLiteral("North Pump Station Upgrade");
    document.logo = Logo();
    if (summary)
        document.pages.append(SummaryPage());
    document.pages.append(TotalChartsPage());
    for (int n = 1; n <= systems; ++n) {
        document.pages.append(SystemDataPage(n));
        document.pages.append(SystemChartsPage(n, false));
        document.pages.append(SystemChartsPage(n, true));
    }
    return document;
}

}  // namespace quorvane::report::fixture
