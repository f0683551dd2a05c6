#include "tewi_options.h"

#include "command.h"
#include "condition_options.h"

#include <fmt/format.h>

#include <iostream>

namespace tavrel::cli {

void addTewiOptions(CLI::App& command, TewiOptions& o) {
    command.add_option("--charge", o.charge, "TEWI: refrigerant charge, kg");
    command.add_option("--leakage", o.leakage, "TEWI: leakage, % of the charge a year");
    command.add_option("--lifetime", o.lifetime, "TEWI: operating life, years");
    command.add_option("--recovery", o.recovery, "TEWI: recovery factor at the end of life, 0 to 1");
    command.add_option("--emission-factor", o.emissionFactor, "TEWI: kg CO2 per kWh of electricity");
    command.add_option("--gwp-basis", o.basis, "TEWI: GWP basis AR4 (default), AR5 or AR6");
}

bool anyTewiOption(const TewiOptions& o) {
    return !o.charge.empty() || !o.leakage.empty() || !o.lifetime.empty() || !o.recovery.empty() ||
           !o.emissionFactor.empty() || !o.basis.empty();
}

TewiInput readTewiInput(const TewiOptions& o) {
    auto number = [](const std::string& text, const std::string& option) {
        if (text.empty()) throw CliError(option + " is needed for TEWI");
        return parseNumber(text, option);
    };
    TewiInput in;
    in.charge = number(o.charge, "--charge");
    in.leakagePercent = number(o.leakage, "--leakage");
    in.lifetime = number(o.lifetime, "--lifetime");
    in.recovery = number(o.recovery, "--recovery");
    in.emissionFactor = number(o.emissionFactor, "--emission-factor");
    if (!o.basis.empty()) {
        const auto basis = props::GwpBasisFromName(o.basis);
        if (!basis) throw CliError("--gwp-basis: '" + o.basis + "' is not AR4, AR5 or AR6");
        in.basis = *basis;
    }
    return in;
}

nlohmann::ordered_json tewiJson(const TewiInput& in, const TewiResult& r) {
    nlohmann::ordered_json inputs;
    inputs["refrigerant"] = in.refrigerant;
    inputs["gwpBasis"] = props::GwpBasisName(in.basis);
    inputs["charge"] = in.charge;
    inputs["leakagePercent"] = in.leakagePercent;
    inputs["lifetime"] = in.lifetime;
    inputs["recovery"] = in.recovery;
    inputs["annualEnergy"] = in.annualEnergy;
    inputs["emissionFactor"] = in.emissionFactor;
    nlohmann::ordered_json doc;
    doc["inputs"] = inputs;
    doc["gwp"] = r.gwp;
    doc["leakage"] = r.leakage;
    doc["recoveryLoss"] = r.recoveryLoss;
    doc["direct"] = r.direct;
    doc["indirect"] = r.indirect;
    doc["total"] = r.total;
    doc["unit"] = "kg CO2e";
    doc["chargeCo2e"] = r.chargeCo2e;
    doc["leakCheckThreshold"] = r.leakCheck.threshold;
    doc["leakCheckMonths"] = r.leakCheck.months;
    doc["leakCheckMonthsWithDetection"] = r.leakCheck.monthsWithDetection;
    return doc;
}

void printTewi(const nlohmann::ordered_json& doc, const std::string& indent) {
    const auto& i = doc["inputs"];
    std::cout << indent
              << fmt::format("TEWI inputs  {} GWP {} {:.0f}, charge {:g} kg, leakage {:g} %/a, lifetime {:g} a, recovery {:g}, "
                             "energy {:.0f} kWh/a, {:g} kg CO2/kWh\n",
                             i["refrigerant"].get<std::string>(), i["gwpBasis"].get<std::string>(), doc["gwp"].get<double>(),
                             i["charge"].get<double>(), i["leakagePercent"].get<double>(), i["lifetime"].get<double>(),
                             i["recovery"].get<double>(), i["annualEnergy"].get<double>(), i["emissionFactor"].get<double>());
    std::cout << indent << fmt::format("TEWI         {:.0f} kg CO2e\n", doc["total"].get<double>());
    std::cout << indent << fmt::format("  direct     {:.0f} kg CO2e (leakage {:.0f}, not recovered {:.0f})\n",
                                       doc["direct"].get<double>(), doc["leakage"].get<double>(),
                                       doc["recoveryLoss"].get<double>());
    std::cout << indent << fmt::format("  indirect   {:.0f} kg CO2e\n", doc["indirect"].get<double>());
    const int months = doc["leakCheckMonths"].get<int>();
    std::cout << indent << fmt::format("Charge       {:.2f} t CO2e (AR4), ", doc["chargeCo2e"].get<double>());
    if (months == 0) std::cout << "below 5 t CO2e: no periodic leak check\n";
    else
        std::cout << fmt::format("from {:g} t CO2e: leak check every {} months ({} with leak detection)\n",
                                 doc["leakCheckThreshold"].get<double>(), months,
                                 doc["leakCheckMonthsWithDetection"].get<int>());
}

}  // namespace tavrel::cli
