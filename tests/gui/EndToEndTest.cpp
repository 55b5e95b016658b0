#include "tests/gui/ConsoleFixture.h"
#include "tests/support/WindowProbe.h"

#include <QProcess>

using namespace brimora;

// The program against the simulator, through a pseudo-terminal, as an operator would use it.
class EndToEndTest : public ConsoleTest {
protected:
    void StartMachine(const QStringList &arguments) {
        Simulator.setProgram(QStringLiteral(BRIMORA_SIM_PATH));
        Simulator.setArguments(QStringList{"--rate", "50", "--flow", "2000"} + arguments);
        Simulator.start();
        ASSERT_TRUE(Simulator.waitForStarted());
        ASSERT_TRUE(WaitUntil([&] { return Simulator.canReadLine(); }));
        Device = QString::fromLatin1(Simulator.readLine()).trimmed();
        Create();
        M<QComboBox>("EditPort")->setCurrentText(Device);
        M<QLineEdit>("EditOutputPath")->setText(Dir());
        M<QSpinBox>("SpinEditSaveEveryXEntries")->setValue(10);
        Button("ButtonConnectDisconnect")->click();
        ASSERT_TRUE(probe::PortOpen(*Main)) << Messages.join("|").toStdString();
    }
    void TearDown() override {
        Simulator.terminate();
        Simulator.waitForFinished(3000);
        ConsoleTest::TearDown();
    }
    bool ScreenShows(const QString &text, int timeoutMs = 5000) {
        return WaitUntil([&] { return Screen().contains(text); }, timeoutMs);
    }

    QProcess Simulator;
    QString Device;
};

TEST_F(EndToEndTest, AutomaticFillCalibrationAndNoise) {
    StartMachine({"--self-check", "1", "--noise", "0.2", "--seed", "7"});
    ASSERT_TRUE(ScreenShows(">Self checking")) << Screen().toStdString();
    ASSERT_TRUE(WaitUntil([&] { return Code().endsWith(" [invalid]"); })) << "the injected broken lines show";
    QTest::mouseClick(Button("BitBtnSet"), Qt::LeftButton);
    // The "ready to work" notice lasts one frame (20 ms here), shorter than the display's refresh:
    // what is sure is that the self-check ends and the mirror leaves it.
    ASSERT_TRUE(WaitUntil([&] { return ShownFrame().SelfCheck == 0; }));
    ASSERT_TRUE(WaitUntil([&] { return !Screen().contains(">Self checking"); })) << Screen().toStdString();

    Button("BitBtnMenu")->click();
    ASSERT_TRUE(ScreenShows(">AUTOFILL\r\nCur. limit 1000gr"));
    QTest::mouseClick(Button("BitBtnSet"), Qt::LeftButton);
    ASSERT_TRUE(ScreenShows(">AUTOFILL ["));
    ASSERT_TRUE(ScreenShows(" Finished")) << Screen().toStdString();

    // Through the menu to the calibration, then the whole sequence with the automatic Set.
    for (int i = 0; i < 14; ++i) {
        const int before = ShownFrame().MenuIndex;
        Button("BitBtnMenu")->click();
        ASSERT_TRUE(WaitUntil([&] { return ShownFrame().MenuIndex == before + 1; }));
    }
    ASSERT_TRUE(ScreenShows(">Calibrate scale"));
    QTest::mouseClick(Button("BitBtnSet"), Qt::LeftButton);
    ASSERT_TRUE(ScreenShows("Step1/4 Unload"));
    ASSERT_TRUE(ScreenShows("Step1/4 RAW DATA", 8000));
    QTest::mouseClick(Button("BitBtnSet"), Qt::LeftButton);
    ASSERT_TRUE(ScreenShows("Step2/4 Set"));
    QTest::mousePress(Button("BitBtnSet"), Qt::LeftButton);
    for (int i = 0; i < 3; ++i)
        Main->TimerButtonDurationTimer();
    QTest::mouseRelease(Button("BitBtnSet"), Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return ShownFrame().MenuStep == 24; })) << "the PC answered step 22";
    ASSERT_TRUE(ScreenShows("Step3/4 Place"));
    Disconnect();

    // Every valid frame became a row; the CSV has the fill in it.
    const QString csv = CsvContent();
    EXPECT_TRUE(csv.contains(",Auto fill,Filling,")) << csv.left(2000).toStdString();
    EXPECT_TRUE(csv.contains(",Idle,Stopped [auto],"));
    const QStringList rows = csv.split("\r\n", Qt::SkipEmptyParts);
    for (const QString &row : rows)
        EXPECT_EQ(row.count(','), 9) << row.toStdString();
}
