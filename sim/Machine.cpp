/*
 * Simulates a filling machine as a set of plain state fields that keys and time change. Key picks
 * a handler from the key byte, and the handlers move the menu, its step and the fill flags;
 * Advance then lets those flags act on the weight and the timed calibration steps. Frame turns the
 * state into one text line and also counts down a pending stop, so it belongs once after each
 * Advance. One random generator serves overshoot, calibration readings and jitter, so the same
 * seed repeats a run when the calls are the same too.
 */
#include "sim/Machine.h"

#include <algorithm>
#include <cmath>

namespace brimora::sim {

namespace {

// Indexed by MenuIndex - 4: entry 4 lowers the limit by 1000, entry 11 raises it by 1.
constexpr int32_t LimitSteps[] = {-1000, -100, -10, -1, 1000, 100, 10, 1};
constexpr int32_t NotAllowedStep = 28;

} // namespace

Machine::Machine() : Machine(Options{}) {}

// The self-check code is copied into the state because EndSelfCheck clears it, while Settings
// keeps the configured value.
Machine::Machine(const Options &options) : Settings(options), Random(options.Seed) { SelfCheck = options.SelfCheck; }

std::string Machine::Key(char key) {
    // Either Set key ends the self-check and is used up by that: it does not also act on the menu
    // entry.
    if (SelfCheck != 0)
        return (key == '3' || key == '4') ? EndSelfCheck() : "ignored: self check waits for Set";
    switch (key) {
    case '1':
        return StartStop();
    case '2':
        return Menu();
    case '3':
        return SetShort();
    case '4':
        return SetLong();
    default:
        return "ignored: not a key";
    }
}

std::string Machine::EndSelfCheck() {
    const int32_t code = SelfCheck;
    SelfCheck = 0;
    // Entry 1 at step 1 is where SetShort starts an automatic fill, so the next short Set begins
    // one.
    if (code == 2) {
        MenuIndex = 1;
        MenuStep = 1;
        return "self check done, automatic fill waits for Set";
    }
    if (code == 3) {
        MenuIndex = 2;
        MenuStep = 1;
        // Menu normally sets this flag on reaching entry 2; the jump here bypasses Menu.
        Weighing = true;
        return "self check done, weighing resumed";
    }
    return "self check done, stopped";
}

std::string Machine::StartStop() {
    AutoFillAborted = false;
    if (AutoFill) {
        AutoFill = false;
        AutoFillAborted = true;
        FillStatus = 0;
        if (RunState == 0) {
            // Report started for one frame, then stopped, so that the change shows as a stop.
            RunState = 1;
            // Frame counts down before it reports: the first frame goes 2 to 1 and shows RunState
            // 1, the second reaches 0 and shows RunState 0.
            StopAfterAbort = 2;
        } else {
            RunState = 0;
        }
        return "automatic fill aborted";
    }
    if (RunState == 0) {
        RunState = 1;
        // A manual fill starts from entry 0 alone; at other entries the key just raises RunState.
        // Advance applies no limit to a manual fill, so it pours until this key is pressed again.
        if (MenuIndex == 0) {
            ManualFill = true;
            FillStatus = 1;
            Duration = 0;
            PlaceEmptyContainer();
            return "manual fill started";
        }
        return "started";
    }
    RunState = 0;
    if (ManualFill) {
        ManualFill = false;
        FillStatus = 3;
        ++ContainerNumber;
        return "manual fill stopped";
    }
    return "stopped";
}

std::string Machine::Menu() {
    // Refusing here keeps the menu entry fixed for as long as a fill runs.
    if (ManualFill || AutoFill)
        return "ignored: filling";
    AutoFillAborted = false;
    MenuIndex = (MenuIndex + 1) % 16;
    // Entry 0 answers Set with step 1 ("not allowed"), so it must be entered at another step.
    MenuStep = MenuIndex == 0 ? 0 : 1;
    Weighing = MenuIndex == 2;
    if (FillStatus == 4 || FillStatus == 3)
        FillStatus = 0;
    return "menu entry " + std::to_string(MenuIndex);
}

std::string Machine::SetShort() {
    switch (MenuIndex) {
    case 0:
        MenuStep = 1;
        return "set: not allowed while stopped";
    case 1:
        // A second Set would otherwise swap the container and restart the duration in mid-fill.
        if (AutoFill)
            return "ignored: filling";
        PlaceEmptyContainer();
        AutoFill = true;
        AutoFillAborted = false;
        FillStatus = 2;
        Duration = 0;
        MenuStep = 2;
        return "automatic fill started";
    case 2:
        return "ignored: weighing";
    case 3:
        // Set toggles the tare: with 180 on the scale and a tare of 180, the first press gives 0
        // and the next takes 180 again.
        Tare = Tare == 0 ? Weight : 0;
        MenuStep = 4;
        return "tare " + std::to_string(Tare);
    case 12:
        // Entries 12 to 14 work in two stages: a short Set arms the step that SetLong checks
        // before it acts. Menu changes the step, so moving on disarms it.
        MenuStep = 14;
        return "save limit? hold Set";
    case 13:
        MenuStep = 16;
        return "load limit? hold Set";
    case 14:
        MenuStep = 18;
        return "reset memory? hold Set";
    case 15:
        // Calibration runs through steps 19, 20, 21 or 23, 22, 24, 25, 26 and 27. Advance ends the
        // waits 19 and 24, SetLong makes the moves to 22 and 27, and short Sets do the rest. A
        // step not listed here starts again at 19.
        switch (MenuStep) {
        case 20:
            MenuStep = 21;
            return "calibration weight?";
        case 21:
        case 23:
            // Goes up in hundreds and wraps: 500 becomes 600, 1000 becomes 100. The step
            // alternates between 21 and 23, and SetLong accepts both.
            CalibrationWeight = CalibrationWeight >= 1000 ? 100 : CalibrationWeight + 100;
            MenuStep = MenuStep == 21 ? 23 : 21;
            return "calibration weight " + std::to_string(CalibrationWeight);
        case 22:
            MenuStep = 24;
            // The timer still holds the time of the unloaded wait; left alone, it would end this
            // wait at the next Advance.
            StepTimer = 0;
            return "place the calibration weight";
        case 25:
            MenuStep = 26;
            return "hold Set to save the calibration";
        case 19:
        case 24:
            return "ignored: waiting";
        default:
            MenuStep = 19;
            StepTimer = 0;
            RawUnloaded1 = RawUnloaded2 = RawLoaded1 = RawLoaded2 = 0;
            return "calibration: unload the scale";
        }
    default:
        if (MenuIndex >= 4 && MenuIndex <= 11) {
            // The limit stops at 0: from 50, a step of -100 gives 0, not -50.
            WeightLimit = std::max(0, WeightLimit + LimitSteps[MenuIndex - 4]);
            MenuStep = MenuIndex + 1;
            return "limit " + std::to_string(WeightLimit);
        }
        MenuStep = NotAllowedStep;
        return "set: not allowed";
    }
}

std::string Machine::SetLong() {
    if (MenuIndex == 12 && MenuStep == 14) {
        SavedLimit = WeightLimit;
        // Counts 1 to 9 and then from 1 again: 0 becomes 1, 9 becomes 1. Zero is thus left to the
        // reset state.
        MemoryNumber = MemoryNumber % 9 + 1;
        MenuStep = 13;
        return "limit saved";
    }
    if (MenuIndex == 13 && MenuStep == 16) {
        WeightLimit = SavedLimit;
        MenuStep = 15;
        return "limit loaded";
    }
    if (MenuIndex == 14 && MenuStep == 18) {
        SavedLimit = 0;
        MemoryNumber = 0;
        MenuStep = 17;
        return "memory reset";
    }
    if (MenuIndex == 15 && (MenuStep == 21 || MenuStep == 23)) {
        MenuStep = 22;
        return "calibration weight selected, waiting for Set";
    }
    if (MenuIndex == 15 && MenuStep == 26) {
        MenuStep = 27;
        return "calibration saved";
    }
    MenuStep = NotAllowedStep;
    return "long set: not allowed";
}

void Machine::PlaceEmptyContainer() {
    // The new container weighs exactly the tare, so the net weight starts at 0. Clearing the rest
    // drops what the previous fill still had pending, its take-off included.
    Weight = Tare;
    FillAccumulator = 0;
    InFlight = 0;
    SinceAutoStop = -1;
}

void Machine::Advance(double seconds) {
    const bool filling = (ManualFill && RunState == 1) || AutoFill;
    if (filling) {
        if (ManualFill && FillStatus == 1)
            FillStatus = 2;
        Duration += int32_t(seconds * 10 + 0.5);
        FillAccumulator += Settings.FlowPerSecond * seconds;
        // Weight is whole units, so the fraction is carried over: at 150 per second, steps of 0.25
        // s pour 37 and then 38.
        const int32_t poured = int32_t(FillAccumulator);
        FillAccumulator -= poured;
        Weight += poured;
        if (AutoFill && Weight - Tare >= WeightLimit) {
            // The last step may pour past the limit, so the weight is set back to it: tare 180 and
            // limit 1000 stop at 1180. Any overshoot is added later from InFlight.
            Weight = Tare + WeightLimit;
            AutoFill = false;
            FillStatus = 4;
            ++ContainerNumber;
            if (Settings.OvershootMean > 0 || Settings.OvershootSpread > 0) {
                std::normal_distribution<double> overshoot(Settings.OvershootMean, Settings.OvershootSpread);
                InFlight = std::max(0.0, std::round(overshoot(Random)));
            }
            // Starts the clock for the landing and the take-off. Returning here leaves the weight
            // at the limit for the next frame.
            SinceAutoStop = 0;
            return;
        }
    }
    if (SinceAutoStop >= 0) {
        // What was in flight lands at the filling rate; later the container is taken off.
        const double landing = std::min(InFlight, Settings.FlowPerSecond * seconds);
        // With 20 in flight at 150 per second, steps of 0.1 s land 15 and then 5.
        InFlight -= landing;
        Weight += int32_t(std::lround(landing));
        SinceAutoStop += seconds;
        if (Settings.TakeOffSeconds <= 0 || AutoFill || ManualFill) {
            if (InFlight <= 0)
                SinceAutoStop = -1;
        } else if (SinceAutoStop >= Settings.TakeOffSeconds + 0.5) {
            // The later time is tested first, because it also satisfies the test below. With a
            // take-off at 2.5 s the scale reads 0 from 2.5 s, and an empty container is on it from
            // 3.0 s.
            PlaceEmptyContainer();
            SinceAutoStop = -1;
        } else if (SinceAutoStop >= Settings.TakeOffSeconds) {
            Weight = 0;
            InFlight = 0;
        }
    }
    if (MenuIndex == 15 && (MenuStep == 19 || MenuStep == 24)) {
        StepTimer += seconds;
        if (StepTimer >= Settings.CalibrationSeconds) {
            std::uniform_int_distribution<int32_t> raw(1000, 60000);
            // The readings are random and do not depend on Weight.
            if (MenuStep == 19) {
                RawUnloaded1 = raw(Random);
                RawUnloaded2 = raw(Random);
                MenuStep = 20;
            } else {
                RawLoaded1 = raw(Random);
                RawLoaded2 = raw(Random);
                MenuStep = 25;
            }
        }
    }
}

std::string Machine::Frame() {
    if (StopAfterAbort > 0 && --StopAfterAbort == 0)
        RunState = 0;
    int32_t weight = Weight;
    if (Settings.Jitter > 0) {
        // Noise goes on a copy, so it does not add up in Weight from frame to frame.
        std::uniform_int_distribution<int32_t> noise(-Settings.Jitter, Settings.Jitter);
        weight += noise(Random);
    }
    // The values carry no names, so their order is the frame's format. With default options the
    // first frame begins #1,180,180,1000.
    const int64_t fields[] = {
        ContainerNumber, weight,          Tare,         WeightLimit,  FillStatus, ManualFill, Weighing,
        AutoFill,        AutoFillAborted, SelfCheck,    RunState,     MenuIndex,  MenuStep,   Duration,
        MemoryNumber,    SavedLimit,      RawUnloaded1, RawUnloaded2, RawLoaded1, RawLoaded2, CalibrationWeight};
    std::string line = "#";
    for (size_t i = 0; i < sizeof fields / sizeof fields[0]; ++i) {
        if (i)
            line += ',';
        line += std::to_string(fields[i]);
    }
    return line + "$";
}

} // namespace brimora::sim
