#include "tests/gui/ConsoleFixture.h"
#include "link/PortWatch.h"
#include "tests/support/WindowProbe.h"
#include "ui/ElidedLineEdit.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>

#include <QGroupBox>
#include <QHeaderView>
#include <map>
#include <QTableView>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

using namespace brimora;

namespace {

// Holds Set down for a chosen number of timer ticks by calling the tick handler directly, so the
// length of the press does not have to be waited for. With 0 ticks it is a plain short press.
void ClickSet(QPushButton *set, int ticks, TFormMain &main) {
    QTest::mousePress(set, Qt::LeftButton);
    for (int i = 0; i < ticks; ++i)
        main.TimerButtonDurationTimer();
    QTest::mouseRelease(set, Qt::LeftButton);
}

} // namespace

TEST_F(ConsoleTest, StartsWithTheDefaultsWhenThereIsNoSettingsFile) {
    Create();
    EXPECT_EQ(Main->windowTitle(), "Brimora Data logger - Made By Varnholt Quillan");
    EXPECT_EQ(Main->width(), 800);
    EXPECT_EQ(Main->height(), 600);
    EXPECT_EQ(M<QComboBox>("EditPort")->currentText(), "");
    EXPECT_EQ(M<QSpinBox>("SpinEditFontSize")->value(), 8);
    EXPECT_EQ(M<QSpinBox>("SpinEditSaveEveryXEntries")->value(), 1);
    EXPECT_TRUE(M<QCheckBox>("CheckBoxShowDetails")->isChecked());
    EXPECT_TRUE(M<QCheckBox>("CheckBoxEnableLogging")->isChecked());
    EXPECT_TRUE(M<QCheckBox>("CheckBoxEnableGraph")->isChecked());
    EXPECT_FALSE(M<QCheckBox>("CheckBoxUseDgOrGr")->isChecked());
    // The unit setting is the check box read as text: unchecked gives "gr", which is also the
    // ending of the CSV names looked for further down.
    EXPECT_EQ(Main->UseDgOrGr(), "gr");
    EXPECT_EQ(M<QLineEdit>("EditOutputPath")->text(), QDir::currentPath() + "/");
    // The panel starts folded, 34 wide with its group hidden, although the caption is the one an
    // open panel has. The first click on the toggle therefore leaves it folded and only changes
    // the caption.
    EXPECT_EQ(M<QWidget>("PanelTopRight")->minimumWidth(), 34);
    EXPECT_EQ(Button("BitBtnToggleSettings")->text(), ">>");
    EXPECT_FALSE(M<QGroupBox>("GroupBoxSettings")->isVisible());
    EXPECT_EQ(Status(), "Status");
    EXPECT_EQ(Code(), "Code");
    for (const char *name : {"BitBtnStartStop", "BitBtnMenu", "BitBtnSet", "BitBtnHold", "ButtonShowGraph"})
        EXPECT_FALSE(Button(name)->isEnabled()) << name;
    EXPECT_EQ(probe::LinkState(*Main), 0);
    EXPECT_FALSE(probe::Reader(*Main)->isRunning());

    // The order matters beyond the header: other tests read rows by index, 1 for the container
    // number and 9 for the hold mark, and compare whole CSV lines in this order.
    const QStringList captions = {"TIME",         "CONTAINER NUMBER", "WEIGHT",      "WEIGHT TARED", "TARE",
                                  "WEIGHT LIMIT", "ACTION",           "FILL STATUS", "DURATION",     "HOLD"};
    QTableView *table = M<QTableView>("ListViewLog");
    for (int i = 0; i < captions.size(); ++i)
        EXPECT_EQ(table->model()->headerData(i, Qt::Horizontal).toString(), captions[i]);
    EXPECT_EQ(table->columnWidth(0), 220);
    EXPECT_EQ(M<QLabel>("LabelInterface")->buddy(), M<QWidget>("EditPort"));
    // Starting without a settings file is an ordinary case and must not bring up a message.
    EXPECT_TRUE(Messages.isEmpty());
}

// Every caption of the log table is whole, at the design size and on a wide screen, and the
// columns use the table's width.
TEST_F(ConsoleTest, LogColumnsShowTheirCaptionsAndUseTheWidth) {
    Create();
    Main->show();
    QTableView *table = M<QTableView>("ListViewLog");
    QHeaderView *header = table->horizontalHeader();
    // The minimum widths add up to 1260, more than the 800 of the design window, so there the
    // total is reached by these widths alone. On the 1920 screen the columns may have to grow
    // beyond them to fill the table.
    const int design[] = {220, 80, 100, 120, 100, 120, 80, 80, 80, 280};
    // Both widths are fixed when the loop begins, so the first pass tests the window at the size
    // it was created with, before any resize.
    for (const int width : {Main->width(), 1920}) {
        Main->resize(width, Main->height());
        // The layout and the header react to the resize through events, so these must run before
        // any section is measured.
        QCoreApplication::processEvents();
        int total = 0;
        for (int i = 0; i < header->count(); ++i) {
            const QString caption = table->model()->headerData(i, Qt::Horizontal).toString();
            EXPECT_GE(header->sectionSize(i), header->sectionSizeHint(i)) << caption.toStdString() << " cut";
            // Measures the caption independently of the header's own size hint: a text 90 pixels
            // wide with a margin of 4 needs at least 98.
            EXPECT_GE(header->sectionSize(i),
                      header->fontMetrics().horizontalAdvance(caption) +
                          2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header))
                << caption.toStdString();
            EXPECT_GE(header->sectionSize(i), design[i]) << caption.toStdString();
            total += header->sectionSize(i);
        }
        EXPECT_GE(total, table->viewport()->width()) << "at " << width << " px the columns leave room unused";
    }
}

TEST_F(ConsoleTest, SettingsToggleFollowsItsCaption) {
    Create();
    QPushButton *toggle = Button("BitBtnToggleSettings");
    // Reads the widgets anew on each call, so every comparison sees the panel as the last click
    // left it.
    auto state = [&] {
        return std::make_tuple(M<QWidget>("PanelTopRight")->minimumWidth(), toggle->text(), toggle->toolTip(),
                               M<QGroupBox>("GroupBoxSettings")->isVisible());
    };
    // The caption decides what a click does, not the panel's width. It is ">>" here, so the click
    // folds a panel that is already folded: the width stays 34 and the caption turns to "<<".
    toggle->click();
    EXPECT_EQ(state(), std::make_tuple(34, QString("<<"), QString("Show settings"), false));
    toggle->click();
    EXPECT_EQ(state(), std::make_tuple(750, QString(">>"), QString("Hide settings"), true));
    toggle->click();
    EXPECT_EQ(state(), std::make_tuple(34, QString("<<"), QString("Show settings"), false));
    // A caption that is neither of the two known ones counts as folded, so the click opens the
    // panel and puts a proper caption back.
    toggle->setText("odd");
    toggle->click();
    EXPECT_EQ(state(), std::make_tuple(750, QString(">>"), QString("Hide settings"), true));
}

// Unfolded in a window of the design size, the settings would squeeze the display and the keys to a
// few pixels: the window widens (within the screen) so that they keep their design width, and
// folded again goes back to where it was, unless the operator moved or resized it meanwhile.
TEST_F(ConsoleTest, UnfoldingTheSettingsWidensTheWindowToKeepTheKeys) {
    Create();
    QPushButton *toggle = Button("BitBtnToggleSettings");
    auto unfolded = [&] { return M<QGroupBox>("GroupBoxSettings")->isVisible(); };
    auto turnTo = [&](bool shown) {
        for (int click = 0; click < 2 && unfolded() != shown; ++click)
            toggle->click();
        ASSERT_EQ(unfolded(), shown);
        QTest::qWait(30);
    };
    turnTo(false);
    Main->setGeometry(100, 60, 800, 600);
    QTest::qWait(30);
    const QRect folded = Main->geometry();
    std::map<std::string, int> design;
    for (const char *part : {"BitBtnStartStop", "BitBtnMenu", "BitBtnSet", "LabelScreen"})
        design[part] = M<QWidget>(part)->width();
    turnTo(true);
    const QRect desk = Main->screen()->availableGeometry();
    EXPECT_GT(Main->width(), 800);
    EXPECT_TRUE(desk.contains(Main->frameGeometry())) << "within the screen";
    for (const auto &[part, width] : design)
        EXPECT_EQ(M<QWidget>(part.c_str())->width(), width) << part << " keeps its design width";
    EXPECT_EQ(M<QWidget>("PanelTopRight")->width(), 750);
    turnTo(false);
    EXPECT_EQ(Main->geometry(), folded);

    // Resized by the operator while unfolded: folding leaves it as they made it.
    turnTo(true);
    Main->resize(Main->width() + 40, 600);
    QTest::qWait(30);
    const int chosen = Main->width();
    turnTo(false);
    EXPECT_EQ(Main->width(), chosen);

    // Near the screen's right edge the window moves left rather than leave it.
    Main->setGeometry(desk.right() - 820, 60, 800, 600);
    QTest::qWait(30);
    turnTo(true);
    EXPECT_TRUE(desk.contains(Main->frameGeometry()));
    EXPECT_GT(Main->width(), 800);
    // A maximised window is the operator's choice: never resized.
    turnTo(false);
    Main->showMaximized();
    QTest::qWait(30);
    const QRect maximised = Main->geometry();
    turnTo(true);
    EXPECT_EQ(Main->geometry(), maximised);
}

// A by-id port name or a deep folder is cut in the middle, not at its end, while the field is not
// being edited; the whole text is its tooltip, and what the field holds stays whole.
TEST_F(ConsoleTest, LongPortAndFolderNamesAreElidedInTheMiddle) {
    Create();
    const QString folder = QStringLiteral("/home/operator/production/line-4/batches-2027/january/week-1/logs/");
    const QString port = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3D4-if00-port0");
    auto *output = M<ElidedLineEdit>("EditOutputPath");
    auto *portField = qobject_cast<ElidedLineEdit *>(M<QComboBox>("EditPort")->lineEdit());
    ASSERT_NE(portField, nullptr);
    output->setText(folder);
    M<QComboBox>("EditPort")->setEditText(port);
    if (!M<QGroupBox>("GroupBoxSettings")->isVisible())
        Button("BitBtnToggleSettings")->click();
    if (!M<QGroupBox>("GroupBoxSettings")->isVisible())
        Button("BitBtnToggleSettings")->click();
    QTest::qWait(30);
    for (ElidedLineEdit *field : {output, portField}) {
        const QString whole = field->text();
        SCOPED_TRACE(whole.toStdString());
        const QString shown = field->ShownText();
        ASSERT_NE(shown, whole) << "too long for its field";
        const qsizetype dots = shown.indexOf(QChar(0x2026));
        ASSERT_GT(dots, 0);
        EXPECT_TRUE(whole.startsWith(shown.left(dots)));
        EXPECT_TRUE(whole.endsWith(shown.mid(dots + 1)));
        EXPECT_GT(shown.mid(dots + 1).size(), 3) << "the end is shown: " << shown.toStdString();
        EXPECT_EQ(field->toolTip(), whole);
        // Being edited, the field shows the whole text.
        field->setFocus();
        QTest::qWait(10);
        if (field->hasFocus()) {
            EXPECT_EQ(field->ShownText(), whole);
        }
        Button("BitBtnToggleSettings")->setFocus();
        QTest::qWait(10);
    }
    EXPECT_EQ(output->text(), folder);
    EXPECT_EQ(M<QComboBox>("EditPort")->currentText(), port);
    // A short text fits: shown whole, and no tooltip of ours.
    output->setText(QStringLiteral("/tmp/"));
    EXPECT_EQ(output->ShownText(), QStringLiteral("/tmp/"));
    EXPECT_EQ(output->toolTip(), QString());
}

TEST_F(ConsoleTest, LoggingAndGraphSwitchesEnableTheirControls) {
    Create();
    QCheckBox *logging = M<QCheckBox>("CheckBoxEnableLogging");
    QCheckBox *graph = M<QCheckBox>("CheckBoxEnableGraph");
    // The four values fall into two pairs. The first two controls follow logging alone; the output
    // path and its button stay enabled while either logging or the graph is on.
    auto enabled = [&] {
        return std::make_tuple(M<QWidget>("LabelOutputPath")->isEnabled(),
                               M<QWidget>("SpinEditSaveEveryXEntries")->isEnabled(),
                               M<QWidget>("EditOutputPath")->isEnabled(), M<QWidget>("ButtonOutputPath")->isEnabled());
    };
    logging->click();
    // Logging is off but the graph is still on, so the path can still be edited while the save
    // interval cannot.
    EXPECT_EQ(enabled(), std::make_tuple(false, false, true, true));
    graph->click();
    EXPECT_EQ(enabled(), std::make_tuple(false, false, false, false));
    graph->click();
    EXPECT_EQ(enabled(), std::make_tuple(false, false, true, true));
    logging->click();
    EXPECT_EQ(enabled(), std::make_tuple(true, true, true, true));

    // The same through the accessibility interface's toggle, as an assistive tool switches them.
    auto toggle = [](QCheckBox *box) {
        QAccessibleInterface *access = QAccessible::queryAccessibleInterface(box);
        ASSERT_NE(access, nullptr);
        ASSERT_NE(access->actionInterface(), nullptr);
        access->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    };
    // Both boxes are on at this point, so the two toggles must end with everything off. A toggle
    // that changed the check mark without running the window's handler would leave the controls
    // enabled.
    toggle(logging);
    toggle(graph);
    EXPECT_FALSE(logging->isChecked());
    EXPECT_FALSE(graph->isChecked());
    EXPECT_EQ(enabled(), std::make_tuple(false, false, false, false));
    toggle(graph);
    EXPECT_EQ(enabled(), std::make_tuple(false, false, true, true));
    toggle(logging);
    EXPECT_EQ(enabled(), std::make_tuple(true, true, true, true));
}

TEST_F(ConsoleTest, OutputDirectoryDialog) {
    Create();
    ChosenDirectory = "/somewhere/chosen";
    Button("ButtonOutputPath")->click();
    EXPECT_EQ(M<QLineEdit>("EditOutputPath")->text(), "/somewhere/chosen");
    // An empty answer stands for a dialog that was cancelled, and the path chosen before must
    // survive it.
    ChosenDirectory.clear();
    Button("ButtonOutputPath")->click();
    EXPECT_EQ(M<QLineEdit>("EditOutputPath")->text(), "/somewhere/chosen");
}

// The port list is made again when it is opened, each entry naming its adapter; the field keeps
// its text, and an entry chosen puts what is opened in it.
TEST_F(ConsoleTest, ThePortListIsMadeWhenItOpens) {
    Create();
    QComboBox *port = M<QComboBox>("EditPort");
    port->setCurrentText("/dev/typed-by-hand");
    port->clear(); // as if the list were from before the adapter came
    // The press lands 5 pixels from the right edge, where the drop-down arrow is, because a press
    // in the text part of an editable box does not open the list.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(port->width() - 5, port->height() / 2),
                      port->mapToGlobal(QPointF(port->width() - 5, port->height() / 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(port, &press);
    port->hidePopup();
    EXPECT_EQ(port->currentText(), "/dev/typed-by-hand");
    // The count depends on the computer the test runs on. With no ports the list is empty and the
    // loop below has nothing to check.
    EXPECT_EQ(port->count(), int(ListPorts().size()));
    for (int i = 0; i < port->count(); ++i) {
        EXPECT_TRUE(port->itemText(i).startsWith(port->itemData(i).toString())) << port->itemText(i).toStdString();
        // Setting an index from code does not emit this signal, so it is emitted by hand to stand
        // for the user's choice. The field must then hold the bare port from the item's data, not
        // the longer text with the adapter's name.
        emit port->activated(i);
        EXPECT_EQ(port->currentText(), port->itemData(i).toString());
    }
}

TEST_F(ConsoleTest, ConnectRefusals) {
    Create();
    QComboBox *port = M<QComboBox>("EditPort");
    QLineEdit *output = M<QLineEdit>("EditOutputPath");
    QPushButton *connect = Button("ButtonConnectDisconnect");
    // No port yet, the panel folded: it opens on the port field.
    port->setCurrentText("  ");
    // After creation the caption is ">>", so one click gives the folded state with "<<" that the
    // next check requires. Without it, the panel opening by itself could not be told from one that
    // was already open.
    if (Button("BitBtnToggleSettings")->text() == ">>")
        Button("BitBtnToggleSettings")->click();
    ASSERT_EQ(Button("BitBtnToggleSettings")->text(), "<<");
    connect->click();
    EXPECT_EQ(Messages, QStringList({"Choose the machine's port"}));
    EXPECT_EQ(Button("BitBtnToggleSettings")->text(), ">>");
    EXPECT_EQ(Main->focusWidget(), port);
    EXPECT_FALSE(probe::PortOpen(*Main));
    Messages.clear();
    port->setCurrentText(QString::fromStdString(Machine->SlavePath()));

    // A directory that does not exist and one that cannot be written give different messages. They
    // are collected over both clicks and compared in order, and neither attempt may get as far as
    // opening the port.
    output->setText(Dir() + "/missing");
    connect->click();
    output->setText("/proc"); // exists, and nobody may create files in it
    connect->click();
    EXPECT_EQ(Messages, QStringList({"Select a valid output directory", "Output directory is not writable"}));
    EXPECT_EQ(connect->text(), "Connect");
    EXPECT_FALSE(probe::PortOpen(*Main));
    EXPECT_FALSE(probe::Reader(*Main)->isRunning());

    Messages.clear();
    output->setText(Dir());
    // With a good directory the attempt reaches the port itself. The failed open must name the
    // device in its one message and leave the window ready for another try, with the link state
    // back at 0 and no reader running.
    port->setCurrentText(Dir() + "/no-such-device");
    connect->click();
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains("no-such-device")) << Messages[0].toStdString();
    EXPECT_EQ(Status(), "Status : CONNECTION ERROR");
    EXPECT_EQ(connect->text(), "Connect");
    EXPECT_FALSE(probe::PortOpen(*Main));
    EXPECT_FALSE(probe::Reader(*Main)->isRunning());
    EXPECT_EQ(probe::LinkState(*Main), 0);

    // Without logging there is no directory test at all.
    Messages.clear();
    M<QCheckBox>("CheckBoxEnableLogging")->click();
    output->setText("");
    port->setCurrentText(QString::fromStdString(Machine->SlavePath()));
    connect->click();
    EXPECT_TRUE(probe::PortOpen(*Main));
    EXPECT_TRUE(Messages.isEmpty());
    // Hold marks a row of the log, so it stays disabled on a connection without logging.
    EXPECT_FALSE(Button("BitBtnHold")->isEnabled());
    Disconnect();
}

TEST_F(ConsoleTest, FramesFlowToScreenButtonsLogAndCsv) {
    Connect(3);
    EXPECT_EQ(Status(), "Status : CONNECTED");
    EXPECT_EQ(Button("ButtonConnectDisconnect")->text(), "Disconnect");
    EXPECT_FALSE(M<QWidget>("EditPort")->isEnabled());
    EXPECT_FALSE(M<QWidget>("GroupBoxLogAndGraph")->isEnabled());
    EXPECT_TRUE(Button("BitBtnHold")->isEnabled());
    EXPECT_TRUE(Button("ButtonShowGraph")->isEnabled());
    EXPECT_EQ(probe::LinkState(*Main), 2);
    // Beside the two panels: the port and the log being written, the whole of it in the tooltip.
    auto *where = M<QLabel>("StatusPanelWhere");
    const QStringList logs = QDir(Dir()).entryList({QStringLiteral("*-gr.csv")});
    ASSERT_EQ(logs.size(), 1);
    EXPECT_TRUE(where->isVisible());
    EXPECT_EQ(where->toolTip(), QString::fromStdString(Machine->SlavePath()) + ", logging to " +
                                    QDir::toNativeSeparators(QDir(Dir()).filePath(logs[0])));
    EXPECT_TRUE(where->text().contains(QStringLiteral("…")) || where->text() == where->toolTip());
    EXPECT_LE(M<QLabel>("StatusPanel0")->width() + M<QLabel>("StatusPanel1")->width() + where->width(),
              M<QWidget>("StatusBar")->width());
    EXPECT_GE(M<QLabel>("StatusPanel1")->width(), 50);

    Send("garbage");
    ASSERT_TRUE(WaitUntil([&] { return Code() == "Code : garbage [invalid]"; }));
    EXPECT_EQ(Rows(), 0);

    FrameFields f;
    f.RunState = 1;
    f.Weight = 450;
    f.Tare = 150;
    f.Manual = 1;
    f.FillStatus = 1;
    // Two frames in one write, the second split across writes.
    const std::string second = [&] {
        FrameFields g = f;
        g.FillStatus = 2;
        g.Container = 2;
        return g.Line();
    }();
    Write(f.Line() + "\r\n" + second.substr(0, 10));
    Pump(30);
    Write(second.substr(10) + "\r\n");
    ASSERT_TRUE(WaitUntil([&] { return Rows() == 2; }));
    EXPECT_EQ(Code(), QString::fromStdString("Code : " + second + " [valid]"));
    EXPECT_EQ(Screen(), ">STARTED\r\n450/300tar gr\r\n#Container : 2\r\nDuration : 0");
    EXPECT_TRUE(probe::PanelIsRed(*Main));
    EXPECT_EQ(Button("BitBtnStartStop")->text(), "Stop"); // set by the first, kept by the second
    EXPECT_FALSE(Button("BitBtnMenu")->isEnabled());

    Button("BitBtnHold")->click();
    Button("BitBtnHold")->click();
    f.Manual = 0;
    f.RunState = 0;
    f.Container = 3;
    Send(f.Line()); // the third row makes the autosave
    ASSERT_TRUE(WaitUntil([&] { return Rows() == 0; }));
    EXPECT_EQ(Button("BitBtnStartStop")->text(), "Start");
    EXPECT_FALSE(probe::PanelIsRed(*Main));
    f.Container = 4;
    Send(f.Line());
    ASSERT_TRUE(WaitUntil([&] { return Rows() == 1; }));
    EXPECT_EQ(probe::LogModel(*Main).Rows()[0][9], "false");

    Disconnect();
    EXPECT_EQ(Status(), "Status : DISCONNECTED");
    EXPECT_FALSE(where->isVisible());
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(Screen(), "");
    for (const char *name : {"BitBtnStartStop", "BitBtnMenu", "BitBtnSet", "BitBtnHold", "ButtonShowGraph"})
        EXPECT_FALSE(Button(name)->isEnabled()) << name;

    const QStringList lines = CsvContent().split("\r\n");
    ASSERT_EQ(lines.size(), 6) << CsvContent().toStdString(); // header, four rows, and the empty rest
    EXPECT_EQ(lines[0], "TIME,CONTAINER NUMBER,WEIGHT,WEIGHT TARED,TARE,WEIGHT LIMIT,ACTION,FILL STATUS,DURATION,HOLD");
    EXPECT_TRUE(lines[1].endsWith(",1,450,300,150,1000,Manual fill,Started,0,false")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith(",2,450,300,150,1000,Manual fill,Filling,0,false")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].endsWith(",3,450,300,150,1000,Idle,Started,0,true")) << lines[3].toStdString();
    EXPECT_TRUE(lines[4].endsWith(",4,450,300,150,1000,Idle,Started,0,false")) << lines[4].toStdString();
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(Graph->PointCount(), 4);
    EXPECT_TRUE(QRegularExpression("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$")
                    .match(lines[1].section(',', 0, 0))
                    .hasMatch());
}

// Opted in, the last saved rows stay in the table, greyed, while every row reaches the file once;
// off again, the table holds the unsaved rows alone, as ever.
TEST_F(ConsoleTest, TheLastRowsStayInViewWhenAskedTo) {
    Create();
    auto *keep = M<QCheckBox>("CheckBoxKeepRows");
    EXPECT_FALSE(keep->isChecked()) << "off by default";
    EXPECT_FALSE(M<QSpinBox>("SpinEditKeepRows")->isEnabled());
    keep->setChecked(true);
    EXPECT_TRUE(M<QSpinBox>("SpinEditKeepRows")->isEnabled());
    M<QSpinBox>("SpinEditKeepRows")->setValue(100);
    Connect(1);
    SendContainers(1, 150);
    WaitForContainer(150);
    const auto &model = probe::LogModel(*Main);
    ASSERT_TRUE(WaitUntil([&] {
        probe::RefreshView(*Main);
        return model.rowCount() == 100 && model.index(99, 1).data().toString() == "150";
    }));
    auto *table = M<QTableView>("ListViewLog");
    EXPECT_TRUE(table->viewport()->rect().intersects(table->visualRect(model.index(99, 1))))
        << "the table follows the last row";
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(model.index(i, 1).data().toString(), QString::number(51 + i)) << i;
        EXPECT_TRUE(model.index(i, 1).data(LogTableModel::SavedRole).toBool()) << i;
    }
    Disconnect();
    EXPECT_EQ(model.rowCount(), 100) << "kept after the end too";
    const QStringList lines = CsvContent().split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 151) << "the header and each row once";
    for (int i = 1; i <= 150; ++i)
        ASSERT_EQ(lines[i].section(',', 1, 1), QString::number(i));
    // Kept in the settings, at the end of their section.
    const QString file = QDir(Dir()).filePath(QStringLiteral("kept.ini"));
    ASSERT_EQ(Main->SaveSettings(file).Result, SettingsSave::Saved);
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    const std::string saved = kept.readAll().toStdString();
    const size_t key = saved.find("KeepRowsInView=100\r\n");
    ASSERT_NE(key, std::string::npos) << saved;
    EXPECT_GT(key, saved.find("Reconnect=")) << saved;
    keep->setChecked(false);
    probe::RefreshView(*Main);
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(ConsoleTest, ShortFramesAreShownButChangeNothing) {
    Connect();
    FrameFields f;
    // Gives the screen a content of its own, so that a short frame wrongly taken as all zeros
    // would show as a change.
    f.MenuIndex = 3;
    Send(f.Line());
    ASSERT_TRUE(WaitUntil([&] { return Rows() == 1; }));
    const QString screen = Screen();
    // The start and end marks are enough for "[valid]". The number of fields is a separate test,
    // and a frame that fails it is shown in the label but reaches neither the screen nor the log.
    Send("#$");
    ASSERT_TRUE(WaitUntil([&] { return Code() == "Code : #$ [valid]"; }));
    Send("#1,2,3$");
    ASSERT_TRUE(WaitUntil([&] { return Code() == "Code : #1,2,3$ [valid]"; }));
    EXPECT_EQ(Screen(), screen);
    // The next frame's row is the second: the short lines made none.
    FrameFields later;
    later.Container = 9;
    Send(later.Line());
    ASSERT_TRUE(WaitUntil([&] { return Rows() == 2; }));
    EXPECT_EQ(probe::LogModel(*Main).Rows()[1][1], "9");
    Send("#1,2,3$");
    ASSERT_TRUE(WaitUntil([&] { return Code() == "Code : #1,2,3$ [valid]"; }));
    // The label keeps the line before, so the empty line was neither shown nor judged invalid.
    Send(""); // an empty line is like no data
    Pump(20);
    EXPECT_EQ(Code(), "Code : #1,2,3$ [valid]");
    Disconnect();
}

TEST_F(ConsoleTest, KeysReachTheMachine) {
    Connect();
    Button("BitBtnStartStop")->click();
    EXPECT_EQ(Received(1, 2000), "1");
    Button("BitBtnMenu")->click();
    EXPECT_EQ(Received(1, 2000), "2");
    QPushButton *set = Button("BitBtnSet");
    // The length of the press chooses the byte: up to 2 ticks send "3", and from 3 ticks on "4".
    // The pairs 2 and 3 sit on either side of that limit.
    for (const auto &[ticks, key] : {std::pair{0, "3"}, std::pair{2, "3"}, std::pair{3, "4"}, std::pair{5, "4"}}) {
        ClickSet(set, ticks, *Main);
        EXPECT_EQ(Received(1, 2000), key) << ticks << " ticks";
    }
    // Any mouse button counts, and a mouse press is never also taken for a click.
    QTest::mousePress(set, Qt::RightButton);
    QTest::mouseRelease(set, Qt::RightButton);
    EXPECT_EQ(Received(1, 2000), "3");
    QTest::mouseClick(set, Qt::LeftButton);
    // Asks for two bytes, so that a second one, sent for the click that follows the press and
    // release, would show up in the comparison.
    EXPECT_EQ(Received(2, 500), "3");

    // Two requests before the reader takes them: only the last byte goes.
    Button("BitBtnStartStop")->click();
    Button("BitBtnMenu")->click();
    // The pending key is a single request and not a queue, so the menu key replaces the start key
    // when both come before the reader looks.
    EXPECT_EQ(Received(2, 500), "2");

    // A key pressed while a line is half received is still sent.
    Write("#1,2,3");
    Pump(50);
    Button("BitBtnStartStop")->click();
    EXPECT_EQ(Received(1, 2000), "1");
    EXPECT_EQ(Status(), "Status : CONNECTED");
    Disconnect();

    // Not connected: nothing is requested.
    Button("BitBtnStartStop")->click();
    // The buttons are disabled now and ignore a click, so the handler is called directly to show
    // that it refuses by itself.
    Main->BitBtnMenuClick();
    EXPECT_EQ(Received(1, 300), "");
}

namespace {

// Sends the key straight to the widget, without waiting for the event loop. The repeated flag
// marks the events a keyboard produces by itself while a key is held down.
void SendSpace(QWidget *to, QEvent::Type type, bool repeated) {
    QKeyEvent key(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), repeated);
    QApplication::sendEvent(to, &key);
}

} // namespace

// An operator without a mouse: the space bar is timed as the mouse button is, and an assistive
// tool's Press is a short press, on Set as on the other keys.
TEST_F(ConsoleTest, SetByKeyboardAndAssistiveTools) {
    Connect();
    QPushButton *set = Button("BitBtnSet");
    auto *timer = Main->findChild<QTimer *>(QStringLiteral("TimerButtonDuration"));
    ASSERT_NE(timer, nullptr);
    const auto press = [](QWidget *button) {
        QAccessibleInterface *access = QAccessible::queryAccessibleInterface(button);
        // Whether Press is offered is read before it is carried out, so the answer describes the
        // button as it was and not as the press left it.
        const bool offered =
            access->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction());
        access->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        return offered;
    };
    for (const auto &[name, key] :
         {std::pair{"BitBtnStartStop", "1"}, std::pair{"BitBtnMenu", "2"}, std::pair{"BitBtnSet", "3"}}) {
        EXPECT_TRUE(press(Button(name))) << name;
        EXPECT_EQ(Received(2, 800), key) << name; // one byte, once
    }

    // The space bar: held over 0, 2 and 3 ticks, with the key's own repeats in between, which
    // neither end the press nor start it again.
    set->setFocus();
    for (const auto &[ticks, key] : {std::pair{0, "3"}, std::pair{2, "3"}, std::pair{3, "4"}}) {
        SendSpace(set, QEvent::KeyPress, false);
        EXPECT_TRUE(timer->isActive());
        EXPECT_TRUE(set->isDown());
        // Each tick is followed by a release and a press marked as repeats, as a held key delivers
        // them. If one of them ended or restarted the press, 3 ticks would no longer add up to
        // "4".
        for (int i = 0; i < ticks; ++i) {
            Main->TimerButtonDurationTimer();
            SendSpace(set, QEvent::KeyRelease, true);
            SendSpace(set, QEvent::KeyPress, true);
        }
        EXPECT_EQ(Received(1, 200), "") << "nothing before the release";
        SendSpace(set, QEvent::KeyRelease, false);
        EXPECT_FALSE(timer->isActive());
        EXPECT_FALSE(set->isDown());
        EXPECT_EQ(Received(1, 1500), key) << ticks << " ticks";
    }

    // One press at a time: the space bar during a mouse press is not a press of its own.
    QTest::mousePress(set, Qt::LeftButton);
    SendSpace(set, QEvent::KeyPress, false);
    for (int i = 0; i < 3; ++i)
        Main->TimerButtonDurationTimer();
    SendSpace(set, QEvent::KeyRelease, false);
    EXPECT_EQ(Received(1, 200), "");
    QTest::mouseRelease(set, Qt::LeftButton);
    EXPECT_EQ(Received(1, 1500), "4");

    // Focus taken away while the space bar is down: its release goes elsewhere, the press is given up.
    SendSpace(set, QEvent::KeyPress, false);
    Button("BitBtnMenu")->setFocus();
    // The release is delivered to Set all the same, to show that a press already given up does not
    // send its key late.
    SendSpace(set, QEvent::KeyRelease, false);
    EXPECT_FALSE(timer->isActive());
    EXPECT_FALSE(set->isDown());
    EXPECT_EQ(Received(1, 300), "");

    // Not connected: Set is disabled and its Press does nothing.
    Disconnect();
    EXPECT_FALSE(press(set));
    EXPECT_EQ(Received(1, 300), "");
}

TEST_F(ConsoleTest, CalibrationStep22IsAnsweredOnce) {
    Connect();
    FrameFields f;
    f.MenuIndex = 15;
    // Step 21 comes first so that the next frame is a change to step 22, which is what calls for
    // the answer.
    f.MenuStep = 21;
    Send(f.Line());
    f.MenuStep = 22;
    Send(f.Line());
    // The window sends "3", the byte of a short press on Set, without anyone touching the button.
    EXPECT_EQ(Received(1, 2000), "3");
    ASSERT_TRUE(WaitUntil([&] { return Rows() == 2; }));
    EXPECT_EQ(Screen(), "Step2/4 Selected\r\nweight at 500gr\r\n#Container : 1\r\nDuration : 0");
    // The same step again is no change: no second byte goes out, and the first two screen lines
    // are blank.
    Send(f.Line());
    ASSERT_TRUE(WaitUntil([&] { return Rows() == 3; }));
    EXPECT_EQ(Screen(), "\r\n\r\n#Container : 1\r\nDuration : 0");
    EXPECT_EQ(Received(1, 300), "");
    Disconnect();
}

TEST_F(ConsoleTest, SelfCheckNoticeAndButtons) {
    Connect();
    FrameFields f;
    // During the self check only Set can be used, since the notice asks the operator to unload and
    // press it.
    f.SelfCheck = 2;
    Send(f.Line());
    ASSERT_TRUE(WaitUntil([&] { return Rows() == 1; }));
    EXPECT_TRUE(Screen().startsWith(">Self checking\r\nUnload & hit SET"));
    EXPECT_FALSE(Button("BitBtnStartStop")->isEnabled());
    EXPECT_FALSE(Button("BitBtnMenu")->isEnabled());
    EXPECT_TRUE(Button("BitBtnSet")->isEnabled());
    // Leaving the self check brings a notice for one frame only. The same frame sent once more
    // gives the ordinary screen, so the window compares each frame with the one before.
    f.SelfCheck = 0;
    Send(f.Line());
    ASSERT_TRUE(WaitUntil([&] { return Rows() == 2; }));
    EXPECT_TRUE(Screen().startsWith(">AUTOFILL Hit\r\nSET to proceed"));
    EXPECT_TRUE(Button("BitBtnMenu")->isEnabled());
    Send(f.Line());
    ASSERT_TRUE(WaitUntil([&] { return Rows() == 3; }));
    EXPECT_TRUE(Screen().startsWith("\r\nNot allowed"));
    Disconnect();
}

TEST_F(ConsoleTest, HoldMarksOneRowEvenAcrossAReconnect) {
    Connect();
    // Held down from the click until a row takes the mark, however often it is clicked.
    Button("BitBtnHold")->click();
    Button("BitBtnHold")->click();
    EXPECT_TRUE(Button("BitBtnHold")->isChecked());
    // No frame came in between, so no row could take the mark, and it must still be there after
    // the new connect.
    Disconnect();
    Connect();
    EXPECT_TRUE(Button("BitBtnHold")->isChecked());
    FrameFields f;
    // The first frame takes the mark and releases the button; the second shows that the mark is
    // not used twice.
    Send(f.Line());
    Send(f.Line());
    ASSERT_TRUE(WaitUntil([&] { return Rows() == 2; }));
    EXPECT_EQ(probe::LogModel(*Main).Rows()[0][9], "true");
    EXPECT_EQ(probe::LogModel(*Main).Rows()[1][9], "false");
    EXPECT_FALSE(Button("BitBtnHold")->isChecked());
    Disconnect();
}

TEST_F(ConsoleTest, ClosingIsRefusedWhileConnected) {
    Connect();
    // A refused close leaves the window open and tells the operator, in the status line, what to
    // do first.
    EXPECT_FALSE(Main->close());
    EXPECT_EQ(Status(), "Status : DISCONNECT the device!");
    EXPECT_TRUE(Main->isVisible());
    Disconnect();
    EXPECT_TRUE(Main->close());
    EXPECT_EQ(probe::LinkState(*Main), 5);
    // Closing asks the reader to end, and it must do so by itself within the time given here.
    EXPECT_TRUE(WaitUntil([&] { return probe::Reader(*Main)->isFinished(); }, 1000));
    EXPECT_TRUE(QFile::exists(Dir() + "/Settings.ini"));
}

TEST_F(ConsoleTest, ClosingWithoutEverConnecting) {
    Create();
    EXPECT_TRUE(Main->close());
    EXPECT_EQ(probe::LinkState(*Main), 5);
    // The reader has not been started in this case, so closing must not depend on a running one.
    EXPECT_FALSE(probe::Reader(*Main)->isRunning());
}

TEST_F(ConsoleTest, DisconnectRacesLoseNothing) {
    Connect(1);
    // A key and then Disconnect before the reader has taken either: the disconnect wins, the key
    // request does not overwrite it, and the buttons end disabled.
    // The reader may already have taken the request (4 -> 1) on its way to the disconnect step, so
    // what is guaranteed is: a disconnect is requested or running, never a key request.
    auto disconnecting = [&] {
        const int32_t state = probe::LinkState(*Main);
        return state == LinkDisconnectRequest || state == LinkIdle;
    };
    Button("BitBtnStartStop")->click();
    Button("ButtonConnectDisconnect")->click();
    EXPECT_TRUE(disconnecting()) << probe::LinkState(*Main);
    // Calls the handler directly, so that the refusal is tested in the handler itself, whatever
    // state the button is in.
    Main->BitBtnMenuClick();
    EXPECT_TRUE(disconnecting()) << probe::LinkState(*Main);
    // Connect cannot act before the pending disconnect has closed the port.
    EXPECT_FALSE(Button("ButtonConnectDisconnect")->isEnabled());
    // The button is disabled, so only a direct call can try this. It must not open a new
    // connection while the old port is still being closed.
    Main->ButtonConnectDisconnectClick();
    ASSERT_TRUE(WaitUntil([&] { return !probe::PortOpen(*Main); }));
    EXPECT_EQ(Status(), "Status : DISCONNECTED");
    EXPECT_EQ(probe::LinkState(*Main), LinkIdle);
    EXPECT_TRUE(Button("ButtonConnectDisconnect")->isEnabled());
    for (const char *name : {"BitBtnStartStop", "BitBtnMenu", "BitBtnSet"})
        EXPECT_FALSE(Button(name)->isEnabled()) << name;

    // Frames already waiting when Disconnect is pressed do not turn the buttons back on.
    Connect(1);
    FrameFields f;
    Send(f.Line());
    Send(f.Line());
    Button("ButtonConnectDisconnect")->click();
    ASSERT_TRUE(WaitUntil([&] { return !probe::PortOpen(*Main); }));
    // Lets any frame still queued for the window arrive after the port is closed. Checked earlier,
    // the buttons could look right only because that frame had not been handled.
    Pump(50);
    for (const char *name : {"BitBtnStartStop", "BitBtnMenu", "BitBtnSet"})
        EXPECT_FALSE(Button(name)->isEnabled()) << name;
}

TEST_F(ConsoleTest, DeviceLostSavesTheLogAndAllowsANewConnect) {
    // The interval of 100 is far above the five rows sent, so only the loss of the device can have
    // written them to the file.
    Connect(100);
    FrameFields f;
    for (int i = 1; i <= 5; ++i) {
        f.Container = i;
        Send(f.Line());
    }
    ASSERT_TRUE(WaitUntil([&] { return Rows() == 5; }));
    Write("#7,1,2"); // cut off mid-line
    Pump(20);
    Machine->Close();
    ASSERT_TRUE(WaitUntil([&] { return !probe::PortOpen(*Main); }));
    EXPECT_EQ(Status(), "Status : CONNECTION LOST");
    EXPECT_EQ(Button("ButtonConnectDisconnect")->text(), "Connect");
    EXPECT_TRUE(Button("ButtonConnectDisconnect")->isEnabled());
    // Six line breaks are the header and five rows, so the line that was cut off did not become a
    // row.
    EXPECT_EQ(CsvContent().count("\r\n"), 6);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join("|").toStdString();

    Machine = std::make_unique<Pty>();
    const QDateTime later = QDateTime::currentDateTime().addSecs(5);
    // The lambda holds a copy of one moment, so the window's clock stands still at that time from
    // here on.
    probe::SetClock(*Main, [later] { return later; }); // a new second, so a new file
    Connect();
    EXPECT_EQ(Status(), "Status : CONNECTED");
    Send(f.Line());
    ASSERT_TRUE(WaitUntil([&] { return Rows() == 1; }));
    Disconnect();
}

TEST_F(ConsoleTest, FailedAutosaveKeepsTheRowsAndReportsOnce) {
    Create();
    // The window must exist before its interval can be set. A short pause lets the retry come
    // within the wait further down.
    probe::SetCsvRetryInterval(*Main, 300);
    Connect(2);
    const QString logs = Dir() + "/logs";
    QDir().mkdir(logs);
    // Reconnect into a directory that is then taken away and brought back.
    Disconnect();
    QFile::remove(QDir(Dir()).filePath(QDir(Dir()).entryList({"*-gr.csv", "*-dg.csv"}).value(0)));
    M<QLineEdit>("EditOutputPath")->setText(logs);
    Button("ButtonConnectDisconnect")->click();
    ASSERT_TRUE(probe::PortOpen(*Main));
    // Permissions removed; root writes through permissions, so there the directory goes away instead.
    const bool root = geteuid() == 0;
    auto takeAway = [&] {
        if (root)
            QDir().rename(logs, Dir() + "/away");
        else
            QFile::setPermissions(logs, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    };
    auto giveBack = [&] {
        if (root)
            QDir().rename(Dir() + "/away", logs);
        else
            QFile::setPermissions(logs, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    // The directory goes away only after the connect, because connecting tests it and would be
    // refused without it.
    takeAway();

    FrameFields f;
    // With a save after every two rows, six frames pass the limit several times. Every row must
    // stay in the table, and the repeated failures must bring up just one message.
    for (int i = 1; i <= 6; ++i) {
        f.Container = i;
        Send(f.Line());
    }
    ASSERT_TRUE(WaitUntil([&] { return Rows() == 6; }));
    EXPECT_EQ(Messages.size(), 1) << Messages.join("|").toStdString();
    EXPECT_TRUE(Status().startsWith("Status : LOG NOT SAVED")) << Status().toStdString();

    giveBack();
    // The clock tries again, past the retry pause, without waiting for the next frame.
    ASSERT_TRUE(WaitUntil([&] { return Rows() == 0; }, 2000)) << "rows 1 to 6 went out with the first save that worked";
    EXPECT_EQ(Status(), "Status : CONNECTED");
    for (int i = 7; i <= 8; ++i) {
        f.Container = i;
        Send(f.Line());
    }
    // The table is already empty before these frames, so waiting for a row count of 0 would end at
    // once. The last frame's text in the label shows that row 8 has been handled.
    ASSERT_TRUE(WaitUntil([&] { return Code() == QString::fromStdString("Code : " + f.Line() + " [valid]"); }));
    EXPECT_EQ(Rows(), 0);
    Disconnect();
    EXPECT_EQ(Messages.size(), 1);

    const QStringList files = QDir(logs).entryList({"*-gr.csv", "*-dg.csv"});
    // The failed attempts and the later saves leave one file between them, not one for each
    // attempt.
    ASSERT_EQ(files.size(), 1);
    QFile file(QDir(logs).filePath(files[0]));
    file.open(QIODevice::ReadOnly);
    const QStringList lines = QString::fromLatin1(file.readAll()).split("\r\n");
    // Ten pieces are the header, eight rows and the empty rest after the last line break. The
    // container numbers then show that no row was lost, doubled or moved.
    ASSERT_EQ(lines.size(), 10);
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(lines[i].section(',', 1, 1), QString::number(i));
}

TEST_F(ConsoleTest, GarbageOnTheLineDoesNotStopValidFrames) {
    // The high interval keeps the autosave from emptying the table before the rows are examined.
    Connect(1000);
    std::string noise(10 * 1024 * 1024, '\0');
    // A fixed seed gives the same bytes on each run, so a failure can be repeated. The unsigned
    // arithmetic wraps around by definition, and the upper bits are taken because the low ones of
    // such a generator repeat after a few steps.
    uint32_t seed = 12345;
    for (char &c : noise) {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 16);
    }
    // The window goes on handling its other events while the garbage is taken.
    int heartbeats = 0;
    QTimer heartbeat;
    QObject::connect(&heartbeat, &QTimer::timeout, [&] { ++heartbeats; });
    heartbeat.start(10);
    Write(noise + "\r\n");
    Write(std::string(1024 * 1024, 'x')); // a line of 1 MB with no end yet
    // Ends the long line, so that the first real frame begins on a line of its own.
    Write("\r\n");
    FrameFields f;
    for (int i = 1; i <= 3; ++i) {
        f.Container = i;
        Send(f.Line());
    }
    WaitForContainer(3, 60000);
    EXPECT_GT(heartbeats, 0);
    const auto &rows = probe::LogModel(*Main).Rows();
    // The noise may happen to contain lines that make rows, so the count is only a lower limit and
    // the three real frames are looked up from the end of the table.
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[rows.size() - 3][1], "1");
    EXPECT_EQ(rows[rows.size() - 1][1], "3");
    EXPECT_TRUE(Code().endsWith(QString::fromStdString(f.Line() + " [valid]")));
    Disconnect();
}
