// The Company Logo dialog: shows the logo picture for the report, lets the user pick
// another picture file and tells its caller whether a picture was accepted. Choices
// change the logo file name in memory at once; Program Setup stores it.
#pragma once

#include <QDialog>
#include <QImage>
#include <QList>
#include <QString>

#include "project/UserInterface.h"

class QLabel;
class QPushButton;
class QShowEvent;

namespace quorvane::project {
struct ProgramOptions;
}

namespace quorvane::shell {

class CompanyLogoDialog : public QDialog {
    Q_OBJECT

  public:
    // The picture area's largest picture, in pixels.
    static constexpr int kPictureWidth = 250;
    static constexpr int kPictureHeight = 100;

    // `options` (its LogoFileName) and `ui` must outlive the dialog.
    CompanyLogoDialog(project::ProgramOptions& options, project::UserInterface& ui,
                      QWidget* parent = nullptr);

    // Whether "&Ok" closed the dialog with a picture loaded.
    bool LogoAccepted() const { return m_logoAccepted; }
    // Whether the picture area holds the picture of the current file name.
    bool PictureLoaded() const { return m_pictureLoaded; }
    // The logo file name in memory (the program options' LogoFileName).
    QString LogoFileName() const;

    // The picture-file filter of "&Select File", in the dialog's form, with only the
    // formats the image reader supports.
    static QList<project::FileFilter> PictureFileFilters();

  public slots:
    // "&Cancel", Escape and the close button: the file name the dialog opened with
    // comes back.
    void reject() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void selectFileClick();
    void okClick();
    // Loads the logo file into the picture area; warns and clears PictureLoaded when
    // the file is not a picture the program can read.
    void loadPicture();
    void setPictureHeight(int height);

    project::ProgramOptions& m_options;
    project::UserInterface& m_ui;
    QLabel* m_picture = nullptr;
    QString m_previousFileName;
    bool m_pictureLoaded = false;
    bool m_logoAccepted = false;
};

// A picture file scaled down, keeping its proportions, to fit the given box; an empty
// image when the file cannot be read (unknown format, not a picture, missing).
QImage LoadPictureFitting(const QString& fileName, int maxWidth, int maxHeight);

}  // namespace quorvane::shell
