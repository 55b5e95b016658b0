#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace brimora::sim {

// A believable filling machine: the three keys drive the same menu entries and steps that the
// PC's display mirror knows, and time moves the scale. Everything it reports goes into one
// status frame per call to Frame().
class Machine {
public:
    struct Options {
        int32_t SelfCheck = 1;          // shown from power-up until Set is pressed; 0 for none
        int32_t FlowPerSecond = 150;    // weight units per second while filling
        int32_t Jitter = 0;             // +- this much scale noise on every frame
        int32_t CalibrationSeconds = 3; // the machine's own 10 s waits, shortened for a bench
        uint32_t Seed = 1;
        // Liquid still in flight when the valve closes lands afterwards: this much on average,
        // spread by this standard deviation, per automatic fill.
        double OvershootMean = 0;
        double OvershootSpread = 0;
        // Seconds after an automatic fill until the operator takes the container off (and puts an
        // empty one on half a second later); 0: never.
        double TakeOffSeconds = 0;
    };

    Machine();
    explicit Machine(const Options &options);

    // A key byte from the PC ("1" to "4"); returns what the machine did, for the log.
    std::string Key(char key);
    // Lets time pass.
    void Advance(double seconds);
    // The status frame as sent on the line, without its CR LF.
    std::string Frame();

    // Read access for tests.
    int32_t ContainerNumber = 1;
    int32_t Weight = 180; // an empty container on the scale
    int32_t Tare = 180;
    int32_t WeightLimit = 1000;
    int32_t FillStatus = 0;
    bool ManualFill = false;
    bool Weighing = false;
    bool AutoFill = false;
    bool AutoFillAborted = false;
    int32_t SelfCheck = 0;
    int32_t RunState = 0;
    int32_t MenuIndex = 0;
    int32_t MenuStep = 0;
    int32_t Duration = 0; // tenths of a second of the current fill
    int32_t MemoryNumber = 0;
    int32_t SavedLimit = 0;
    int32_t RawUnloaded1 = 0;
    int32_t RawUnloaded2 = 0;
    int32_t RawLoaded1 = 0;
    int32_t RawLoaded2 = 0;
    int32_t CalibrationWeight = 500;

private:
    std::string StartStop();
    std::string Menu();
    std::string SetShort();
    std::string SetLong();
    std::string EndSelfCheck();
    void PlaceEmptyContainer();

    Options Settings;
    std::mt19937 Random;
    double FillAccumulator = 0;
    double StepTimer = 0;   // time spent in a timed calibration step
    int StopAfterAbort = 0; // frames until an abort from the stopped state reports "stopped"
    double InFlight = 0;     // overshoot still to land after an automatic fill stopped
    double SinceAutoStop = -1; // seconds since the last automatic fill stopped; < 0: none pending
};

} // namespace brimora::sim
