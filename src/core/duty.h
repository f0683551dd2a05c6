// A duty of a project's schedule: one required capacity at one set of operating conditions, the
// kind of product that is to meet it and the constraints on the choice. The schedule is kept in
// the project file beside the main window's own work.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavrel {

class IniFile;

// The product a duty asks for. A heat-pump duty may name its source (water or brine, or air);
// without one the duty's refrigerant, supply and families decide.
enum class DutyMode { Compressor, CondensingUnit, HeatPump, WaterHeatPump, AirHeatPump };

// The word of a mode in schedule files: "compressor", "condensing-unit", "heat-pump",
// "heat-pump-water", "heat-pump-air".
std::string_view DutyModeWord(DutyMode mode);
// The mode of a word (without regard to case); nothing for an unknown word.
std::optional<DutyMode> DutyModeOfWord(std::string_view word);

struct Duty {
    std::string name;  // UTF-8
    DutyMode mode = DutyMode::Compressor;
    std::string refrigerant;
    double capacityKw = 0.0;  // required: cooling, or heating for heat pumps
    // Operating conditions, °C and K. Compressors: evaporating and condensing; condensing units:
    // evaporating and ambient; heat pumps: source and water outlet. What is not given takes the
    // single selection's default.
    std::optional<double> evapC, condC, ambientC, sourceC, waterOutC;
    std::optional<double> superheatK, returnGasC, subcoolingK;
    int quantity = 1;
    std::vector<std::string> families;  // by name or number; empty: every family of the mode
    int supply = 0;                     // supply code; 0: the default supply (1)
    std::string model;                  // a candidate chosen by hand; empty: the rules' pick
    bool operator==(const Duty&) const = default;
};

// The "schedule" section of a project: "duties" (the count), then per duty its fields with the
// duty's number (1, 2, ...) after the key ("name1", "mode1", "capacity1", ...). Values not given
// are not written. Numbers are written with "." and as many digits as they need.
inline constexpr const char* kScheduleSection = "schedule";
void WriteScheduleSection(IniFile& ini, const std::vector<Duty>& duties);

struct ScheduleSectionRead {
    std::vector<Duty> duties;
    // Values that could not be read, as "key=value": a duty whose mode or capacity cannot be read
    // is left out; another unreadable value is left as not given.
    std::vector<std::string> badValues;
};
ScheduleSectionRead ReadScheduleSection(const IniFile& ini);
// True for a key of the schedule section this program reads.
bool IsScheduleKey(std::string_view key);

// A number written as the shortest text that reads back the same, "." decimal point, whatever the
// locale; and read back from such text (the whole text must be the number).
std::string DutyNumberText(double value);
std::optional<double> ReadDutyNumber(std::string_view text);

}  // namespace tavrel
