#pragma once

#include "core/DeviceStatus.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brimora {

// What the fill rules need of one valid frame (or of one row of a log file).
struct FillSample {
    double Seconds = 0; // the PC's time of the frame, in seconds on any steady scale
    std::string Time;   // the same time as the log writes it
    int64_t Container = 0;
    int64_t Tared = 0;      // Weight - Tare
    int32_t Target = 0;     // WeightLimit
    int32_t FillStatus = 0; // outside 0..4 (a log's "N/A"): unknown, neither starts nor ends a fill
    bool AutoFill = false;
    bool Aborted = false; // AutoFillAborted
    int64_t Duration = 0;
    std::string IsoTime; // the time in ISO 8601 with its offset, when the plant's messages need it
};

FillSample SampleOf(const DeviceStatus &status, double seconds, const std::string &time,
                    const std::string &isoTime = {});

// One container's result.
struct FillRecord {
    std::string EndTime;    // the time of the frame that showed the stop
    std::string EndIsoTime; // the same in ISO 8601 with its offset, when known
    int64_t Container = 0;
    bool Automatic = false;   // AutoFill was set at some frame of the fill
    bool Aborted = false;     // an automatic fill the machine aborted; left out of the statistics
    bool Interrupted = false; // went back to "stopped" (0) without the abort flag; left out too
    std::string Units;        // "gr", "dg", or empty when not known
    int32_t Target = 0;       // WeightLimit at the stop
    int64_t Duration = 0;     // of the stop frame
    int64_t NetAtStop = 0;    // tared weight at the stop
    int64_t FinalNet = 0;     // settled tared weight after the stop (see FillTracker)
    std::string Batch;        // the batch (lot) and the article the fill was made for
    std::string Article;
    std::string Operator;     // who ran the batch, when named (not a column of the fills file)
    int64_t Deviation() const { return FinalNet - Target; }
    bool Counted() const { return !Aborted && !Interrupted; }
};

// Finds the fills in a stream of valid frames.
//
// A fill ends when FillStatus goes from 1 or 2 (started, filling) to 3 or 4 (stopped by hand,
// stopped automatically) between two consecutive frames; going back to 0 ends it too, as aborted
// when the abort flag shows and as interrupted otherwise. A frame whose status is not 0..4 is
// unknown: its weight counts for the settling, it neither starts nor ends a fill. Liquid still in flight lands after
// the stop, so the record's final net weight is the settled tared weight: the last tared weight seen before the first
// of
//   - the container being taken off (the tared weight falls below SettleOffFraction of the net
//     weight at the stop),
//   - the next fill starting (FillStatus 1 or 2 again),
//   - SettleSeconds passing since the stop.
// A record is therefore complete only some frames after its stop; Finish() completes the last one
// at the end of a connection or of a log.
class FillTracker {
public:
    static constexpr double SettleSeconds = 3.0;
    static constexpr double SettleOffFraction = 0.5;

    explicit FillTracker(std::string units = {}) : Units(std::move(units)) {}

    // The records this frame completes (none or one).
    std::vector<FillRecord> Add(const FillSample &sample);
    std::optional<FillRecord> Finish();

private:
    std::string Units;
    bool HavePrevious = false;
    int32_t PreviousStatus = 0;
    bool InFill = false;
    bool AutoSeen = false;
    bool AbortSeen = false;
    std::optional<FillRecord> Settling;
    double StopSeconds = 0;
};

} // namespace brimora
