// The statistics of the result records that the raw summary and the reports write: each
// series' total, its peak and its first year.
#pragma once

#include <vector>

#include "runs/records.h"

namespace supplysim {

// The statistics of one series: its total rounded to float after every addition, and its first
// highest value above 0 with its year (0 and 0 when no value is above 0).
struct seriesstatistics {
    float urr = 0.0f;       // the sum of the values
    float peakyear = 0.0f;  // the year of the first highest value above 0
    float peakrate = 0.0f;  // that value
};
seriesstatistics computestatistics(const std::vector<mypair>& series);

// The statistics of every result record, one entry per record in record order.
struct recordstatistics {
    std::vector<float> urr;          // seriesstatistics::urr of each record
    std::vector<float> peakyear;     // seriesstatistics::peakyear of each record
    std::vector<float> peakrate;     // seriesstatistics::peakrate of each record
    std::vector<float> seriesstart;  // the year of the first point (set with the year grid)
};

// The total and the peak of every record. They depend on the series alone, so a record whose
// raw file cannot be written still has them; seriesstart is left empty.
recordstatistics statisticsofrecords(const std::vector<returningdata>& results);

}  // namespace supplysim
