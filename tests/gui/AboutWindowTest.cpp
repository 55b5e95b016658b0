/*
 * Opens the About window from the main window's info button, then checks its text, its links and
 * the keys that close it. Links go to a recording opener, so the test compares the addresses asked
 * for and starts no browser.
 */
#include "tests/gui/ConsoleFixture.h"
#include "ui/OpenLink.h"

#include <QPlainTextEdit>

using namespace brimora;

TEST_F(ConsoleTest, AboutWindow) {
    Create();
    QStringList opened;
    TOpenLink::SetOpener([&](QWidget *, const QString &address) { opened << address; });

    // The second click must bring back the same window, which the count of TFormAbout children
    // proves.
    Button("BitBtnInfo")->click();
    Button("BitBtnInfo")->click();
    EXPECT_TRUE(About->isVisible());
    EXPECT_EQ(Main->findChildren<TFormAbout *>().size(), 1);
    EXPECT_EQ(About->windowTitle(), "About");
    EXPECT_EQ(About->size(), QSize(547, 231));

    const QStringList lines = Child<QPlainTextEdit>(About.get(), "MemoInfo")->toPlainText().split('\n');
    // The loop below indexes up to lines[10], so a wrong count has to end the test here.
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[0], "A data logger & computer pilot utility for Brimora");
    EXPECT_EQ(lines[1], "For more informations visit : ");
    EXPECT_EQ(lines[2], TFormAbout::MakerHost());
    EXPECT_EQ(lines[3], QString(47, '-'));
    EXPECT_EQ(lines[4], "Special thanks to : ");
    for (int i = 5; i < 11; ++i)
        EXPECT_TRUE(lines[i].contains(" -> ")) << lines[i].toStdString();
    EXPECT_TRUE(lines[8].startsWith("Qt Serial Port -> "));
    EXPECT_TRUE(lines[10].startsWith("Icons -> "));
    EXPECT_TRUE(Child<QPlainTextEdit>(About.get(), "MemoInfo")->isReadOnly());

    QLabel *logo = Child<QLabel>(About.get(), "ImageVarnholtLogo");
    EXPECT_EQ(logo->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(logo->toolTip(), TFormAbout::MakerHost());
    QTest::mouseClick(logo, Qt::LeftButton);
    Child<QPushButton>(About.get(), "BitBtnOfficialPage")->click();
    Child<QPushButton>(About.get(), "BitBtnDownloadLatestVersion")->click();
    Child<QPushButton>(About.get(), "BitBtnDocumentation")->click();
    const QString site = "http://" + TFormAbout::MakerHost();
    // The list is compared in click order: the logo gives the bare site, then come the three
    // buttons.
    EXPECT_EQ(opened, QStringList({site, site + "/hardware/Brimora.php", site + "/hardware/Brimora.php?page=Download",
                                   site + "/hardware/Brimora.php?page=Documentation"}));
    EXPECT_TRUE(About->isVisible());
    // The opener holds a reference to the local list, so it is replaced before that list goes out
    // of scope.
    TOpenLink::SetOpener({});
    // Escape closes it; any other key leaves it.
    QTest::keyClick(About.get(), Qt::Key_A);
    EXPECT_TRUE(About->isVisible());
    QTest::keyClick(About.get(), Qt::Key_Escape);
    EXPECT_FALSE(About->isVisible());
}
