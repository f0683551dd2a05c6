/*
 * Rates a study's model copy at a required load, and joins the places where its product could not
 * be rated into one translated note.
 */
#include "studies/load_rating.h"

#include "core/translation.h"

#include <fmt/format.h>

namespace tavrel {

RatingResult RateToLoad(ModelCopy& copy, const TConditions& conditions, int productMode, double load, float speedStep) {
    RatingInput in;
    in.conditions = conditions;
    in.productMode = productMode;
    // Only variable-speed models get load-matched control at the given speed step; all others are
    // rated at full load.
    in.control = copy.model().IsVariableSpeed() ? RatingControl::Matched(load, speedStep) : RatingControl::FullLoad();
    return copy.Rate(in);
}

std::string UnmetRatingsNote(const std::vector<UnmetRating>& unmet) {
    std::string note;
    for (const UnmetRating& u : unmet) {
        if (!note.empty()) note += "; ";
        note += fmt::format("{}: {} {} ({})", u.where, Translate("strStudyNotRated"), u.status, u.message);
    }
    return note;
}

}  // namespace tavrel
