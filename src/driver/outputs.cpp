#include "driver/outputs.h"

#include <ostream>
#include <set>

#include "driver/csvout.h"
#include "driver/filenamelimit.h"
#include "driver/finiteresults.h"
#include "driver/outputlog.h"
#include "driver/reports.h"
#include "driver/resultgrid.h"

namespace supplysim {

namespace {

void writerawfiles(outputstate& state, std::ostream& out, std::ostream& err)
{
    std::set<std::string> seen;
    std::set<std::string> warned;
    for (const returningdata& r : *state.results) {
        if (!seen.insert(r.title).second && warned.insert(r.title).second) {
            err << "supplysim: warning: more than one result series has the title '" << r.title
                << "'; its raw file holds the last of them\n";
        }
        csvfile file(state.outputsdir + "Raw_Outputs/" + r.title + resultfileextension, checkfilename(r.title), &out, state.log);
        for (const mypair& p : r.series) {
            file.number(p.year);
            file.text(",");
            file.number(p.value);
            file.endline();
        }
        file.close();
    }
}

// The rows of the raw summary; a title that is not well formed is named on `out` whether the
// summary could be opened or not.
void writesummaryrows(const outputstate& state, checkedfile& summary, std::ostream& out)
{
    writeheader(summary, state.grid);
    for (std::size_t i = 0; i < state.titles.size(); ++i) {
        const titlesplit& t = state.titles[i];
        if (!t.wellformed) {
            const std::string& title = state.results->at(i).title;
            out << "odd the title is wrong: " << title << "\n";
            summary.text("odd,the,title,is,wrong,");
            summary.cell(title);
        } else {
            for (const std::string& part : t.parts) {
                summary.cell(part);
            }
        }
        writerecordcells(summary, state, i);
    }
}

}  // namespace

bool writeoutputs(const std::string& basedir, const std::vector<returningdata>& results, std::ostream& out,
                  std::ostream& err, const outputhooks& hooks, int horizon)
{
    outputstate state;
    state.maxcolumns = static_cast<std::size_t>(horizon);
    state.log.hooks = hooks;
    state.outputsdir = basedir + "/" + "Outputs/";
    state.results = &results;
    const bool gridbuilt = preparestate(state, err);

    // What runs that were killed while they wrote left behind.
    for (const char* folder : {"", "Raw_Outputs/", "Countries/", "Continents/", "Minerals/"}) {
        state.log.temporaries().removestale(state.outputsdir + folder);
    }
    writerawfiles(state, out, err);
    if (gridbuilt) {
        // The raw summary stays open while the reports are written. The reports take nothing
        // from it, nor from any other file: one that fails changes no other.
        checkedfile summary(csvfile(state.outputsdir + "Raw_Summary.csv", filename::allowed, &out, state.log), state.nonfinite);
        writesummaryrows(state, summary, out);
        writeplacereports(state, out, err);
        writemineralreports(state, err);
        summary.close();
    }

    if (gridbuilt && state.log.failed.empty() && state.nonfinite.empty()) {
        return true;
    }
    out.flush();
    for (const std::string& path : state.log.failed) {
        err << "supplysim: error: could not write " << path << "\n";
    }
    if (!gridbuilt) {
        err << "supplysim: error: the raw summary and the reports were not written\n";
    }
    for (const nonfiniterow& row : state.nonfinite) {
        err << nonfiniterowmessage(row) << "\n";
    }
    return false;
}

}  // namespace supplysim
