// Ratings of a product at a load it is to meet, on the study's own copy of the catalogue model:
// a variable-speed product runs at the lowest speed (in steps) that meets the load within its speed
// range and envelope, so below its minimum speed it cycles at that speed and above its top speed it
// falls short at the top speed; any other product runs at full load.
#pragma once

#include "engine/rating.h"

#include <string>
#include <vector>

namespace tavrel {

// Rates the copy at the conditions, matched to `load` (kW, compared with the duty value of the
// product mode) when the product runs at variable speed, at full load otherwise.
RatingResult RateToLoad(ModelCopy& copy, const TConditions& conditions, int productMode, double load, float speedStep);

// One place of a study where the product could not be rated: which (a bin or point as the study
// names it) and the rating's status.
struct UnmetRating {
    std::string where;
    int status = 0;
    std::string message;  // the status's message
};

// The note a study shows for the places where its product could not be rated: each place with its
// status and the status's message, in one line; empty when there are none.
std::string UnmetRatingsNote(const std::vector<UnmetRating>& unmet);

}  // namespace tavrel
