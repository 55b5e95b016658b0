/*
 * Supplies program tests with input frames, a way to wait, and the parsed results. Frames are made
 * up front, written to a pseudo-terminal by Send while a program under test reads the other end,
 * and the logs are read back with CsvRows. ProgramTest ties a child process to a scratch folder:
 * StartLogger hands it the log path that LogSays then polls.
 */
#pragma once

#include "sim/Batch.h"
#include "sim/Machine.h"
#include "tests/core/TestFiles.h"
#include "tests/support/Broker.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Pty.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <pwd.h>
#include <random>
#include <thread>
#include <unistd.h>

// Waits for a condition, looking every few milliseconds.
inline bool WaitUntil(const std::function<bool()> &condition, int timeoutMs = 10000) {
    return PollUntil(condition, timeoutMs);
}

// Frames of a machine at work: automatic fills, the container taken off after each.
inline std::vector<std::string> MachineFrames(size_t count) {
    brimora::sim::Machine::Options options;
    options.SelfCheck = 0;
    options.FlowPerSecond = 2000;
    options.TakeOffSeconds = 0.4;
    options.OvershootMean = 6;
    options.OvershootSpread = 2;
    brimora::sim::Machine machine(options);
    std::vector<std::string> frames;
    // For 400 frames this asks for 21 fills; the callback drops whatever comes after the first
    // 400.
    brimora::sim::RunAutomaticFills(machine, int(count / 20) + 1, 0.02, [&](const std::string &frame, double) {
        if (frames.size() < count)
            frames.push_back(frame);
    });
    // Tops up a run that gave too few, so callers can rely on exactly `count` frames.
    while (frames.size() < count)
        frames.push_back(machine.Frame());
    return frames;
}

// Plays frames on the machine's end of the line, at about a thousand a second.
inline void Send(Pty &line, const std::vector<std::string> &frames, size_t from, size_t to) {
    std::string chunk;
    for (size_t i = from; i < to; ++i) {
        chunk += frames[i] + "\r\n";
        // Ten frames go out per write, then a 10 ms rest; the second test flushes a shorter last
        // chunk, so 25 frames leave as 10, 10 and 5.
        if ((i + 1) % 10 == 0 || i + 1 == to) {
            line.Write(chunk);
            chunk.clear();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
}

// The CSV rows (without the header) of the log files in a folder, file by file in name order.
inline std::vector<std::vector<std::string>> CsvRows(const std::string &directory,
                                                     std::vector<std::string> *files = nullptr) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        // The size check keeps the subtraction from wrapping below zero on short names.
        if (name.size() > 7 && (name.substr(name.size() - 7) == "-gr.csv" || name.substr(name.size() - 7) == "-dg.csv"))
            names.push_back(entry.path().string());
    }
    // Directory iteration has no set order, so without the sort rows from several files could come
    // out shuffled.
    std::sort(names.begin(), names.end());
    if (files)
        *files = names;
    std::vector<std::vector<std::string>> rows;
    for (const std::string &file : names) {
        std::istringstream in(ReadFile(file));
        std::string line;
        std::getline(in, line); // header
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            std::vector<std::string> cells;
            std::istringstream cellsIn(line);
            std::string cell;
            // A plain split: quotes are not honoured, a trailing empty cell is dropped ("a,b,"
            // gives two cells), and a blank line still counts as a row, with no cells.
            while (std::getline(cellsIn, cell, ','))
                cells.push_back(cell);
            rows.push_back(cells);
        }
    }
    return rows;
}

// The headless logger, started in a scratch folder with its output there.
class ProgramTest : public ::testing::Test {
protected:
    void StartLogger(const std::vector<std::string> &extra, const std::string &port) {
        std::vector<std::string> arguments = {
            BRIMORA_DATALOGGER_PATH, "--headless", "--port", port, "--output", Dir.Dir(), "--autosave", "100"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        Logger = std::make_unique<ChildProcess>();
        // A failed ASSERT leaves only this function; the calling test carries on unless it checks
        // for the failure.
        ASSERT_TRUE(Logger->Start(arguments, Dir.Dir(), LoggerLog()));
    }
    std::string LoggerLog() const { return Dir.File("logger.log"); }
    std::string LoggerText() const { return ReadFile(LoggerLog()); }
    bool LogSays(const std::string &text, int timeoutMs = 10000) {
        // Searches the whole log each time, so text already written earlier matches at once.
        return WaitUntil([&] { return LoggerText().find(text) != std::string::npos; }, timeoutMs);
    }

    ScratchDirectory Dir;
    // Declared after Dir, hence destroyed before it.
    std::unique_ptr<ChildProcess> Logger;
};
