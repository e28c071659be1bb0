#pragma once
// How one desktop test network behaves, from <data folder>/device/adnetworks.json: one object
// per network key ("admob", "fb", "ironsrc", "u3d", "vungle"), each with optional
//   "fill":         true, false, or the chance (0 to 1) that a load fills
//   "load_seconds": game seconds a load takes (default 1.0)
//   "fail_message": the error a load that does not fill reports (default "No fill")
//   "video":        how a shown video ends: "complete" (default), "skip" or "fail"
// No file: every load fills after 1 s and every video completes. A file that cannot be used
// gives one warning and the defaults.
#include <random>
#include <string>

namespace platform::emulated {

enum class VideoOutcome { Complete, Skip, Fail };

struct EmulatedAdSettings {
    double fill = 1.0;  // chance that a load fills
    double loadSeconds = 1.0;
    std::string failMessage = "No fill";
    VideoOutcome video = VideoOutcome::Complete;

    /// Whether one load fills; a chance strictly between 0 and 1 is drawn from stream, the
    /// network's own, so ad fills never move the game's shared random generator.
    bool DrawFill(std::mt19937_64& stream) const;
};

/// The settings of one network, read now from the device folder of the data folder.
EmulatedAdSettings ReadEmulatedAdSettings(const std::string& networkKey);
/// Sets one network's "fill" in the device file, keeping everything else in it, so the choice
/// lasts across launches; false (and a warning) when the file cannot be written.
bool WriteEmulatedFill(const std::string& networkKey, bool fill);
/// The same from a file's text (nullptr: no file); what the file reading does after reading.
EmulatedAdSettings ParseEmulatedAdSettings(const std::string* fileText,
                                           const std::string& networkKey);

}  // namespace platform::emulated
