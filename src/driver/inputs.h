// The three input tables under a base directory: Interaction (24 scalar parameters, one per
// line), Mine (one deposit per data line) and Field (one well-based resource set per data line).
// The readers turn the lines of each table into the values and records of inputtables. This
// header brings the whole input side with it: the tables as read, their files and cells, and the
// run's arguments built from them.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "driver/arguments.h"
#include "driver/cells.h"
#include "driver/inputtables.h"
#include "driver/tablefile.h"

namespace supplysim {

// The readers on lines already read; the tables' paths and found flags are left alone.
// Messages of the readers ("There are issues", "issues exist") go to out; warnings of this
// program's own (a Mine or Field line skipped, with its line number and why) go to err.
void parseinteraction(inputtables& tables, const std::vector<std::string>& lines, std::ostream& out);
void parsemine(inputtables& tables, const std::vector<std::string>& lines, std::ostream& out, std::ostream& err);
void parsefield(inputtables& tables, const std::vector<std::string>& lines, std::ostream& out, std::ostream& err);

// As the readers above, and a Mine or Field table not found is a warning on err.
void readinteraction(inputtables& tables, std::ostream& out);
void readmine(inputtables& tables, std::ostream& out, std::ostream& err);
void readfield(inputtables& tables, std::ostream& out, std::ostream& err);

// Reads the Interaction, Mine and Field tables under basedir, in that order.
inputtables readinputtables(const std::string& basedir, std::ostream& out, std::ostream& err);

}  // namespace supplysim
