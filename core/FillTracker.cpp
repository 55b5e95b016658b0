/*
 * Turns a stream of samples into one record per finished fill. Add first updates or completes the
 * record in Settling, then compares the status with the last known one and puts a new record there
 * when a fill stops. Samples must come in time order, and Finish must follow the last one to get a
 * record that is still settling.
 */
#include "core/FillTracker.h"

namespace brimora {

namespace {

bool Running(int32_t fillStatus) { return fillStatus == 1 || fillStatus == 2; }

} // namespace

FillSample SampleOf(const DeviceStatus &s, double seconds, const std::string &time, const std::string &isoTime) {
    return {seconds,      time,       s.ContainerNumber, s.Tared(),  s.WeightLimit,
            s.FillStatus, s.AutoFill, s.AutoFillAborted, s.Duration, isoTime};
}

std::vector<FillRecord> FillTracker::Add(const FillSample &s) {
    std::vector<FillRecord> done;
    const bool known = s.FillStatus >= 0 && s.FillStatus <= 4;
    const bool running = Running(s.FillStatus);
    if (Settling) {
        // With 1000 at the stop, 500 still counts as settling and 499 means the container is off.
        // After a stop at 0 or below this test does not apply.
        const bool takenOff =
            Settling->NetAtStop > 0 && double(s.Tared) < double(Settling->NetAtStop) * SettleOffFraction;
        if (running || takenOff || s.Seconds - StopSeconds > SettleSeconds) {
            done.push_back(*Settling);
            Settling.reset();
        } else {
            Settling->FinalNet = s.Tared;
        }
    }
    // Returning before PreviousStatus changes means that 2, unknown, 3 is still seen as a stop.
    if (!known)
        return done;
    if (running) {
        if (!InFill) {
            InFill = true;
            AutoSeen = false;
            AbortSeen = false;
        }
        AutoSeen = AutoSeen || s.AutoFill;
        AbortSeen = AbortSeen || s.Aborted;
    }
    // The stop: from running to any stopped status. Back to 0 is what an automatic fill the
    // machine aborts does (with its flag), and what a fill cut short some other way does.
    if (HavePrevious && Running(PreviousStatus) && !running) {
        // The running frame before this stop has already completed any older record, so none is
        // overwritten.
        FillRecord r;
        r.EndTime = s.Time;
        r.EndIsoTime = s.IsoTime;
        r.Container = s.Container;
        r.Automatic = AutoSeen || s.AutoFill || s.Aborted;
        r.Aborted = AbortSeen || s.Aborted;
        r.Interrupted = !r.Aborted && s.FillStatus == 0;
        r.Units = Units;
        r.Target = s.Target;
        r.Duration = s.Duration;
        r.NetAtStop = r.FinalNet = s.Tared;
        Settling = r;
        StopSeconds = s.Seconds;
    }
    if (!running)
        InFill = false;
    HavePrevious = true;
    PreviousStatus = s.FillStatus;
    return done;
}

std::optional<FillRecord> FillTracker::Finish() {
    std::optional<FillRecord> last = Settling;
    Settling.reset();
    return last;
}

} // namespace brimora
