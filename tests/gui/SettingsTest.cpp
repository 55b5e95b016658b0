/*
 * Checks how the main window and the graph window load Settings.ini when they are created and
 * write it back when the main window closes. A test plants a file in Dir(), calls Create, works on
 * widgets found by object name and closes Main. It then reads the raw bytes, or calls
 * DestroyWindows and Create again to see what a restart loads. What the windows tell the user
 * gathers in Messages, and CloseWithoutSaving has to be set before a close, because it is the
 * answer to the offer made when saving fails.
 */
#include "tests/gui/ConsoleFixture.h"
#include "tests/support/WindowProbe.h"

#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QGroupBox>

#ifndef _WIN32
#include <unistd.h>
#endif

using namespace brimora;

TEST_F(ConsoleTest, GraphDefaultsWithoutAFile) {
    Create();
    EXPECT_EQ(Graph->size(), QSize(800, 600));
    // The graph window starts without a minimum height; the restart test below finds 240 once a
    // saved file has been loaded.
    EXPECT_EQ(Graph->minimumHeight(), 0);
    EXPECT_EQ(Child<QWidget>(Graph.get(), "PanelSettings")->minimumHeight(), 0);
    EXPECT_EQ(Child<QPushButton>(Graph.get(), "BitBtnToggleSettings")->text(), "Hide settings");
    EXPECT_EQ(Child<QSpinBox>(Graph.get(), "SpinEditMaxXValues")->value(), 100);
}

TEST_F(ConsoleTest, SettingsSurviveARestart) {
    // The comment and the unknown section stand for content the program does not own. A save has
    // to carry both over, adding only blank lines around the section.
    WriteText(Dir() + "/Settings.ini", "; kept comment\r\n[Foreign]\r\nkey=value\r\n");
    Create();
    Main->resize(900, 650);
    Button("BitBtnToggleSettings")->click(); // "<<"
    M<QComboBox>("EditPort")->setCurrentText("  /dev/ttyUSB7  ");
    M<QSpinBox>("SpinEditFontSize")->setValue(31);
    M<QCheckBox>("CheckBoxShowDetails")->setChecked(false);
    // click() flips the tick, so the EnableLogging=0 expected in the file relies on logging being
    // on at the start.
    M<QCheckBox>("CheckBoxEnableLogging")->click();
    M<QLineEdit>("EditOutputPath")->setText(" /data/logs ");
    M<QSpinBox>("SpinEditSaveEveryXEntries")->setValue(250);
    M<QCheckBox>("CheckBoxUseDgOrGr")->setChecked(true);
    Child<QSpinBox>(Graph.get(), "SpinEditMaxXValues")->setValue(5000);
    Child<QPushButton>(Graph.get(), "BitBtnToggleSettings")->click();
    Child<QPushButton>(Graph.get(), "BitBtnToggleSettings")->click();
    Graph->resize(700, 300);
    Graph->close();
    ASSERT_TRUE(Main->close());

    const QByteArray saved = ReadText(Dir() + "/Settings.ini");
    EXPECT_TRUE(saved.startsWith("; kept comment\r\n\r\n[Foreign]\r\nkey=value\r\n\r\n[FormGraph]\r\n"))
        << saved.toStdString();
    EXPECT_TRUE(saved.contains("SettingsCaption=\"<<\"\r\n"));
    // The path is written in quotes and the port on the next line is not. That is why " /data/logs
    // " keeps its blanks over the restart while the port comes back trimmed.
    EXPECT_TRUE(saved.contains("OutputPath=\" /data/logs \"\r\n"));
    EXPECT_TRUE(saved.contains("InterfacePort=  /dev/ttyUSB7  \r\n"));
    // Ticks are stored as -1 for on and 0 for off.
    EXPECT_TRUE(saved.contains("EnableLogging=0\r\nEnableGraph=-1\r\n"));
    EXPECT_TRUE(saved.endsWith("UseDg=-1\r\nReconnect=0\r\n")) << "our own key after the others";

    DestroyWindows();
    Create();
    EXPECT_EQ(Main->size(), QSize(900, 650));
    EXPECT_EQ(Button("BitBtnToggleSettings")->text(), "<<");
    EXPECT_EQ(M<QWidget>("PanelTopRight")->minimumWidth(), 34);
    EXPECT_EQ(M<QComboBox>("EditPort")->currentText(), "/dev/ttyUSB7") << "an unquoted value loses its blanks";
    EXPECT_EQ(M<QSpinBox>("SpinEditFontSize")->value(), 31);
    EXPECT_EQ(M<QLabel>("LabelScreen")->font().pointSize(), 31);
    EXPECT_FALSE(M<QCheckBox>("CheckBoxShowDetails")->isChecked());
    EXPECT_FALSE(M<QCheckBox>("CheckBoxEnableLogging")->isChecked());
    EXPECT_FALSE(M<QWidget>("SpinEditSaveEveryXEntries")->isEnabled()) << "the loaded tick ran the handler";
    EXPECT_EQ(M<QLineEdit>("EditOutputPath")->text(), " /data/logs ");
    EXPECT_EQ(M<QSpinBox>("SpinEditSaveEveryXEntries")->value(), 250);
    EXPECT_EQ(Main->UseDgOrGr(), "dg");
    // The reader holds its own Units, so the loaded unit has to reach it as well as the window.
    EXPECT_EQ(probe::Reader(*Main)->Units, "dg");
    EXPECT_EQ(Graph->size(), QSize(700, 300));
    EXPECT_EQ(Graph->minimumHeight(), 240);
    EXPECT_EQ(Child<QSpinBox>(Graph.get(), "SpinEditMaxXValues")->value(), 5000);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join("|").toStdString();
}

TEST_F(ConsoleTest, StoredValuesAreBroughtIntoRange) {
    // The sample mixes forms the loader must accept: a UTF-8 byte order mark, bare LF line ends,
    // lower-case names, blanks around the equals sign, single quotes and TRUE in capitals. Its
    // numbers are out of range, so width 500 becomes 770, font size 200 becomes 99 and graph
    // height 200 becomes 278.
    WriteText(Dir() + "/Settings.ini", "\xEF\xBB\xBF[form]\nwidth = 500\nSettingsWidth=900\n"
                                       "[Settings]\nFontSize='200'\nSaveEveryXMs=-4\nShowDetails=TRUE\nEnableGraph=2\n"
                                       "OutputPath=\"\"\n[FormGraph]\nHeight=200\nSpinEditMaxXValues=0\n");
    Create();
    EXPECT_EQ(Main->width(), 770);
    // The stored 900 is cut to 750, which is 20 less than the window's corrected width of 770.
    EXPECT_EQ(M<QWidget>("PanelTopRight")->minimumWidth(), 750);
    EXPECT_EQ(M<QSpinBox>("SpinEditFontSize")->value(), 99);
    // The key behind this field is SaveEveryXMs, although the value counts entries; -4 is raised
    // to 1.
    EXPECT_EQ(M<QSpinBox>("SpinEditSaveEveryXEntries")->value(), 1);
    EXPECT_TRUE(M<QCheckBox>("CheckBoxEnableGraph")->isChecked());
    EXPECT_EQ(M<QLineEdit>("EditOutputPath")->text(), QDir::currentPath() + "/");
    EXPECT_EQ(Graph->height(), 278);
    EXPECT_EQ(Child<QSpinBox>(Graph.get(), "SpinEditMaxXValues")->value(), 1);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join("|").toStdString();
    ASSERT_TRUE(Main->close());
    // The mark and the section's lower-case spelling survive the save, while the LF line ends
    // become CR LF.
    EXPECT_TRUE(ReadText(Dir() + "/Settings.ini").startsWith("\xEF\xBB\xBF[form]\r\n"));
}

TEST_F(ConsoleTest, AValueThatDoesNotConvertStopsTheLoad) {
    // The bad value comes first, so the valid port after it shows whether loading really stopped
    // there.
    WriteText(Dir() + "/Settings.ini", "[Form]\nWidth=abc\nHeight=700\n[Settings]\nInterfacePort=ttyS0\n");
    Create();
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], "\"abc\" is an invalid integer");
    EXPECT_EQ(M<QComboBox>("EditPort")->currentText(), "COM1") << "later keys keep the design values";
    EXPECT_EQ(M<QSpinBox>("SpinEditFontSize")->value(), 20);
    // The rest of the start-up still ran.
    EXPECT_FALSE(M<QGroupBox>("GroupBoxSettings")->isVisible());
    EXPECT_EQ(M<QLineEdit>("EditOutputPath")->text(), QDir::currentPath() + "/");
    EXPECT_NE(probe::Reader(*Main), nullptr);

    // The new file is written before the old windows go, so this relies on DestroyWindows not
    // saving settings over it.
    WriteText(Dir() + "/Settings.ini", "[Settings]\nShowDetails=yes\n");
    DestroyWindows();
    Messages.clear();
    Create();
    EXPECT_EQ(Messages, QStringList({"\"yes\" is not a valid boolean."}));
}

// A file size limit makes every write of the new file fail, as a full disk would.
TEST_F(ConsoleTest, SettingsThatCannotBeWrittenOfferToCloseAnyway) {
    Create();
    // Written after Create, so this width is never loaded; the text is only there to be found
    // unchanged at the end.
    WriteText(Dir() + "/Settings.ini", "[Form]\r\nWidth=1000\r\n");
    // The outcomes are kept in locals and checked after the block, once the size limit has gone
    // out of scope.
    bool closedFirst, visible, closedSecond;
    int32_t state;
    {
        FileSizeLimit limit(16);
        ASSERT_TRUE(limit.Active);
        CloseWithoutSaving = false;
        closedFirst = Main->close();
        visible = Main->isVisible();
        state = probe::LinkState(*Main);
        CloseWithoutSaving = true;
        closedSecond = Main->close();
    }

    EXPECT_FALSE(closedFirst);
    EXPECT_TRUE(visible);
    EXPECT_NE(state, 5) << "the link is not told to stop";
    // One message for each close: the second attempt tries to save again before it gives up the
    // settings.
    ASSERT_EQ(Messages.size(), 2);
    EXPECT_TRUE(Messages[0].contains("Settings.ini")) << Messages[0].toStdString();
    EXPECT_TRUE(closedSecond);
    EXPECT_EQ(probe::LinkState(*Main), 5);
    EXPECT_EQ(ReadText(Dir() + "/Settings.ini"), "[Form]\r\nWidth=1000\r\n");
    // The audit trail of the day and its chain are the program's; nothing else is left.
    EXPECT_EQ(QDir(Dir()).entryList(QDir::Files).filter(QRegularExpression("^(?!audit-)")).size(), 1)
        << "no temporary file left";
}

// "Also save every N seconds": off ("never") and absent from the file until chosen, then kept at
// the end of [Settings] and read back.
TEST_F(ConsoleTest, TheSaveBoundIsOffUntilChosenAndKept) {
    Create();
    EXPECT_EQ(M<QSpinBox>("SpinEditSaveEverySeconds")->value(), 0);
    EXPECT_EQ(M<QSpinBox>("SpinEditSaveEverySeconds")->text(), "never");
    ASSERT_TRUE(Main->close());
    // At 0 the key is left out of the file altogether, not written as zero.
    EXPECT_FALSE(ReadText(Dir() + "/Settings.ini").contains("SaveEverySeconds"));
    DestroyWindows();
    Create();
    M<QSpinBox>("SpinEditSaveEverySeconds")->setValue(30);
    ASSERT_TRUE(Main->close());
    const QByteArray saved = ReadText(Dir() + "/Settings.ini");
    EXPECT_TRUE(saved.endsWith("Reconnect=0\r\nSaveEverySeconds=30\r\n")) << saved.toStdString();
    DestroyWindows();
    Create();
    EXPECT_EQ(M<QSpinBox>("SpinEditSaveEverySeconds")->value(), 30);
    M<QCheckBox>("CheckBoxEnableLogging")->setChecked(false);
    EXPECT_FALSE(M<QWidget>("SpinEditSaveEverySeconds")->isEnabled()) << "a setting of the log";
}

#ifndef _WIN32
// A Settings.ini planted as a link to another user's file (a copy of the password file, say) is
// never written: the close says so, offers to close without saving, and the file stays as it was.
TEST_F(ConsoleTest, APlantedSettingsLinkIsNotWrittenThrough) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    const QString target = Dir() + "/passwd-copy";
    WriteText(target, "root:x:0:0:root:/root:/bin/bash\n");
    // The owner has to differ from the root user running the test, or the refusal would not be
    // triggered.
    ASSERT_EQ(::chown(target.toLocal8Bit().constData(), 65534, 65534), 0);
    ASSERT_TRUE(QFile::link(target, Dir() + "/Settings.ini"));
    Create();
    CloseWithoutSaving = false;
    EXPECT_FALSE(Main->close());
    // Exactly one message also shows that reading through the link at Create raised no complaint;
    // only the save is refused.
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains("another user")) << Messages[0].toStdString();
    CloseWithoutSaving = true;
    EXPECT_TRUE(Main->close());
    EXPECT_EQ(ReadText(target), "root:x:0:0:root:/root:/bin/bash\n");
}
#endif
