// New-mine sizing: the peak rate, life and URR of a new standard mine of a deposit opened in a
// year y. The deposit step sizes its new mines with it (in the deposit frame), and the run's
// set-up its first mine.
#pragma once

namespace supplysim {

// The peak follows a tanh curve from peakearly (long before peakmidyear) to peaklate (long after),
// steepness peaksteep.
double newminepeak(double peakearly, double peaklate, double peakmidyear, double peaksteep, double y);
// The life is interpolated on the log of the peak, so that a peak of peakearly gets lifeearly and
// one of peaklate lifelate; equal peaks (exactly) get the mean life.
double newminelife(double newminepeak, double peakearly, double peaklate, double lifeearly, double lifelate);
// The URR of the trapezoid (life - rampyears) x peak for lives above twice the ramp, else of the
// ramps alone, peak x life / (2 x rampyears).
double newmineurr(double newminelife, double newminepeak, double rampyears);

// The peak rate and URR of a new standard mine opened in year y, sized in that order (peak, life,
// URR) from the members of the same names of `p`: a deposit's settings or its input record.
struct newminesize {
    double peak = 0.0;
    double urr = 0.0;
};
template <typename Parameters>
newminesize sizenewmine(const Parameters& p, double y)
{
    newminesize size;
    size.peak = newminepeak(p.peakearly, p.peaklate, p.peakmidyear, p.peaksteep, y);
    const double life = newminelife(size.peak, p.peakearly, p.peaklate, p.lifeearly, p.lifelate);
    size.urr = newmineurr(life, size.peak, p.rampyears);
    return size;
}

}  // namespace supplysim
