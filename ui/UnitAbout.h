/*
 * Declares a small information window whose public handlers can also be called directly, without a
 * click.
 */
#pragma once

#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class TFormAbout;
}

namespace brimora {

// Product information and the links to the maker's pages.
class TFormAbout : public QWidget {
    Q_OBJECT

public:
    explicit TFormAbout(QWidget *parent = nullptr);
    // Declared here and defined in the source file, because the form's class is incomplete at this
    // point and the unique_ptr needs it whole.
    ~TFormAbout() override;

    void FormCreate();
    void ImageVarnholtLogoClick();
    void BitBtnOfficialPageClick();
    void BitBtnDownloadLatestVersionClick();
    void BitBtnDocumentationClick();

    static QString MakerHost();

protected:
    void keyPressEvent(QKeyEvent *event) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TFormAbout> ui;
};

} // namespace brimora
