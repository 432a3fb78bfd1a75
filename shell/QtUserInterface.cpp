#include "shell/QtUserInterface.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QUrl>

namespace quorvane::shell {

using project::FileFilter;
using project::MessageAnswer;
using project::MessageButtons;
using project::MessageKind;

QMessageBox::Icon QtUserInterface::icon(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons QtUserInterface::standardButtons(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
        return QMessageBox::Ok;
    case MessageButtons::Yes:
        return QMessageBox::Yes;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::YesCancel:
        return QMessageBox::Yes | QMessageBox::Cancel;
    case MessageButtons::YesNoAbort:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Abort;
    }
    return QMessageBox::Ok;
}

MessageAnswer QtUserInterface::answer(QMessageBox::StandardButton button) {
    switch (button) {
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Abort:
        return MessageAnswer::Abort;
    default:
        return MessageAnswer::Cancel;
    }
}

std::unique_ptr<QMessageBox> QtUserInterface::buildMessageBox(MessageKind kind, const QString& text,
                                                              MessageButtons buttons,
                                                              QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(icon(kind), QString::fromLatin1(kTitle), text,
                                             standardButtons(buttons), parent);
    // Escape answers with the safest button the box has.
    if (buttons == MessageButtons::YesNoCancel || buttons == MessageButtons::YesCancel)
        box->setEscapeButton(QMessageBox::Cancel);
    else if (buttons == MessageButtons::YesNo)
        box->setEscapeButton(QMessageBox::No);
    else if (buttons == MessageButtons::YesNoAbort)
        box->setEscapeButton(QMessageBox::Abort);
    return box;
}

MessageAnswer QtUserInterface::showMessage(MessageKind kind, const QString& text,
                                           MessageButtons buttons) {
    const auto box = buildMessageBox(kind, text, buttons, m_parent.data());
    box->exec();
    QAbstractButton* clicked = box->clickedButton();
    if (clicked == nullptr)
        return MessageAnswer::Cancel;
    return answer(box->standardButton(clicked));
}

QString QtUserInterface::nameFilter(const FileFilter& filter) {
    QString patterns = filter.patterns;
    patterns.replace(QChar(u';'), QChar(u' '));
    patterns = patterns.simplified();
    const QString label = filter.label.trimmed();
    if (label.isEmpty())
        return patterns;
    // A label whose last parentheses already list the patterns is Qt's form as it is.
    if (label.endsWith(QChar(u')'))) {
        const qsizetype paren = label.lastIndexOf(QChar(u'('));
        const QString shown = label.mid(paren + 1, label.size() - paren - 2);
        if (paren >= 0 && shown.simplified() == patterns)
            return label;
    }
    return label + QStringLiteral(" (") + patterns + QChar(u')');
}

QString QtUserInterface::nameFilters(const QList<FileFilter>& filters) {
    QStringList parts;
    for (const FileFilter& filter : filters)
        parts.append(nameFilter(filter));
    return parts.join(QStringLiteral(";;"));
}

QString QtUserInterface::getOpenFileName(const QString& title, const QList<FileFilter>& filters,
                                         const QString& directory) {
    return QFileDialog::getOpenFileName(m_parent.data(), title, directory, nameFilters(filters));
}

QString QtUserInterface::getSaveFileName(const QString& title, const QList<FileFilter>& filters,
                                         const QString& directory, const QString& proposedName) {
    const QString start =
        proposedName.isEmpty() ? directory : QDir(directory).filePath(proposedName);
    // The logic asks its own overwrite question with its own text.
    return QFileDialog::getSaveFileName(m_parent.data(), title, start, nameFilters(filters),
                                        nullptr, QFileDialog::DontConfirmOverwrite);
}

void QtUserInterface::openFile(const QString& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace quorvane::shell
