#pragma once

#include "tests/gui/GuiTestSupport.h"
#include "tests/support/Pty.h"
#include "tests/support/WindowProbe.h"
#include "ui/LogTableModel.h"
#include "ui/UnitAbout.h"
#include "ui/UnitFills.h"
#include "ui/UnitGraph.h"
#include "ui/UnitMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <memory>

// The three windows as the program makes them, in a fresh working directory.
class ConsoleTest : public GuiTest {
protected:
    void SetUp() override { GuiTest::SetUp(); }
    void TearDown() override {
        DestroyWindows();
        GuiTest::TearDown();
    }

    // The graph and About windows are children of the main window: they go first.
    void DestroyWindows() {
        Fills.reset();
        About.reset();
        Graph.reset();
        Main.reset();
    }

    void Create() {
        Main = std::make_unique<brimora::TFormMain>();
        Graph = std::make_unique<brimora::TFormGraph>([this] { return Main->OutputPath(); },
                                                      [this] { return Main->UseDgOrGr(); }, Main.get());
        About = std::make_unique<brimora::TFormAbout>(Main.get());
        Fills = std::make_unique<brimora::TFormFills>(Main.get());
        Main->SetGraphWindow(Graph.get());
        Main->SetAboutWindow(About.get());
        Main->SetFillsWindow(Fills.get());
        Main->show();
    }

    template <class T> T *Child(QWidget *parent, const char *name) {
        T *child = parent->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    template <class T> T *M(const char *name) { return Child<T>(Main.get(), name); }
    QPushButton *Button(const char *name) { return M<QPushButton>(name); }
    QString Status() { return M<QLabel>("StatusPanel0")->text(); }
    QString Code() {
        probe::RefreshView(*Main);
        return M<QLabel>("StatusPanel1")->text();
    }
    QString Screen() {
        probe::RefreshView(*Main);
        return M<QLabel>("LabelScreen")->text();
    }
    int Rows() { return probe::LogModel(*Main).Count(); }

    // Creates the windows and connects them to the pseudo-terminal, logging into the work directory.
    void Connect(int autosave = 100) { ConnectTo(QString::fromStdString(Machine->SlavePath()), Dir(), autosave); }

    // Creates the windows unless they exist and connects them to the port, logging into the folder.
    void ConnectTo(const QString &port, const QString &folder, int autosave) {
        if (!Main)
            Create();
        M<QComboBox>("EditPort")->setCurrentText(port);
        M<QLineEdit>("EditOutputPath")->setText(folder);
        M<QSpinBox>("SpinEditSaveEveryXEntries")->setValue(autosave);
        Button("ButtonConnectDisconnect")->click();
        ASSERT_TRUE(probe::PortOpen(*Main)) << Messages.join("|").toStdString();
    }

    // Frames numbered by their container, from..to.
    void SendContainers(int from, int to) {
        FrameFields f;
        for (int i = from; i <= to; ++i) {
            f.Container = i;
            Send(f.Line());
        }
    }
    // The last frame the status bar showed, as the operator reads it there (a broken line shown
    // since leaves it as it was).
    brimora::DeviceStatus ShownFrame() {
        const QString text = M<QLabel>("StatusPanel1")->text();
        const QString start = QStringLiteral("Code : "), end = QStringLiteral(" [valid]");
        if (text.startsWith(start) && text.endsWith(end)) {
            brimora::DeviceStatus status;
            if (brimora::DecodeFrame(text.mid(start.size(), text.size() - start.size() - end.size()).toStdString(),
                                     status))
                LastShown = status;
        }
        return LastShown;
    }
    brimora::DeviceStatus LastShown;
    void WaitForContainer(int n, int timeoutMs = 5000) {
        ASSERT_TRUE(WaitUntil([&] { return ShownFrame().ContainerNumber == n; }, timeoutMs));
    }

    void Disconnect() {
        Button("ButtonConnectDisconnect")->click();
        ASSERT_TRUE(WaitUntil([this] { return !probe::PortOpen(*Main); }));
    }

    // What the program wrote to the machine, while the window thread goes on running its steps.
    std::string Received(size_t count, int timeoutMs) {
        std::string got;
        WaitUntil(
            [&] {
                got += Machine->Read(count - got.size(), 0);
                return got.size() >= count;
            },
            timeoutMs);
        return got;
    }

    void Write(const std::string &bytes) {
        Machine->Write(bytes, [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); });
    }
    void Send(const std::string &line) { Write(line + "\r\n"); }

    // The single CSV file the connection wrote.
    QString CsvContent() {
        const QStringList files = QDir(Dir()).entryList({QStringLiteral("*-gr.csv"), QStringLiteral("*-dg.csv")});
        if (files.size() != 1)
            return QStringLiteral("<%1 csv files>").arg(files.size());
        QFile f(QDir(Dir()).filePath(files.front()));
        f.open(QIODevice::ReadOnly);
        return QString::fromLatin1(f.readAll());
    }

    std::unique_ptr<Pty> Machine = std::make_unique<Pty>();
    std::unique_ptr<brimora::TFormMain> Main;
    std::unique_ptr<brimora::TFormGraph> Graph;
    std::unique_ptr<brimora::TFormAbout> About;
    std::unique_ptr<brimora::TFormFills> Fills;
};
