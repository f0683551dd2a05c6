// The main window's network of condensing units: the master unit, the slave unit and the number
// of slaves taken from the network window, rated at the main window's conditions, and the totals
// of the network box. Plain C++, no Qt.
#pragma once

#include "core/conditions.h"
#include "ui/controllers/view_state.h"

#include <map>
#include <string>

namespace tavrel {
class TCModel;
class Tunit;
}  // namespace tavrel

namespace tavrel::ui {

class NetworkPanel {
public:
    void set(Tunit* master, Tunit* slave, int slaves);
    void clear();
    bool empty() const { return master_ == nullptr || slave_ == nullptr; }
    Tunit* master() const { return master_; }
    Tunit* slave() const { return slave_; }
    int slaves() const { return slaves_; }
    // Whether a model is the network's master or slave unit.
    bool isMember(const TCModel* model) const;
    // Keeps the network only while its units are of the refrigerant and supply shown.
    void keepIfOf(int refrigerantNumber, int supplyCode);

    // Rates both units at the conditions (product mode 1) and keeps the totals.
    void rate(const TConditions& conditions);
    double capacity() const { return capacity_; }  // kW: master + slaves × slave
    double power() const { return power_; }        // kW
    int status() const { return status_; }          // the first negative status of the two, else 0

    // netBox and its labels: lblMasterName, lblSlaveName, lblNetCap, lblNetPower, lblNetCOP,
    // lblNetError. `shown`: product mode 1 in network mode.
    void fill(std::map<std::string, Control>& controls, int unitSystem, bool shown) const;

private:
    Tunit* master_ = nullptr;
    Tunit* slave_ = nullptr;
    int slaves_ = 0;
    double capacity_ = 0, power_ = 0;
    int status_ = 0;
};

}  // namespace tavrel::ui
