// The report as one HTML file, written from the laid-out pages: each page a section of
// the paper's size, everything the layout placed on it an absolutely positioned element
// at the layout's position and size in points (a text with its lines and alignment, a
// rule, a frame, a fill, a picture), so the page looks as printed in any browser that has
// the report's font, and close to it in one that substitutes another. No script, no
// background, not centred; printing breaks the pages as the report does. The pictures are
// PNG files in a folder beside the file named after it ("report.html" keeps them in
// "report_files"), referred to by relative, percent-encoded addresses.
//
// Nothing is replaced before everything is written: the pictures go into a hidden
// temporary folder and the page into a temporary file, both in the target folder. Then an
// earlier picture folder of the same name is moved aside, the new one takes its name, and
// the file is committed; a failure on the way puts the earlier folder back, and the
// earlier file was never touched. So the earlier page never refers to a folder half
// written, and a cancel or a failure leaves no file or folder behind.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "report/ExportSupport.h"
#include "report/ReportDocument.h"
#include "report/ReportExport.h"

namespace quorvane::report {

namespace {

constexpr double kEps = 0.5;  // points: a line this close to level is level

// A length in points, with at most two decimals.
QString Pt(double points) {
    QString text = QString::number(points, 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text + QLatin1String("pt");
}

QString Colour(const QColor& colour) {
    return colour.isValid() ? colour.name(QColor::HexRgb) : QStringLiteral("#000000");
}

QString Box(const QRectF& rect) {
    return QStringLiteral("left:%1;top:%2;width:%3;height:%4")
        .arg(Pt(rect.left()), Pt(rect.top()), Pt(rect.width()), Pt(rect.height()));
}

QString StyleClass(TextStyle style) {
    return QStringLiteral("s%1").arg(static_cast<int>(style));
}

// The style sheet: the page as a sheet of paper, the report's text styles as classes.
QString StyleSheet(const QSizeF& paper, const StyleMetrics& metrics) {
    const QString width = Pt(paper.width());
    const QString height = Pt(paper.height());
    QString css;
    css += QStringLiteral("@page{size:%1 %2;margin:0}\n").arg(width, height);
    css += QStringLiteral("html,body{margin:0;padding:0}\nbody{width:%1}\n").arg(width);
    css += QStringLiteral(".page{position:relative;width:%1;height:%2;overflow:hidden;"
                          "break-after:page;page-break-after:always;"
                          "-webkit-print-color-adjust:exact;print-color-adjust:exact}\n")
               .arg(width, height);
    css += QStringLiteral(".page:last-child{break-after:auto;page-break-after:auto}\n");
    css += QStringLiteral(".page>*{position:absolute;margin:0;padding:0;box-sizing:border-box}\n");
    css += QStringLiteral(".page>p{white-space:pre;font-family:\"%1\",Verdana,sans-serif}\n")
               .arg(StyleMetrics::family());
    css += QStringLiteral("@media screen{.page+.page{border-top:1px solid #c8c8c8}}\n");
    for (int i = 0; i <= static_cast<int>(TextStyle::Footer); ++i) {
        const auto style = static_cast<TextStyle>(i);
        const QFont font = ReportFont(style, 72.0);
        css += QStringLiteral(".%1{font-size:%2;line-height:%3;font-weight:%4;font-style:%5}\n")
                   .arg(StyleClass(style), Pt(StyleMetrics::pointSize(style)),
                        Pt(metrics(style).lineSpacing()),
                        font.bold() ? QStringLiteral("bold") : QStringLiteral("normal"),
                        font.italic() ? QStringLiteral("italic") : QStringLiteral("normal"));
    }
    return css;
}

QString DocumentTitle(const ReportDocument& document) {
    const QString name = document.projectName.trimmed();
    return name.isEmpty() ? QStringLiteral("Quorvane Report") : name;
}

// A rule as a box with one border: along its length, as thick as the rule, turned for a
// line neither level nor upright.
QString RuleElement(const ReportItem& item) {
    const QLineF& line = item.line;
    const QString pen = QStringLiteral("%1 solid %2").arg(Pt(item.width), Colour(item.colour));
    if (std::abs(line.dy()) < kEps) {
        const QRectF box(std::min(line.x1(), line.x2()), line.y1() - item.width / 2.0,
                         std::abs(line.dx()), item.width);
        return QStringLiteral("<div style=\"%1;border-top:%2\"></div>\n").arg(Box(box), pen);
    }
    if (std::abs(line.dx()) < kEps) {
        const QRectF box(line.x1() - item.width / 2.0, std::min(line.y1(), line.y2()), item.width,
                         std::abs(line.dy()));
        return QStringLiteral("<div style=\"%1;border-left:%2\"></div>\n").arg(Box(box), pen);
    }
    const QRectF box(line.x1(), line.y1() - item.width / 2.0, line.length(), item.width);
    return QStringLiteral(
               "<div style=\"%1;border-top:%2;transform-origin:0 50%;transform:rotate(%3deg)\">"
               "</div>\n")
        .arg(Box(box), pen, QString::number(-line.angle(), 'f', 3));
}

class HtmlPages {
  public:
    HtmlPages(const ExportLayout& layout, const ExportPictures& pictures, QString folderAddress)
        : m_layout(layout), m_pictures(pictures), m_folderAddress(std::move(folderAddress)) {}

    QString head(const ReportDocument& document) const {
        return QStringLiteral("<!DOCTYPE html>\n"
                              "<html xmlns=\"http://www.w3.org/1999/xhtml\" lang=\"en\">\n<head>\n"
                              "<meta charset=\"utf-8\"/>\n"
                              "<meta name=\"generator\" content=\"Quorvane\"/>\n"
                              "<title>%1</title>\n<style>\n%2</style>\n</head>\n<body>\n")
            .arg(HtmlEscape(DocumentTitle(document)), StyleSheet(m_layout.paper.size, m_metrics));
    }

    static QString tail() { return QStringLiteral("</body>\n</html>\n"); }

    // The file name of each picture the page shows for the first time is added to `fresh`.
    QString page(int index, QList<int>& fresh) {
        const ReportPageLayout& layout = m_layout.pages[index];
        const QList<int>& ids = m_layout.pictureIds[index];
        QString html = QStringLiteral("<section class=\"page\" id=\"page-%1\">\n").arg(index + 1);
        for (qsizetype i = 0; i < layout.items.size(); ++i) {
            const ReportItem& item = layout.items[i];
            switch (item.kind) {
            case ReportItem::Kind::Text:
                html += text(item);
                break;
            case ReportItem::Kind::Rule:
                html += RuleElement(item);
                break;
            case ReportItem::Kind::Frame:
                html += QStringLiteral("<div style=\"%1;border:%2 solid %3\"></div>\n")
                            .arg(Box(item.rect.adjusted(-item.width / 2.0, -item.width / 2.0,
                                                        item.width / 2.0, item.width / 2.0)),
                                 Pt(item.width), Colour(item.colour));
                break;
            case ReportItem::Kind::Fill:
                html += QStringLiteral("<div style=\"%1;background-color:%2\"></div>\n")
                            .arg(Box(item.rect), Colour(item.colour));
                break;
            case ReportItem::Kind::Logo:
            case ReportItem::Kind::Chart:
            case ReportItem::Kind::SupplyDiagram: {
                const int id = ids.value(i, -1);
                if (id < 0)
                    break;
                if (id >= m_shown.size() || !m_shown[id]) {
                    if (id >= m_shown.size())
                        m_shown.resize(id + 1, false);
                    m_shown[id] = true;
                    fresh.append(id);
                }
                html += QStringLiteral("<img src=\"%1/%2\" alt=\"%3\" style=\"%4\"/>\n")
                            .arg(m_folderAddress, FileName(id),
                                 HtmlEscape(m_pictures.description(id)), Box(item.rect));
                break;
            }
            }
        }
        html += QStringLiteral("</section>\n");
        return html;
    }

    static QString FileName(int id) {
        return QStringLiteral("picture-%1.png").arg(id + 1, 4, 10, QLatin1Char('0'));
    }

  private:
    QString text(const ReportItem& item) const {
        QString style = Box(item.rect);
        switch (AlignmentOf(item, m_metrics)) {
        case TextAlign::Left:
            break;
        case TextAlign::Centre:
            style += QLatin1String(";text-align:center");
            break;
        case TextAlign::Right:
            style += QLatin1String(";text-align:right");
            break;
        }
        style += QLatin1String(";color:") + Colour(item.colour);
        QString lines;
        for (qsizetype i = 0; i < item.lines.size(); ++i) {
            if (i > 0)
                lines += QLatin1String("<br/>");
            lines += HtmlEscape(item.lines[i]);
        }
        return QStringLiteral("<p class=\"%1\" style=\"%2\">%3</p>\n")
            .arg(StyleClass(item.style), style, lines);
    }

    const ExportLayout& m_layout;
    const ExportPictures& m_pictures;
    const QString m_folderAddress;
    const StyleMetrics m_metrics;
    QList<bool> m_shown;  // per picture: referred to on an earlier page
};

}  // namespace

ExportResult WriteReportHtml(const ReportDocument& document, const QString& path,
                             const QPageLayout& layout, const PaintProgress& progress,
                             QString* error) {
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = ExportFailure(path, reason);
        return ExportResult::Failed;
    };
    if (const QString problem = ReportWriteProblem(document, layout); !problem.isEmpty())
        return fail(problem);

    const QFileInfo target(path);
    const QDir folder = target.absoluteDir();
    const QString picturesName = target.completeBaseName() + QLatin1String("_files");
    const QString picturesPath = folder.filePath(picturesName);

    QTemporaryDir staging(
        folder.filePath(QLatin1Char('.') + picturesName + QLatin1String("-XXXXXX")));
    if (!staging.isValid())
        return fail(staging.errorString());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());

    ExportPictures pictures(document);
    const ExportLayout laidOut = LayOutForExport(document, layout, pictures);
    HtmlPages pages(laidOut, pictures, QString::fromLatin1(QUrl::toPercentEncoding(picturesName)));
    const auto write = [&](const QString& text) {
        const QByteArray data = text.toUtf8();
        return file.write(data) == data.size();
    };
    const auto abandon = [&](const QString& reason) {
        pictures.cancel();
        file.cancelWriting();
        return fail(reason);
    };

    if (!write(pages.head(document)))
        return abandon(file.errorString());
    bool anyPicture = false;
    const auto total = static_cast<int>(laidOut.pages.size());
    for (int i = 0; i < total; ++i) {
        QList<int> fresh;
        if (!write(pages.page(i, fresh)))
            return abandon(file.errorString());
        for (const int id : fresh) {
            QFile picture(staging.filePath(HtmlPages::FileName(id)));
            const QByteArray png = pictures.png(id);
            if (png.isEmpty())
                return abandon(QStringLiteral("a picture could not be drawn."));
            if (!picture.open(QIODevice::WriteOnly) || picture.write(png) != png.size() ||
                !picture.flush())
                return abandon(picture.errorString());
            anyPicture = true;
        }
        if (progress && !progress(i + 1, total)) {
            pictures.cancel();
            file.cancelWriting();
            return ExportResult::Cancelled;
        }
    }
    if (!write(HtmlPages::tail()))
        return abandon(file.errorString());

    // The earlier picture folder (or whatever holds its name) steps aside, the new one
    // takes its place, then the file is committed.
    QDir dir;
    QString aside;
    const QFileInfo earlier(picturesPath);
    if (earlier.exists() || earlier.isSymLink()) {
        aside = staging.path() + QLatin1String("-earlier");
        if (!dir.rename(picturesPath, aside))
            return abandon(QStringLiteral("the folder \"%1\" could not be replaced.")
                               .arg(QDir::toNativeSeparators(picturesPath)));
    }
    const auto restore = [&] {
        if (!aside.isEmpty())
            dir.rename(aside, picturesPath);
    };
    if (anyPicture) {
        if (!dir.rename(staging.path(), picturesPath)) {
            restore();
            return abandon(QStringLiteral("the folder \"%1\" could not be written.")
                               .arg(QDir::toNativeSeparators(picturesPath)));
        }
        staging.setAutoRemove(false);
    }
    if (!file.commit()) {
        const QString reason = file.errorString();
        if (anyPicture)
            QDir(picturesPath).removeRecursively();
        restore();
        return fail(reason);
    }
    if (!aside.isEmpty()) {
        const QFileInfo old(aside);
        if (old.isDir() && !old.isSymLink())
            QDir(aside).removeRecursively();
        else
            QFile::remove(aside);
    }
    return ExportResult::Written;
}

}  // namespace quorvane::report
