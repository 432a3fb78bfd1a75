// Help: the program's help collection (HTML pages shipped as resources under
// ":/help/") and the window that shows its pages. THelp keeps the behaviour of the
// compiled-help component: a collection named "QVR_32.chm" and topics whose extension
// becomes ".htm".
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include "shell/Link.h"

class QTextBrowser;
class QToolButton;

namespace quorvane::shell {

// The help collection the program ships, and where its pages live.
inline constexpr char kHelpFileName[] = "QVR_32.chm";
inline constexpr char kHelpPagesRoot[] = ":/help/";
// The contents page's topic.
inline constexpr char kContentsTopic[] = "HLP_CONTENTS";

// Registers the help pages' resources; safe to call any number of times.
void InitHelpResources();

// The file name part of `name` with its extension changed to ".chm":
// "C:/Program/QVR_32.exe" gives "QVR_32.chm".
QString HelpCollectionFileName(const QString& name);

// The page that shows `topic`: the topic with its extension changed to ".htm", inside
// `pagesRoot` ("HLP_CONTENTS" gives ":/help/HLP_CONTENTS.htm").
QString HelpPagePath(const QString& topic, const QString& pagesRoot = kHelpPagesRoot);

// The help window: one page at a time, with Back, Forward and Home (the contents page).
// Links between pages stay in the window; web and mail links go to `opener`. It does not
// count for quitting: the program ends when its main window closes, help open or not.
class HelpWindow : public QWidget {
    Q_OBJECT

  public:
    explicit HelpWindow(const QUrl& homePage, UrlOpener opener = {}, QWidget* parent = nullptr);

    void showPage(const QUrl& page);
    QUrl currentPage() const;
    QTextBrowser* browser() const { return m_browser; }

  public slots:
    // A link the user followed: pages of the collection open here, other schemes go to
    // the opener.
    void openLink(const QUrl& link);

  private:
    void updateTitle();

    QUrl m_home;
    UrlOpener m_opener;
    QTextBrowser* m_browser = nullptr;
    QToolButton* m_back = nullptr;
    QToolButton* m_forward = nullptr;
    QToolButton* m_homeButton = nullptr;
};

class THelp : public QObject {
    Q_OBJECT

  public:
    // `pagesRoot` is the folder that holds the shipped collection's pages; `opener`
    // opens the web links of the pages (the desktop's when empty).
    explicit THelp(QObject* parent = nullptr, const QString& pagesRoot = kHelpPagesRoot,
                   UrlOpener opener = {});
    ~THelp() override;

    // Looks for the collection named after the file name part of `name` with the
    // extension ".chm". When the program ships it (its pages exist), help becomes
    // available; otherwise nothing changes.
    void setChmFile(const QString& name);
    // The collection in use, or an empty text when there is none.
    QString ChmFile() const { return m_chmFile; }

    // Shows the page of `topic` in the help window. False, and nothing shown, when no
    // collection is in use or the collection has no such page.
    bool HelpTopic(const QString& topic);

    // The help window, once a topic has been shown (otherwise null).
    HelpWindow* window() const { return m_window; }

  private:
    QString m_pagesRoot;
    UrlOpener m_opener;
    QString m_chmFile;
    QPointer<HelpWindow> m_window;
};

}  // namespace quorvane::shell
