// The bin log of the SCOP study: tab-separated text with the inputs, one line per bin, the sums,
// the share of direct heating and SCOPon; numbers in the 23-character scientific form.
#include "studies/scop.h"

#include "core/scientific_text.h"
#include "core/translation.h"

namespace tavrel {

// Wraps the log text in a single-text workbook titled with the translated SCOP menu name, with the
// model as subject.
Workbook ScopLogWorkbook(const ScopInput& input, const ScopResult& result, const std::string& model) {
    Workbook book = WorkbookOfText(Translate("mnuSCOP"), Translate("strTavrel"), ScopLogText(input, result, model));
    book.subject = model;
    return book;
}

std::string ScopLogText(const ScopInput& in, const ScopResult& r, const std::string& model) {
    std::string out = Translate("strSCOPon") + "  " + model + "\n";
    // A failed or uncalculated result yields only the heading and the error line; no inputs, bins
    // or sums follow.
    if (r.status < 0 || !r.calculated) {
        out += Translate("strError") + (r.error.empty() ? std::string() : " " + r.error) + "\n";
        return out;
    }
    out += Translate("lblScopClimate") + " = " + ScopClimateRecordOf(in.climate).name + "\n";
    out += Translate("lblScopApplication") + " = " + ScopApplicationText(in.application) + "\n";
    out += Translate(in.variableOutlet ? "strOutletVariable" : "strOutletFixed") + "\n";
    for (const std::string& note : r.notes) out += note + "\n";
    out += "\n";
    out += "Bin\tAmb\tHours\tDemand\tCapacity\tExtra\tCOP\tHeat Demand\tPower\tNet Power\n";
    for (const ScopBin& b : r.bins) {
        // The first field numbers the bins from 1 at kScopFirstBin: a bin at kScopFirstBin + 2 is
        // written as 3. All fields go through double so that every column uses the same scientific
        // form.
        const double fields[] = {static_cast<double>(b.temperature - kScopFirstBin + 1),
                                 static_cast<double>(b.temperature),
                                 static_cast<double>(b.hours),
                                 b.demand,
                                 b.capacity,
                                 b.backup,
                                 b.cop,
                                 b.heat,
                                 b.power,
                                 b.net};
        std::string line;
        // A tab is put before every field except the first, so the ten fields line up under the
        // ten captions.
        for (double v : fields) line += (line.empty() ? "" : "\t") + ScientificText(v);
        out += line + "\n";
    }
    // Seven leading tabs place the three sums under the Heat Demand, Power and Net Power captions,
    // which are the eighth to tenth columns.
    out += "\t\t\t\t\t\t\t" + ScientificText(r.heatSum) + "\t" + ScientificText(r.powerSum) + "\t" + ScientificText(r.netSum) + "\n";
    // The direct share needs a non-zero heat sum, and SCOPon needs a positive power sum; otherwise
    // these lines are omitted.
    if (r.heatSum != 0) out += "\t\t" + Translate("lblDirect") + "\t" + ScientificText(r.directShare) + "\n";
    if (r.powerSum > 0) out += "\n" + Translate("strSCOPon") + "\t" + ScientificText(r.scopOn) + "\n";
    return out;
}

}  // namespace tavrel
