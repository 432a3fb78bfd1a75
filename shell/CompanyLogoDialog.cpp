#include "shell/CompanyLogoDialog.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStringList>
#include <QVBoxLayout>

#include "project/ProgramOptions.h"

namespace quorvane::shell {

namespace {

// The picture filter as the program words it: pairs of a label and its patterns,
// separated by "|", patterns separated by ";". ("All" lists *.ico in its label only.)
// Only the formats the image reader supports here are offered (see PictureFileFilters()).
constexpr char kPictureFilter[] =
    "All (*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.jpg;*.jpeg;*.bmp;*.emf;*.wmf|"
    "JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|"
    "Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf";

const QString kInvalidPicture = QStringLiteral("Invalid graphic format, company logo not loaded !");

void setHint(QWidget* widget, const QString& hint) {
    widget->setToolTip(hint);
    widget->setStatusTip(hint);
}

// The patterns of a ";"-separated list ("*.jpg;*.emf") whose format the image reader
// supports, blank-separated as Qt lists them.
QString readablePatterns(const QString& patterns, const QList<QByteArray>& supported) {
    QStringList kept;
    for (const QString& pattern : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString suffix = pattern.section(QLatin1Char('.'), -1).toLower();
        if (supported.contains(suffix.toLatin1()))
            kept.append(pattern);
    }
    return kept.join(QLatin1Char(' '));
}

bool isExistingFile(const QString& fileName) {
    const QFileInfo info(fileName);
    return !fileName.isEmpty() && info.exists() && info.isFile();
}

}  // namespace

QImage LoadPictureFitting(const QString& fileName, int maxWidth, int maxHeight) {
    QImageReader reader(fileName);
    // A file whose name promises a format it does not hold is still read when its
    // contents are a picture; anything else fails here instead of showing garbage.
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull()) {
        return {};
    }
    if (image.width() > maxWidth || image.height() > maxHeight) {
        image = image.scaled(maxWidth, maxHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return image;
}

CompanyLogoDialog::CompanyLogoDialog(project::ProgramOptions& options, project::UserInterface& ui,
                                     QWidget* parent)
    : QDialog(parent), m_options(options), m_ui(ui) {
    setObjectName(QStringLiteral("CompanyLogoDialog"));
    setWindowTitle(QStringLiteral("Company Logo"));
    setModal(true);

    auto* sizeNote = new QLabel(QStringLiteral("Maximum size 250 x 100 pixels"), this);
    sizeNote->setObjectName(QStringLiteral("lblMaximumSize"));

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("imgLogo"));
    m_picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_picture->setFixedSize(kPictureWidth, 0);

    auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    setHint(ok, QStringLiteral("Accept"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    setHint(cancel, QStringLiteral("Press here to cancel"));
    auto* select = new QPushButton(QStringLiteral("&Select File"), this);
    select->setObjectName(QStringLiteral("btnSelectFile"));
    setHint(select, QStringLiteral("Select graphics file"));
    select->setAutoDefault(false);
    cancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(select);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sizeNote);
    layout->addWidget(m_picture);
    layout->addLayout(buttons);
    // Fixed size: the dialog follows the picture area's height and nothing else.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok, &QPushButton::clicked, this, &CompanyLogoDialog::okClick);
    connect(cancel, &QPushButton::clicked, this, &CompanyLogoDialog::reject);
    connect(select, &QPushButton::clicked, this, &CompanyLogoDialog::selectFileClick);
}

QString CompanyLogoDialog::LogoFileName() const {
    return m_options.LogoFileName;
}

QList<project::FileFilter> CompanyLogoDialog::PictureFileFilters() {
    // A format the reader lacks (the Windows metafiles) would only end in "Invalid graphic
    // format": its entry goes, and its patterns leave "All".
    const QList<QByteArray> supported = QImageReader::supportedImageFormats();
    QList<project::FileFilter> filters;
    const QStringList parts = QString::fromLatin1(kPictureFilter).split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = readablePatterns(parts.at(i + 1), supported);
        if (patterns.isEmpty())
            continue;
        // "Name (patterns)": Qt lists patterns separated by blanks, in the label as well.
        const QString& label = parts.at(i);
        const qsizetype open = label.indexOf(QLatin1String(" ("));
        const QString listed = label.mid(open + 2).chopped(1);
        filters.append({label.left(open) + QStringLiteral(" (") +
                            readablePatterns(listed, supported) + QLatin1Char(')'),
                        patterns});
    }
    return filters;
}

void CompanyLogoDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) {
        return;  // back from being minimised: not a new showing
    }
    if (const QScreen* s = screen()) {
        move(s->availableGeometry().center() - rect().center());
    }
    m_pictureLoaded = false;
    m_previousFileName = m_options.LogoFileName;
    if (isExistingFile(m_options.LogoFileName)) {
        loadPicture();
    } else {
        setPictureHeight(0);
    }
    m_logoAccepted = false;
}

void CompanyLogoDialog::loadPicture() {
    const QImage image = LoadPictureFitting(m_options.LogoFileName, kPictureWidth, kPictureHeight);
    if (image.isNull()) {
        m_pictureLoaded = false;
        m_ui.showMessage(project::MessageKind::Warning, kInvalidPicture,
                         project::MessageButtons::Ok);
        return;
    }
    m_picture->setPixmap(QPixmap::fromImage(image));
    m_pictureLoaded = true;
    setPictureHeight(kPictureHeight);
}

void CompanyLogoDialog::setPictureHeight(int height) {
    m_picture->setFixedSize(kPictureWidth, height);
    if (height == 0) {
        m_picture->clear();
    }
}

void CompanyLogoDialog::selectFileClick() {
    const QString directory = m_options.LogoFileName.isEmpty()
                                  ? QString()
                                  : QFileInfo(m_options.LogoFileName).absolutePath();
    const QString chosen = m_ui.getOpenFileName(QString(), PictureFileFilters(), directory);
    if (chosen.isEmpty()) {
        return;
    }
    m_options.LogoFileName = chosen;
    loadPicture();
}

void CompanyLogoDialog::okClick() {
    m_logoAccepted = m_pictureLoaded;
    accept();
}

void CompanyLogoDialog::reject() {
    m_options.LogoFileName = m_previousFileName;
    QDialog::reject();
}

}  // namespace quorvane::shell
