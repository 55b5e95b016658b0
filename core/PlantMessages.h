#pragma once

#include "core/DeviceStatus.h"
#include "core/FillTracker.h"
#include "core/LogRow.h"

#include <cstdint>
#include <string>

namespace brimora {

struct ArticleRules;

// What the machine publishes to a plant's MQTT broker, under "brimora/<machine id>/".
inline constexpr const char *StatusOnline = "online";
inline constexpr const char *StatusOffline = "offline";

// "brimora/<machine>/<leaf>".
std::string PlantTopic(const std::string &machine, const std::string &leaf);

// A machine id goes into topic names: 1 to 64 of letters, digits, "-", "_" and ".", so that it can
// neither add a level to a topic nor be a wildcard.
bool IsValidMachineId(const std::string &id);

// "yyyy-mm-ddThh:nn:ss.zzz+hh:mm", local time with its offset from UTC.
std::string IsoTime(const LocalTime &t, int offsetSeconds);

// A JSON string literal of `text`, quotes included.
std::string JsonString(const std::string &text);

// One valid frame: the sequence number within its connection (from 1), the connection (its file
// stamp), the PC's time, the unit and the 21 fields by their names.
std::string FrameJson(uint64_t sequence, const std::string &connection, const std::string &isoTime,
                      const std::string &units, const DeviceStatus &status);

// One completed fill: its sequence number among the connection's fills (from 1), the connection,
// its end time in ISO 8601 with its offset (empty when not known), and the columns of the fills file.
std::string FillJson(uint64_t sequence, const FillRecord &fill, const std::string &connection,
                     const std::string &units, const ArticleRules *rules = nullptr);

// What a machine's logger says of it on "brimora/<machine>/state" (retained, QoS 1, at each change
// of its line and at most once a second while frames come), so that a view needs no frame to show
// it: the line, the display's two lines as the window shows them (the key inferred across
// frames), whether it fills, its batch and article and its last fill. Flat, with a version.
inline constexpr int StateVersion = 1;
struct MachineState {
    std::string Line; // "connected", "waiting for the device", "device lost" or "disconnected"
    std::string Display1, Display2;
    bool Filling = false;
    int64_t Containers = -1; // the machine's container count of the last frame; -1: none yet
    std::string Connection;  // the connection's stamp; empty when there is none
    std::string Batch, Article;
    uint64_t LastFillSeq = 0; // among the connection's fills; 0: none yet
    std::string LastFillTime;
    std::string Time; // when it was said, ISO 8601 with offset
};
inline constexpr const char *LineConnected = "connected";
inline constexpr const char *LineWaiting = "waiting for the device";
inline constexpr const char *LineLost = "device lost";
inline constexpr const char *LineDisconnected = "disconnected";
std::string StateJson(const MachineState &state);

// What goes to "brimora/<machine>/audit" (QoS 1, journalled as fills are): each event of the
// audit trail, and each link a save adds to a record chain (of a log, a fills file or the trail
// itself), so that a copy of both is kept where the bench PC's user cannot change it.
struct AuditEvent;
struct ChainLink;
std::string AuditEventJson(const AuditEvent &event);
// `file`: the file's name, without its folder.
std::string ChainLinkJson(const std::string &file, const ChainLink &link);

} // namespace brimora
