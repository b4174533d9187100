#include "runs/recordphase.h"

#include <sstream>

#include "runs/horizon.h"

namespace supplysim {

recordphase phaseof(double runstart, double currentyear, bool alive, bool runstopped)
{
    if (runstopped) {
        return recordphase::stopped;
    }
    if (runstart > currentyear) {
        return recordphase::pending;
    }
    if (currentyear >= runstart && alive) {
        return recordphase::running;
    }
    return recordphase::stopped;
}

void watchidle(idlewatch& watch, const passframe& frame, double production, bool stillrunning, bool changeahead,
               int caprejections)
{
    watch.lastrunpass = frame.passindex;
    if (production > idleproduction) {
        watch.idlepasses = 0;
        watch.produced = false;
        watch.caprejected = false;
        return;
    }
    ++watch.idlepasses;
    watch.produced = watch.produced || production > 0.0;
    watch.caprejected = watch.caprejected || caprejections > 0;
    if (watch.idlepasses >= idlelimit && stillrunning && !changeahead) {
        watch.stopped = true;
        watch.stoppass = frame.passindex;
        if (watch.caprejected) {
            watch.cause = stopcause::idlecap;
        } else if (watch.produced) {
            watch.cause = stopcause::idletiny;
        } else {
            watch.cause = stopcause::idlenothing;
        }
    }
}

std::string stopreason(const idlewatch& watch, double firstyear, int horizon)
{
    std::ostringstream text;
    switch (watch.cause) {
    case stopcause::none:
        break;
    case stopcause::idlecap:
    case stopcause::idlenothing:
    case stopcause::idletiny:
        text << "stopped after " << idlelimit << " running years without production: ";
        if (watch.cause == stopcause::idlecap) {
            text << "no unit passes its cap";
        } else if (watch.cause == stopcause::idlenothing) {
            text << "it produced nothing";
        } else {
            text << "it produced at most " << idleproduction << " a year";
        }
        break;
    case stopcause::horizonrunning:
    case stopcause::horizonpending:
        text << "stopped at the run's horizon of " << horizon << " years: "
             << (watch.cause == stopcause::horizonrunning ? "still running" : "not yet started") << " in year "
             << yeartext(passframeof(firstyear, watch.stoppass).currentyear);
        break;
    }
    return text.str();
}

void stopathorizon(idlewatch& watch, const passframe& next, double runstart, bool alive)
{
    if (phaseof(runstart, next.currentyear, alive, watch.stopped) == recordphase::stopped) {
        return;
    }
    watch.stopped = true;
    watch.stoppass = next.passindex - 1;
    watch.cause = watch.lastrunpass > 0 ? stopcause::horizonrunning : stopcause::horizonpending;
}

}  // namespace supplysim
