// Synthetic base directories for timing the whole run: a given number of records, half field sets
// and half deposits, drawn from a seed so that the same scale and seed always give the same bytes,
// and a base of fewer records holds the first field sets and deposits of a larger one.
#pragma once

#include <cstdint>
#include <string>

namespace supplysim::bench {

struct generatedtables {
    std::string interaction;
    std::string field;
    std::string mine;
};

// The three input tables of a base directory with `records` records (field sets first take the
// larger half). Valid under the input checks for every seed.
generatedtables generatetables(int records, std::uint64_t seed);

// Writes BASEDIR/Inputs/{Interaction,Field,Mine}.csv and makes the four output folders. False,
// with `error` set, when a folder or file cannot be made.
bool writebase(const std::string& basedir, const generatedtables& tables, std::string& error);

}  // namespace supplysim::bench
