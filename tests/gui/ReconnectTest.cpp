/*
 * Takes the machine's terminal away from a connected window, puts a new one in its place, and
 * checks what the window shows, allows and writes to its logs. The window is connected to a
 * symbolic link, so a terminal with another path can return under the same name. Each of these
 * tests calls ConnectThroughTheLink first, then Unplug and PlugBackIn in that order; the last test
 * covers only how the setting is stored.
 */
#include "tests/gui/ConsoleFixture.h"
#include "tests/support/WindowProbe.h"

#include <QElapsedTimer>
#include <QGroupBox>

using namespace brimora;

namespace {

// Gives one string per log file, in name order, with the container numbers from the second column.
// A row whose last column is true gets an "h": rows 6, 7 and 8 with the first one held become
// "6h,7,8". The header is skipped, and dropping empty parts keeps the final line end from counting
// as a row.
QStringList ContainersOfEachFile(const QString &directory) {
    QStringList files;
    for (const QString &name : QDir(directory).entryList({"*-gr.csv", "*-dg.csv"}, QDir::Files, QDir::Name)) {
        QFile f(QDir(directory).filePath(name));
        f.open(QIODevice::ReadOnly);
        QStringList numbers;
        for (const QString &line : QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts).mid(1))
            numbers << line.section(',', 1, 1) + (line.endsWith(",true") ? "h" : "");
        files << numbers.join(',');
    }
    return files;
}

} // namespace

// The machine behind a symbolic link, as the simulator's --link makes it: the link and the
// terminal go away together and come back together.
class ReconnectTest : public ConsoleTest {
protected:
    QString Link() const { return Dir() + "/machine"; }
    QString Logs() const { return Dir() + "/logs"; }

    // The link must exist before the window connects to it, and the box is set first because it is
    // locked later. A failed assertion in here ends only this helper, not the test that called it.
    void ConnectThroughTheLink(bool reconnect) {
        QDir().mkpath(Logs());
        ASSERT_TRUE(QFile::link(QString::fromStdString(Machine->SlavePath()), Link()));
        Create();
        M<QCheckBox>("CheckBoxReconnect")->setChecked(reconnect);
        ConnectTo(Link(), Logs(), 100);
    }
    // Waiting for the last container makes sure the rows have reached the window before a test
    // pulls the terminal away.
    void SendAndWait(int from, int to) {
        SendContainers(from, to);
        WaitForContainer(to);
    }
    // Closing ends the open connection; removing the link leaves no name under which the window
    // could open it again.
    void Unplug() {
        Machine->Close();
        QFile::remove(Link());
    }
    // Needs Unplug before it, since a link cannot be made over an existing name. The new terminal
    // may have a different path; only the link's name stays the same.
    void PlugBackIn() {
        Machine = std::make_unique<Pty>();
        ASSERT_TRUE(QFile::link(QString::fromStdString(Machine->SlavePath()), Link()));
    }
};

TEST_F(ReconnectTest, LostAndBackUnderTheSameNameLosesNoRow) {
    ConnectThroughTheLink(true);
    SendAndWait(1, 5);
    Button("BitBtnHold")->click(); // for the next row, which comes after the loss
    Unplug();
    ASSERT_TRUE(WaitUntil([&] { return probe::IsWaiting(*Main); }));
    EXPECT_EQ(Status(), "Status : WAITING FOR THE DEVICE");
    EXPECT_EQ(Screen(), "");
    for (const char *name : {"BitBtnStartStop", "BitBtnMenu", "BitBtnSet", "BitBtnHold"})
        EXPECT_FALSE(Button(name)->isEnabled()) << name;
    EXPECT_EQ(Button("ButtonConnectDisconnect")->text(), "Disconnect");
    EXPECT_TRUE(Button("ButtonConnectDisconnect")->isEnabled());
    for (const char *name : {"EditPort", "CheckBoxReconnect", "GroupBoxLogAndGraph"})
        EXPECT_FALSE(M<QWidget>(name)->isEnabled()) << name << " stays locked while waiting";
    EXPECT_EQ(ContainersOfEachFile(Logs()), QStringList({"1,2,3,4,5"})) << "saved at the loss";

    // Keeps the window's events running with the link still gone, so that tries to reopen it can
    // fail without ending the wait.
    Pump(700);
    EXPECT_TRUE(probe::IsWaiting(*Main)) << "nothing is back yet";
    PlugBackIn();
    QElapsedTimer back;
    back.start();
    ASSERT_TRUE(WaitUntil([&] { return probe::PortOpen(*Main); }, 2000)) << Status().toStdString();
    EXPECT_LT(back.elapsed(), 2000);
    EXPECT_EQ(Status(), "Status : CONNECTED");
    EXPECT_FALSE(probe::IsWaiting(*Main));
    EXPECT_TRUE(Button("BitBtnHold")->isEnabled());
    // Numbering goes on from 5, so a row lost or written twice around the gap would show in the
    // lists below.
    SendAndWait(6, 8);
    Disconnect();
    EXPECT_EQ(Status(), "Status : DISCONNECTED");
    EXPECT_EQ(ContainersOfEachFile(Logs()), QStringList({"1,2,3,4,5", "6h,7,8"}))
        << "a new file from the reconnect; the Hold mark in its first row";
    EXPECT_TRUE(M<QWidget>("EditPort")->isEnabled());
    EXPECT_TRUE(M<QWidget>("CheckBoxReconnect")->isEnabled());
}

TEST_F(ReconnectTest, DisconnectStopsTheWaitingAndClosingIsRefusedMeanwhile) {
    ConnectThroughTheLink(true);
    Unplug();
    ASSERT_TRUE(WaitUntil([&] { return probe::IsWaiting(*Main); }));
    // While it waits, the window counts as connected: closing is refused until the user
    // disconnects.
    EXPECT_FALSE(Main->close());
    EXPECT_EQ(Status(), "Status : DISCONNECT the device!");
    Button("ButtonConnectDisconnect")->click();
    EXPECT_FALSE(probe::IsWaiting(*Main));
    EXPECT_EQ(Status(), "Status : DISCONNECTED");
    EXPECT_EQ(Button("ButtonConnectDisconnect")->text(), "Connect");
    EXPECT_TRUE(M<QWidget>("EditPort")->isEnabled());
    PlugBackIn();
    // Time for a leftover retry to show itself: the device is back under its name, yet after
    // Disconnect nothing may open it.
    Pump(1200);
    EXPECT_FALSE(probe::PortOpen(*Main));
    EXPECT_TRUE(Main->close());
}

TEST_F(ReconnectTest, UntickedTheLostDeviceStaysDisconnected) {
    ConnectThroughTheLink(false);
    Unplug();
    // There is no waiting state to look for with the box unticked, so the closed port is the sign
    // that the loss was noticed.
    ASSERT_TRUE(WaitUntil([&] { return !probe::PortOpen(*Main); }));
    EXPECT_EQ(Status(), "Status : CONNECTION LOST");
    EXPECT_FALSE(probe::IsWaiting(*Main));
    EXPECT_EQ(Button("ButtonConnectDisconnect")->text(), "Connect");
    PlugBackIn();
    Pump(1200);
    EXPECT_FALSE(probe::PortOpen(*Main));
    // The message stays as well: the device's return changes nothing until the user connects.
    EXPECT_EQ(Status(), "Status : CONNECTION LOST");
}

TEST_F(ReconnectTest, TheSettingIsStoredAtTheEndOfItsSection) {
    WriteText(Dir() + "/Settings.ini", "[Settings]\r\nUseDg=0\r\n"); // written before the setting existed
    Create();
    QCheckBox *box = M<QCheckBox>("CheckBoxReconnect");
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(box->text(), "Reconnect automatically");
    EXPECT_EQ(box->accessibleName(), "Reconnect automatically");
    EXPECT_EQ(box->parentWidget()->parentWidget(), M<QGroupBox>("GroupBoxInput")) << "in Input/Output";
    box->setChecked(true);
    // Closing the window is what writes the settings file read next.
    ASSERT_TRUE(Main->close());
    const QByteArray text = ReadText(Dir() + "/Settings.ini");
    // The section keeps its keys in their order and form; the new key is its last line.
    const QByteArray section = text.mid(text.indexOf("[Settings]")).split('[').value(1);
    // The text is cut at each "[", so this is the one section up to the next header. UseDg=0 from
    // the old file is kept, the ticked box is stored as -1, and a blank line ends the section.
    EXPECT_TRUE(section.endsWith("UseDg=0\r\nInterfacePort=\r\nFontSize=8\r\nShowDetails=-1\r\nEnableLogging=-1\r\n"
                                 "EnableGraph=-1\r\nOutputPath=\"" +
                                 QDir::currentPath().toUtf8() + "/\"\r\nSaveEveryXMs=1\r\nReconnect=-1\r\n\r\n"))
        << text.toStdString();
    DestroyWindows();
    Create();
    EXPECT_TRUE(M<QCheckBox>("CheckBoxReconnect")->isChecked());
}
