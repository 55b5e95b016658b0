/*
 * Shows a small fixed-size tool window with the maker's logo, a memo of credits and three buttons
 * for web pages. The constructor builds the widgets and has FormCreate fill the memo. The logo and
 * the buttons end in TOpenLink::Open with an address that Address puts together from MakerHost and
 * a path, so the host is set in one place. Escape closes the window.
 */
#include "ui/UnitAbout.h"
#include "ui_UnitAbout.h"

#include "ui/Logo.h"
#include "ui/OpenLink.h"
#include "ui/UiHelpers.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

#ifndef BRIMORA_MAKER_HOST
// Used unless the build defines its own host; it must be a string literal, as MakerHost wraps it
// in QStringLiteral.
#define BRIMORA_MAKER_HOST "www.varnholt.example"
#endif

namespace brimora {

namespace {

const QString ProductPath = QStringLiteral("/hardware/Brimora.php");

// The path is appended as it is, so it must begin with a slash or be empty; with ProductPath and
// "?page=Download" the address ends in "/hardware/Brimora.php?page=Download".
QString Address(const QString &pathAndQuery) {
    return QStringLiteral("http://") + TFormAbout::MakerHost() + pathAndQuery;
}

} // namespace

QString TFormAbout::MakerHost() { return QStringLiteral(BRIMORA_MAKER_HOST); }

TFormAbout::TFormAbout(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint), ui(std::make_unique<Ui::TFormAbout>()) {
    ui->setupUi(this);
    setFixedSize(547, 231);
    SetPixelFont(ui->LabelHeader, 16, true);
    ui->ImageVarnholtLogo->setPixmap(DrawLogo(160));
    ui->ImageVarnholtLogo->setToolTip(MakerHost());
    // The logo has no click signal connected here: its mouse releases reach eventFilter, which
    // calls ImageVarnholtLogoClick.
    ui->ImageVarnholtLogo->installEventFilter(this);
    ui->BitBtnOfficialPage->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    ui->BitBtnDocumentation->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    ui->BitBtnDownloadLatestVersion->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));

    connect(ui->BitBtnOfficialPage, &QPushButton::clicked, this, &TFormAbout::BitBtnOfficialPageClick);
    connect(ui->BitBtnDocumentation, &QPushButton::clicked, this, &TFormAbout::BitBtnDocumentationClick);
    connect(ui->BitBtnDownloadLatestVersion, &QPushButton::clicked, this,
            &TFormAbout::BitBtnDownloadLatestVersionClick);
    FormCreate();
}

TFormAbout::~TFormAbout() = default;

void TFormAbout::FormCreate() {
    // Starts from an empty memo, so that a second call does not repeat the lines.
    ui->MemoInfo->clear();
    const QStringList lines = {
        tr("A data logger & computer pilot utility for Brimora"),
        tr("For more informations visit : "),
        MakerHost(),
        QString(47, QLatin1Char('-')),
        tr("Special thanks to : "),
        QStringLiteral("GCC -> gcc.gnu.org"),
        QStringLiteral("Qt -> www.qt.io"),
        QStringLiteral("QCustomPlot -> www.qcustomplot.com"),
        QStringLiteral("Qt Serial Port -> doc.qt.io/qt-6/qtserialport-index.html"),
        QStringLiteral("CMake -> cmake.org"),
        // The button glyphs are the standard icons of Qt's styles; the logo is drawn by the program.
        QStringLiteral("Icons -> doc.qt.io/qt-6/qstyle.html"),
    };
    for (const QString &line : lines)
        ui->MemoInfo->appendPlainText(line);
    // Appending leaves the view at the last line; the memo is read from its first.
    ui->MemoInfo->moveCursor(QTextCursor::Start);
    ui->MemoInfo->ensureCursorVisible();
}

bool TFormAbout::eventFilter(QObject *watched, QEvent *event) {
    if (watched == ui->ImageVarnholtLogo && event->type() == QEvent::MouseButtonRelease) {
        ImageVarnholtLogoClick();
        // True ends the event here, so the logo does not handle the release as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// An empty path leads to the host's front page.
void TFormAbout::ImageVarnholtLogoClick() { TOpenLink::Open(this, Address(QString())); }

void TFormAbout::BitBtnOfficialPageClick() { TOpenLink::Open(this, Address(ProductPath)); }

void TFormAbout::BitBtnDownloadLatestVersionClick() {
    TOpenLink::Open(this, Address(ProductPath + QStringLiteral("?page=Download")));
}

void TFormAbout::BitBtnDocumentationClick() {
    TOpenLink::Open(this, Address(ProductPath + QStringLiteral("?page=Documentation")));
}

void TFormAbout::keyPressEvent(QKeyEvent *event) {
    // Escape closes it, as it closes any small window of information.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Other keys keep the widget's usual handling.
    QWidget::keyPressEvent(event);
}

} // namespace brimora

// The meta-object code in this file's unit: compiled with the headers already read here.
#include "moc_UnitAbout.cpp"
