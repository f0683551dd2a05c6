#include "ui/controllers/network_panel.h"

#include "core/translation.h"
#include "core/units.h"
#include "database/data_store.h"
#include "engine/unit.h"
#include "studies/network.h"

#include <fmt/format.h>

namespace tavrel::ui {

void NetworkPanel::set(Tunit* master, Tunit* slave, int slaves) {
    master_ = master;
    slave_ = slave;
    slaves_ = slaves;
    capacity_ = power_ = 0;
    status_ = 0;
}

void NetworkPanel::clear() { set(nullptr, nullptr, 0); }

bool NetworkPanel::isMember(const TCModel* model) const {
    return model != nullptr && (model == static_cast<const TCModel*>(master_) || model == static_cast<const TCModel*>(slave_));
}

void NetworkPanel::keepIfOf(int refrigerantNumber, int supplyCode) {
    if (empty()) return;
    auto matches = [&](const Tunit* u) {
        const db::ModelEntry* e = u->entry();
        return e != nullptr && e->refrigerantNumber == refrigerantNumber && e->supply != nullptr && e->supply->code == supplyCode;
    };
    if (!matches(master_) || !matches(slave_)) clear();
}

void NetworkPanel::rate(const TConditions& conditions) {
    capacity_ = power_ = 0;
    status_ = 0;
    if (empty()) return;
    // The units as the network search counted on them: full load, on copies of their own.
    const RatingResult m = RateNetworkUnit(*master_, conditions);
    const RatingResult s = RateNetworkUnit(*slave_, conditions);
    status_ = m.status < 0 ? m.status : s.status < 0 ? s.status : 0;
    if (status_ < 0) return;
    capacity_ = m.GetValue(1) + slaves_ * s.GetValue(1);
    power_ = m.GetValue(2) + slaves_ * s.GetValue(2);
}

void NetworkPanel::fill(std::map<std::string, Control>& ctl, int u, bool shown) const {
    const bool visible = shown && !empty();
    ctl["netBox"].visible = visible;
    const bool ok = visible && status_ >= 0;
    for (const char* name : {"lblNetCap", "lblNetPower", "lblNetCOP"}) ctl[name].visible = ok;
    ctl["lblNetError"].visible = visible && status_ < 0;
    if (!visible) return;
    ctl["netBox"].text = Translate("btnNetwork");
    ctl["lblMasterName"].text = master_->name();
    ctl["lblMasterName"].hint = Translate("hntChosen");
    ctl["lblSlaveName"].text = fmt::format("{} x {}", slaves_, slave_->name());
    ctl["lblSlaveName"].hint = Translate("hntChosen");
    if (status_ < 0) {
        ctl["lblNetError"].text = Translate("strError") + " : " + StatusText(status_);
        return;
    }
    ctl["lblNetCap"].text = fmt::format("{}: {:.2f} {}", Translate("litCapacity"), ConvertToDisplay(1, u, capacity_), UnitLabel(1, u));
    ctl["lblNetPower"].text = fmt::format("{}: {:.2f} {}", Translate("litPower"), ConvertToDisplay(2, u, power_), UnitLabel(2, u));
    ctl["lblNetCOP"].text = fmt::format("{}: {:.2f}", Translate("litCOP"), power_ > 0 ? capacity_ / power_ : 0.0);
}

}  // namespace tavrel::ui
