/*
 * Support for GUI tests: it keeps the Qt event loop turning while a test waits, moves files as raw
 * bytes, and builds status frames as text. The fixture's hooks stand in for the dialogs, so a call
 * that would ask the user records its text or returns a preset member instead. A test sets those
 * members before it triggers the dialog, and reads the recorded texts afterwards.
 */
#pragma once

#include "ui/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Runs the event loop until the condition holds or the time is up.
inline bool WaitUntil(const std::function<bool()> &condition, int timeoutMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        // The time is checked only after the condition has failed, so the effect of the last
        // events still counts, and a condition that already holds succeeds even with a timeout of
        // 0.
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

inline void Pump(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

inline void WriteText(const QString &path, const QByteArray &content) {
    QFile f(path);
    // A failed assertion leaves only this helper; the calling test runs on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

inline QByteArray ReadText(const QString &path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Each test runs in its own working directory (the settings file lives there) and answers every
// dialog itself.
class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WorkDir.isValid());
        Previous = QDir::currentPath();
        QDir::setCurrent(WorkDir.path());
        // The hooks capture this and read the members at each call, so an answer may change
        // mid-test. TearDown must clear them before the fixture is destroyed.
        brimora::SetDialogHooks({[this](QWidget *, const QString &text) { Messages << text; },
                                 [this](QWidget *, const QString &text) {
                                     Messages << text;
                                     return CloseWithoutSaving;
                                 },
                                 [this](QWidget *, const QString &text) {
                                     Messages << text;
                                     return AnswerYes;
                                 },
                                 [this](QWidget *, const QString &) { return ChosenDirectory; }});
    }
    void TearDown() override {
        brimora::SetDialogHooks({});
        // Leaves the temporary directory before WorkDir's destructor removes it.
        QDir::setCurrent(Previous);
    }

    QString Dir() const { return WorkDir.path(); }

    QTemporaryDir WorkDir;
    QString Previous;
    QStringList Messages;
    bool CloseWithoutSaving = false;
    bool AnswerYes = false;
    QString ChosenDirectory;
};

// A status frame from its 21 field values.
inline std::string FrameLine(const std::vector<long long> &fields) {
    // No line end is added: {1, 0, 5} gives "#1,0,5$".
    std::string line = "#";
    for (size_t i = 0; i < fields.size(); ++i)
        line += (i ? "," : "") + std::to_string(fields[i]);
    return line + "$";
}

struct FrameFields {
    long long Container = 1, Weight = 0, Tare = 0, Limit = 1000, FillStatus = 0;
    long long Manual = 0, Weighing = 0, AutoFill = 0, Aborted = 0, SelfCheck = 0, RunState = 0;
    long long MenuIndex = 0, MenuStep = 0, Duration = 0;
    std::string Line() const {
        // The order is the frame's format: 14 named fields, six zeros and 500 make the 21.
        return FrameLine({Container, Weight,  Tare,      Limit,    FillStatus, Manual,   Weighing,
                          AutoFill,  Aborted, SelfCheck, RunState, MenuIndex,  MenuStep, Duration,
                          0,         0,       0,         0,        0,          0,        500});
    }
};
